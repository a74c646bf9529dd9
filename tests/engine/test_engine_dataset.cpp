// Declared datasets: the filter read through the statement means what the
// in-memory filter means; saves change memory as they change the file.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>

#include "engine/connection.h"
#include "engine/dataset.h"
#include "engine/error.h"
#include "logic/schema.h"

using engine::Filter;
using engine::Value;

namespace {

// The exact text expected when an update or delete aims at a row that the file no longer holds.
// Tests compare the whole message, so a change of wording has to be made here too.
const QString kGone = QStringLiteral("该记录已被修改或删除，未保存任何内容。");

QString s(const char* utf8) {
  return QString::fromUtf8(utf8);
}

// Each test gets a new file with one empty table, and the connection c stays open for the whole
// test. Datasets are made on c inside the test bodies and are therefore destroyed before it.
class DatasetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path = dir.path() + QStringLiteral("/t.cld");
    engine::Connection::createFile(path, QStringLiteral("k"));
    c.connect(path, QStringLiteral("k"));
    // The declared column types matter: DATE and DATETIME columns take a date-time in different
    // forms, and the tests rely on that difference. AUTOINCREMENT numbers the rows in the order
    // they are added.
    c.execute(
        s("create table [t] ([编号] INTEGER PRIMARY KEY AUTOINCREMENT, [名称] TEXT, "
          "[车牌号码] TEXT, [日期] DATE, [时间] DATETIME, [金额] MONEY)"));
  }
  // Values are written as given (texts), bypassing the engine's conversion.
  void add(const Value& name, const Value& plate, const Value& date, const Value& time,
           const Value& amount = Value()) {
    c.execute(s("insert into [t] ([名称],[车牌号码],[日期],[时间],[金额]) values(:a,:b,:c,:d,:e)"),
              {{QStringLiteral("a"), name},
               {QStringLiteral("b"), plate},
               {QStringLiteral("c"), date},
               {QStringLiteral("d"), time},
               {QStringLiteral("e"), amount}});
  }
  // Builds a dataset that is declared over its table and key. This is what makes it editable and
  // lets it read a filter through its statement; a plain Dataset with the same SQL does neither.
  // The caller still has to open it.
  std::unique_ptr<engine::Dataset> declared(
      const QString& sql = s("select * from [t] order by [日期]")) {
    auto ds = std::make_unique<engine::Dataset>(c, QStringLiteral("d"), sql);
    ds->setTable(QStringLiteral("t"), s("编号"));
    return ds;
  }
  // Reads by row number instead of moving the cursor, so recNo() can be checked after a call.
  static QStringList names(engine::Dataset& ds) {
    QStringList out;
    for (int i = 0; i < ds.recordCount(); ++i)
      out << ds.value(i, ds.fieldIndex(s("名称"))).toString();
    return out;
  }
  // Reads the names past the datasets, with a statement of its own, so a test can compare memory
  // with the file. Being on the same connection, it also sees what an open transaction has
  // written. The order is pasted into the SQL and must be a column or expression, not a value.
  QStringList fileNames(const QString& order = s("[编号]")) {
    QStringList out;
    const auto rs = c.select(s("select [名称] from [t] order by ") + order);
    for (int i = 0; i < rs.rowCount(); ++i) out << rs.at(i, 0).toString();
    return out;
  }

  // Members are destroyed in reverse order, so the connection closes before the directory is
  // removed.
  QTemporaryDir dir;
  QString path;
  engine::Connection c;
};

TEST_F(DatasetTest, FilterReadThroughTheStatementKeepsTheInMemoryMeaning) {
  const QString D = s("日期"), T = s("时间"), P = s("车牌号码"), N = s("名称"), M = s("金额");
  // The rows hold the awkward values on purpose: characters special to SQL or LIKE, plates that
  // differ in ASCII or non-ASCII case, a time of day in the DATE column (xaBy), a row of nulls (空)
  // and a text in the money column (ab). SQLite sorts nulls first, so 空 leads whenever it passes a
  // filter.
  add(s("O'Brien"), s("京A12345"), s("2026-02-28"), s("2026-02-28 23:59:59"), 5.0);
  add(s("100%"), s("京a12345"), s("2026-03-01"), s("2026-03-01 00:00:00"), 10.0);
  add(s("a_b"), s("沪B00001"), s("2026-03-15"), s("2026-03-15"), 15.5);
  add(s("AbC"), s("京Ä1"), s("2026-03-31"), s("2026-03-31 23:59:59"), 20.0);
  add(s("xaBy"), s("京ä1"), s("2026-03-31 12:00:00"), s("2026-04-01 00:00:00"), 25.0);
  add(s("空"), Value(), Value(), Value(), Value());
  add(s("ab"), s("京A12345"), s("2026-03-15"), s("2026-03-15 08:00:00"), s("n/a"));
  add(s("x\"y"), s("京A1"), s("2026-04-01"), s("2026-04-01 00:00:01"), 30.0);

  // Both ways of filtering must give the same rows. For instance, the range 2026-03-01 to
  // 2026-03-31 on 时间 takes the last day whole: it keeps AbC at 23:59:59 and drops xaBy at
  // 2026-04-01 00:00:00. The same range on 日期 keeps xaBy, whose date there is 2026-03-31 12:00:00.
  const struct {
    const char* name;
    Filter filter;
    // Whether the declared dataset must read the filter through its statement. The undeclared one
    // filters in memory in every case.
    bool pushed;
    QStringList expected;  // in the dataset's order: 日期, then table order
  } cases[] = {
      {"quote", Filter::cond(N, Filter::Op::Contains, s("'")), true, {s("O'Brien")}},
      {"percent", Filter::cond(N, Filter::Op::Contains, s("%")), true, {s("100%")}},
      {"underscore", Filter::cond(N, Filter::Op::Contains, s("_")), true, {s("a_b")}},
      {"double quote", Filter::cond(N, Filter::Op::Contains, s("\"")), true, {s("x\"y")}},
      {"contains ignores case",
       Filter::cond(N, Filter::Op::Contains, s("aB")),
       true,
       {s("ab"), s("AbC"), s("xaBy")}},
      {"contains over a date",
       Filter::cond(D, Filter::Op::Contains, s("03-31")),
       true,
       {s("AbC"), s("xaBy")}},
      {"plate equal ignores ASCII case",
       Filter::cond(P, Filter::Op::Eq, s("京a12345")),
       true,
       {s("O'Brien"), s("100%"), s("ab")}},
      {"non-ASCII letters compare exactly",
       Filter::cond(P, Filter::Op::Eq, s("京ä1")),
       true,
       {s("xaBy")}},
      {"a quote in an equal value",
       Filter::cond(N, Filter::Op::Eq, s("O'Brien")),
       true,
       {s("O'Brien")}},
      {"an injection is a value", Filter::cond(N, Filter::Op::Eq, s("' or '1'='1")), true, {}},
      {"date column, date bounds",
       Filter::range(D, QDate(2026, 3, 1), QDate(2026, 3, 31)),
       true,
       {s("100%"), s("a_b"), s("ab"), s("AbC"), s("xaBy")}},
      {"date column, date-time bounds count whole days",
       Filter::range(D, s("2026-03-01 12:00:00"), s("2026-03-31 00:00:00")),
       true,
       {s("100%"), s("a_b"), s("ab"), s("AbC"), s("xaBy")}},
      {"date column, equal day",
       Filter::cond(D, Filter::Op::Eq, s("2026-03-31 08:00:00")),
       true,
       {s("AbC"), s("xaBy")}},
      {"date-time column, date bounds take whole days",
       Filter::range(T, s("2026-03-01"), s("2026-03-31")),
       true,
       {s("100%"), s("a_b"), s("ab"), s("AbC")}},
      {"date-time column, end 23:59:59",
       Filter::range(T, s("2026-03-01 00:00:00"), s("2026-03-31 23:59:59")),
       true,
       {s("100%"), s("a_b"), s("ab"), s("AbC")}},
      {"date-time column, next day 00:00:00",
       Filter::range(T, s("2026-04-01 00:00:00"), s("2026-04-01 00:00:00")),
       true,
       {s("xaBy")}},
      {"date-time column, a date alone at midnight",
       Filter::cond(T, Filter::Op::Ge, s("2026-03-15 00:00:00")),
       true,
       {s("a_b"), s("ab"), s("AbC"), s("xaBy"), s("x\"y")}},
      {"start after end", Filter::range(D, QDate(2026, 3, 31), QDate(2026, 3, 1)), true, {}},
      {"money, a text in the column matches nothing",
       Filter::cond(M, Filter::Op::Le, 15.5),
       true,
       {s("O'Brien"), s("100%"), s("a_b")}},
      {"and / or",
       Filter::all({Filter::range(D, QDate(2026, 3, 1), QDate(2026, 3, 31)),
                    Filter::any({Filter::cond(P, Filter::Op::Eq, s("京A12345")),
                                 Filter::cond(N, Filter::Op::Contains, s("c"))})}),
       true,
       {s("100%"), s("ab"), s("AbC")}},
      {"text order stays in memory",
       Filter::cond(N, Filter::Op::Ge, s("x")),
       false,
       {s("空"), s("xaBy"), s("x\"y")}},
  };
  auto pushed = declared();
  // The same SQL without setTable(), so its filter stays in memory and serves as the reference.
  engine::Dataset memory(c, QStringLiteral("m"), s("select * from [t] order by [日期]"));
  pushed->open();
  memory.open();
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    for (engine::Dataset* ds : {pushed.get(), &memory}) {
      // Switching off first makes each case start from all rows, so nothing of the previous filter
      // can hide a mistake.
      ds->setFiltered(false);
      ds->setFilter(k.filter);
      ds->setFiltered(true);
    }
    EXPECT_EQ(pushed->readsFiltered(), k.pushed);
    EXPECT_FALSE(memory.readsFiltered());
    EXPECT_EQ(names(*pushed), k.expected);
    EXPECT_EQ(names(memory), k.expected);
  }
  // Off again: every row, as before.
  pushed->setFiltered(false);
  EXPECT_FALSE(pushed->readsFiltered());
  EXPECT_EQ(pushed->recordCount(), 8);
}

TEST_F(DatasetTest, TheFilterJoinsTheCommandsOwnConditionAndOrder) {
  add(s("a"), s("京A1"), s("2026-03-02"), Value());
  add(s("b"), s("京A1"), s("2026-03-01"), Value());
  add(s("c"), s("京B2"), s("2026-03-01"), Value());
  add(s("d"), s("京A1"), s("2026-03-01"), Value());
  // The command's own condition contains an "or", so it has to be kept together when the filter is
  // added. Without brackets, "and" would bind to [名称]='c' alone, and a and b would pass through
  // their plate although only d contains the letter d.
  auto ds =
      declared(s("select [名称],[日期] from [t] where [车牌号码]=:p or [名称]='c' order by "
                 "[日期] DESC"));
  ds->setParam(QStringLiteral("p"), s("京A1"));
  // The filter is set before open(), so the first read is already filtered. The command's own :p
  // has to be bound along with the filter's values.
  ds->setFilter(Filter::cond(s("名称"), Filter::Op::Contains, s("d")));
  ds->setFiltered(true);
  ds->open();
  EXPECT_TRUE(ds->readsFiltered());
  EXPECT_EQ(names(*ds), QStringList{s("d")});
  ds->setFiltered(false);
  // Equal dates come in table order, descending like the last order key.
  EXPECT_EQ(names(*ds), (QStringList{s("a"), s("d"), s("c"), s("b")}));
  // The command text remains as given; the filter must not be written into it, or it would pile up
  // with each change.
  EXPECT_EQ(ds->commandText(), s("select [名称],[日期] from [t] where [车牌号码]=:p or "
                                 "[名称]='c' order by [日期] DESC"));
}

TEST_F(DatasetTest, GroupedRowsAreFilteredAsTheSelectGivesThem) {
  add(s("a"), s("京A1"), s("2026-03-01"), Value(), 10.0);
  add(s("b"), s("京A1"), s("2026-03-02"), Value(), 20.0);
  add(s("c"), s("京B2"), s("2026-03-01"), Value(), 5.0);
  // Both statements shape their rows after the table is read, by grouping or by a limit, so the
  // filter is applied to the result in memory. The first gives one row for 京A1 with 10 + 20 = 30.
  // The second cuts c off and keeps a and b, both of 京A1.
  for (const char* sql : {"select [车牌号码], sum([金额]) AS [合计] from [t] where [金额]>0 "
                          "group by [车牌号码] order by [车牌号码]",
                          "select * from [t] order by [编号] limit 2"}) {
    SCOPED_TRACE(sql);
    auto ds = declared(s(sql));
    // A condition on the grouped or limited rows, not on the table's.
    ds->setFilter(Filter::cond(s("车牌号码"), Filter::Op::Eq, s("京a1")));
    ds->setFiltered(true);
    ds->open();
    EXPECT_FALSE(ds->readsFiltered());
    ASSERT_EQ(ds->recordCount(), QString::fromUtf8(sql).contains(s("limit")) ? 2 : 1);
    // fieldIndex() is negative for a column the statement does not have; the limited select has no
    // 合计.
    if (ds->fieldIndex(s("合计")) >= 0) {
      EXPECT_DOUBLE_EQ(ds->field(s("合计")).toDouble(), 30.0);
    }
  }
}

TEST_F(DatasetTest, OnlyDeclaredDatasetsAreEditableAndReopenKeepsTheReadFilter) {
  // Without setTable() there is no table to write to, so the dataset can be read but not edited.
  engine::Dataset sums(c, QStringLiteral("s"), s("select sum([金额]) as [合计] from [t]"));
  EXPECT_FALSE(sums.isEditable());
  auto ds = declared();
  EXPECT_TRUE(ds->isEditable());
  EXPECT_TRUE(ds->isDeclared());
  add(s("a"), Value(), s("2026-03-01"), Value());
  add(s("b"), Value(), s("2026-04-01"), Value());
  ds->open();
  ds->setFilter(Filter::range(s("日期"), QDate(2026, 4, 1), QDate(2026, 4, 30)));
  ds->setFiltered(true);
  // This row is written past the dataset, so it can appear only through a new read. reopen() must
  // repeat the read with the April filter: b and c come back, a from March does not.
  add(s("c"), Value(), s("2026-04-02"), Value());
  ds->reopen();
  EXPECT_TRUE(ds->readsFiltered());
  EXPECT_EQ(names(*ds), (QStringList{s("b"), s("c")}));
  // Closing keeps the filter and its switch, so a later open() gives the same rows.
  ds->close();
  ds->open();
  EXPECT_EQ(names(*ds), (QStringList{s("b"), s("c")}));
}

TEST(DatasetPlan, TheMonthFilterOfACostRegisterReadsThroughTheDateIndex) {
  QTemporaryDir dir;
  const QString path = dir.path() + QStringLiteral("/car.cld");
  // The schema's own data file is used because the index under test has to be the one that real
  // files get.
  logic::writeFreshDataFile(path, QStringLiteral("k"), QStringLiteral("1"));
  engine::Connection c;
  c.connect(path, QStringLiteral("k"));
  engine::Dataset ds(c, QStringLiteral("rlfy"), s("select * from [燃料费用] order by [日期]"));
  ds.setTable(s("燃料费用"), s("编号"));
  ds.open();
  const struct {
    const char* name;
    Filter filter;
  } cases[] = {
      {"month", Filter::range(s("日期"), QDate(2026, 3, 1), QDate(2026, 3, 20))},
      {"month and plate",
       Filter::all({Filter::range(s("日期"), QDate(2026, 3, 1), QDate(2026, 3, 20)),
                    Filter::cond(s("车牌号码"), Filter::Op::Eq, s("京A1"))})},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    ds.setFiltered(false);
    ds.setFilter(k.filter);
    ds.setFiltered(true);
    ASSERT_TRUE(ds.readsFiltered());
    // The plan is asked for the very statement the dataset runs, with the same parameters, so it
    // covers the added filter as well as the order.
    const auto plan =
        c.select(QStringLiteral("EXPLAIN QUERY PLAN ") + ds.selectText(), ds.selectParams());
    QString detail;
    for (int i = 0; i < plan.rowCount(); ++i)
      detail += plan.value(i, QStringLiteral("detail")).toString() + QLatin1Char('\n');
    // A TEMP B-TREE step means that SQLite sorts the rows separately. Its absence shows that the
    // index delivers them in date order as well as narrowing them down.
    EXPECT_TRUE(detail.contains(s("USING INDEX ix_燃料费用_"))) << detail.toStdString();
    EXPECT_FALSE(detail.contains(QStringLiteral("TEMP B-TREE"))) << detail.toStdString();
  }
}

TEST_F(DatasetTest, AnInsertTakesItsPlaceInOrderAndShowsOnlyWithinTheFilter) {
  // Each row is named after its date, so the expected lists show the order directly. The row of
  // May lies outside the March filter.
  for (const char* d : {"2026-03-01", "2026-03-10", "2026-03-20", "2026-05-01"})
    add(QString::fromUtf8(d), Value(), QString::fromUtf8(d), Value());
  {
    // Only a dataset declared over its table is written through.
    engine::Dataset undeclared(c, QStringLiteral("u"), s("select * from [t] order by [日期]"));
    undeclared.open();
    EXPECT_FALSE(undeclared.isEditable());
    EXPECT_THROW(undeclared.append(), engine::EngineError);
  }
  const struct { const char* name; } modes[] = {{"declared"}};
  for (const auto& m : modes) {
    SCOPED_TRACE(m.name);
    auto ds = declared();
    ds->open();
    ds->setFilter(Filter::range(s("日期"), QDate(2026, 3, 1), QDate(2026, 3, 31)));
    ds->setFiltered(true);
    int reloads = 0;
    // Counting starts after the filter is switched on, so the read caused by that is not included.
    QObject::connect(ds.get(), &engine::Dataset::reloaded, [&] { ++reloads; });

    ds->append();
    ds->setField(s("名称"), s("new"));
    ds->setField(s("日期"), QDateTime(QDate(2026, 3, 10), QTime(14, 30)));  // the day is kept
    ds->post();
    // The new row has the same date as the one of 2026-03-10. Its key is higher, so it comes
    // second among the two, at record number 2 counted from 0.
    EXPECT_EQ(names(*ds),
              (QStringList{s("2026-03-01"), s("2026-03-10"), s("new"), s("2026-03-20")}));
    EXPECT_EQ(ds->recNo(), 2);
    EXPECT_EQ(ds->field(s("名称")).toString(), s("new"));
    EXPECT_EQ(ds->field(s("日期")), Value(QDate(2026, 3, 10)));
    // The four first rows took the keys 1 to 4, so the number assigned by the file must be higher,
    // and the dataset must have learned it.
    EXPECT_GT(ds->field(s("编号")).toLongLong(), 4);

    ds->append();
    ds->setField(s("名称"), s("outside"));
    ds->setField(s("日期"), QDate(2026, 6, 1));
    ds->post();
    // The June row is written to the file but lies outside the filter, so the count and the
    // current record stay as they were.
    EXPECT_EQ(ds->recordCount(), 4);
    EXPECT_EQ(ds->recNo(), 2);
    EXPECT_EQ(reloads, 1);
    // What memory shows is what a fresh read shows.
    const QStringList shown = names(*ds);
    ds->reopen();
    EXPECT_EQ(names(*ds), shown);
    c.execute(s("delete from [t] where [名称] in ('new','outside')"));
  }
  // A colon in the column would mean that a time of day was stored with a date.
  EXPECT_EQ(c.scalar(s("select count(*) from [t] where [日期] like '%:%'")).toInt(), 0);
}

TEST_F(DatasetTest, DatesAreStoredInTheFormOfTheirColumn) {
  // A DATE column drops the time of day, even 23:59:59, without rounding to the next day. A
  // DATETIME column adds midnight to a bare date and drops the milliseconds: 08:09:10.999 is
  // stored as 08:09:10.
  const struct {
    const char* column;
    Value in;
    const char* stored;
  } cases[] = {
      {"日期", QDateTime(QDate(2026, 3, 31), QTime(23, 59, 59)), "2026-03-31"},
      {"日期", s("2026-03-01 00:00:00"), "2026-03-01"},
      {"日期", QDate(2026, 3, 2), "2026-03-02"},
      {"时间", QDate(2026, 3, 2), "2026-03-02 00:00:00"},
      {"时间", QDateTime(QDate(2026, 3, 2), QTime(8, 9, 10, 999)), "2026-03-02 08:09:10"},
      {"时间", s("2026-03-02"), "2026-03-02 00:00:00"},
  };
  auto ds = declared();
  ds->open();
  for (const auto& k : cases) {
    SCOPED_TRACE(k.stored);
    const QString col = QString::fromUtf8(k.column);
    const int i = ds->fieldIndex(col);
    // Checks the conversion by itself first, so a failure here can be told from one in writing.
    EXPECT_EQ(engine::displayText(engine::storedValue(k.in, ds->fieldType(i)), ds->fieldType(i)),
              QString::fromUtf8(k.stored));
    ds->append();
    ds->setField(col, k.in);
    ds->post();
    // The text in the file, not read back as a date.
    EXPECT_EQ(c.scalar(s("select [") + col + s("] || '' from [t] where [编号]=:k"),
                       {{QStringLiteral("k"), ds->field(s("编号"))}})
                  .toString(),
              QString::fromUtf8(k.stored));
    // The row in memory must hold the converted value and not the one that was typed, or the grid
    // would differ from the file until the next read.
    EXPECT_EQ(engine::displayText(ds->field(col), ds->fieldType(i)), QString::fromUtf8(k.stored));
  }
}

TEST_F(DatasetTest, ChangesToARowThatIsGoneFailAndMemoryFollowsTheFile) {
  for (const char* n : {"a", "b", "c"})
    add(QString::fromUtf8(n), Value(), s("2026-03-01"), Value());
  auto ds = declared(s("select * from [t] order by [编号]"));
  ds->open();
  // The cases run one after another on the same dataset: the first loses row a, the second row b.
  const struct {
    const char* name;
    std::function<void()> change;
  } cases[] = {
      {"delete", [&] { ds->deleteCurrent(); }},
      {"update",
       [&] {
         ds->edit();
         ds->setField(s("名称"), s("x"));
         ds->post();
       }},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    ds->setRecNo(0);
    // The row is deleted by a plain statement, so the dataset still shows it and acts on a key
    // that no longer exists.
    c.execute(s("delete from [t] where [编号]=:k"), {{QStringLiteral("k"), ds->field(s("编号"))}});
    const QStringList fileBefore = fileNames();
    try {
      k.change();
      ADD_FAILURE() << "no error";
    } catch (const engine::EngineError& e) {
      EXPECT_EQ(e.message(), kGone);
    }
    // The failed change removes the lost row from memory too, so the user is not left with a row
    // that can never be saved.
    EXPECT_EQ(names(*ds), fileBefore);
    EXPECT_EQ(fileNames(), fileBefore);
    // A failed post() must end the edit as well; otherwise the typed value would wait on a row
    // that is gone.
    EXPECT_FALSE(ds->isEditing());
  }
}

TEST_F(DatasetTest, ABatchKeepsItsEditsAcrossAnInsertAndWritesAllOrNothing) {
  for (const char* n : {"a", "b", "c"})
    add(QString::fromUtf8(n), Value(), s("2026-03-01"), Value());
  auto ds = declared(s("select * from [t] order by [编号]"));
  ds->setBatchMode(true);
  ds->open();
  for (int row : {0, 1}) {
    ds->setRecNo(row);
    ds->setField(s("名称"), QString(ds->field(s("名称")).toString() + s("2")));
    ds->post();
  }
  // Unlike an edit, an appended row goes to the file at once even in batch mode: d is there while
  // a2 and b2 still wait.
  ds->append();
  ds->setField(s("名称"), s("d"));
  ds->post();
  EXPECT_TRUE(ds->hasPendingChanges());
  EXPECT_EQ(names(*ds), (QStringList{s("a2"), s("b2"), s("c"), s("d")}));
  EXPECT_EQ(fileNames(), (QStringList{s("a"), s("b"), s("c"), s("d")}));
  ds->updateBatch();
  EXPECT_FALSE(ds->hasPendingChanges());
  EXPECT_EQ(fileNames(), (QStringList{s("a2"), s("b2"), s("c"), s("d")}));

  // One edited row gone: nothing is written, the other edit stays pending.
  ds->setRecNo(0);
  ds->setField(s("名称"), s("a3"));
  ds->post();
  ds->setRecNo(2);
  ds->setField(s("名称"), s("c3"));
  ds->post();
  // Of the two pending edits, a3 still has its row and c3 does not. The update must fail as a
  // whole, so the file keeps a2.
  c.execute(s("delete from [t] where [名称]='c'"));
  try {
    ds->updateBatch();
    ADD_FAILURE() << "no error";
  } catch (const engine::EngineError& e) {
    EXPECT_EQ(e.message(), kGone);
  }
  EXPECT_EQ(fileNames(), (QStringList{s("a2"), s("b2"), s("d")}));
  // The row of c3 leaves memory along with its edit, while a3 stays pending. That is why the
  // second updateBatch() below succeeds.
  EXPECT_EQ(names(*ds), (QStringList{s("a3"), s("b2"), s("d")}));
  EXPECT_TRUE(ds->hasPendingChanges());
  ds->updateBatch();
  EXPECT_EQ(fileNames(), (QStringList{s("a3"), s("b2"), s("d")}));
}

// Pending batch edits are what the grid shows: a reading again refuses
// while they wait, and a rollback, also of a transaction around the
// update, keeps them for the next update.
TEST_F(DatasetTest, PendingBatchEditsSurviveReopenAttemptsAndARollback) {
  for (const char* n : {"a", "b"}) add(QString::fromUtf8(n), Value(), s("2026-03-01"), Value());
  auto ds = declared(s("select * from [t] order by [编号]"));
  ds->setBatchMode(true);
  ds->open();
  ds->setRecNo(1);
  ds->setField(s("名称"), s("b2"));
  ds->post();
  // The first two attempts would replace the rows and lose the edit, so they must throw. In the
  // third the update itself succeeds and the transaction around it fails afterwards.
  const struct {
    const char* name;
    std::function<void()> act;
  } attempts[] = {
      {"reopen", [&] { ds->reopen(); }},
      {"open", [&] { ds->open(); }},
      {"update rolled back by the outer transaction",
       [&] {
         c.transaction([&] {
           // The write has to be undone in the file and the edit marked as pending again. If the
           // mark stayed cleared, the grid would show b2 and no later update would write it.
           ds->updateBatch();
           throw engine::EngineError(s("外层失败"));
         });
       }},
  };
  for (const auto& a : attempts) {
    SCOPED_TRACE(a.name);
    EXPECT_THROW(a.act(), engine::EngineError);
    EXPECT_TRUE(ds->isOpen());
    EXPECT_TRUE(ds->hasPendingChanges());
    EXPECT_EQ(names(*ds), (QStringList{s("a"), s("b2")}));
    EXPECT_EQ(fileNames(), (QStringList{s("a"), s("b")}));
  }
  // Committed by the transaction around it: written once, no longer pending.
  c.transaction([&] { ds->updateBatch(); });
  EXPECT_FALSE(ds->hasPendingChanges());
  EXPECT_EQ(fileNames(), (QStringList{s("a"), s("b2")}));
  // With nothing pending, a new read is allowed again.
  ds->reopen();
  EXPECT_EQ(names(*ds), (QStringList{s("a"), s("b2")}));
}

// Texts lose NUL and the other control characters but tab and line breaks,
// and hold valid Unicode, before they reach the file; the grid then holds
// what the file holds, and a filter compares what both hold.
TEST_F(DatasetTest, TextsEnterTheFileCleanAndTheGridHoldsWhatTheFileHolds) {
  // NUL and a lone surrogate cannot be written in the UTF-8 literals: fromUtf8() stops at the
  // first NUL, and half a pair is not valid UTF-8. They are added as single characters instead.
  const QChar nul(0), lone(0xD800), fffd(QChar::ReplacementCharacter);
  const QString nc = s("N") + nul + s("c"), nb = s("N") + nul + s("b");
  const QString pair = QString::fromUtf8("\xF0\x9F\x9A\x97");  // one character, two units
  // Control characters are removed, while half a surrogate pair is replaced by U+FFFD, so its
  // place stays visible. In the last case the lone unit before a complete pair is replaced and the
  // pair survives whole.
  const struct {
    const char* name;
    QString typed, stored;
  } cases[] = {
      {"plain", s("京A12345"), s("京A12345")},
      {"NUL", nc, s("Nc")},
      {"controls", s("a\x01\x1b\x7f") + QChar(0x85) + s("b"), s("ab")},
      {"tab and line breaks", s("a\tb\r\nc"), s("a\tb\r\nc")},
      {"lone high surrogate", s("京") + lone + s("1"), s("京") + fffd + s("1")},
      {"lone low surrogate", QChar(0xDC00) + s("x"), fffd + s("x")},
      {"surrogate pair", pair + s("x"), pair + s("x")},
      {"pair after a lone high one", lone + pair, fffd + pair},
  };
  auto ds = declared(s("select * from [t] order by [编号]"));
  ds->open();
  QStringList stored;
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(engine::storedText(k.typed), k.stored);
    ds->append();
    ds->setField(s("名称"), k.typed);
    ds->post();
    stored << k.stored;
  }
  EXPECT_EQ(fileNames(), stored);
  EXPECT_EQ(names(*ds), stored);

  // "N\0c" and "N\0b" are two texts, in a filter read through the
  // statement and in one applied in memory alike.
  add(nb, Value(), Value(), Value());
  auto mem = std::make_unique<engine::Dataset>(c, s("m"), s("select * from [t] order by [编号]"));
  mem->open();
  for (engine::Dataset* d : {ds.get(), mem.get()}) {
    SCOPED_TRACE(d == mem.get() ? "in memory" : "through the statement");
    // The value compared is cleaned like a stored text, so N, NUL, c finds Nc. If the NUL cut the
    // text short, Nc and Nb could not be told apart.
    d->setFilter(Filter::cond(s("名称"), Filter::Op::Eq, nc));
    d->setFiltered(true);
    EXPECT_EQ(names(*d), QStringList{s("Nc")});
    // A new filter takes effect while filtering is on. The lone surrogate becomes U+FFFD before
    // the search, so it finds the three rows where such a unit was replaced.
    d->setFilter(Filter::cond(s("名称"), Filter::Op::Contains, QString(lone)));
    EXPECT_EQ(names(*d), (QStringList{s("京") + fffd + s("1"), fffd + s("x"), fffd + pair}));
  }
  EXPECT_EQ(c.scalar(s("select count(*) from [t] where [名称]=:n"), {{s("n"), nb}}).toInt(), 1);
}

TEST_F(DatasetTest, AFailedCommitLeavesTheRowsInMemoryAsInTheFile) {
  for (const char* n : {"a", "b"}) add(QString::fromUtf8(n), Value(), s("2026-03-01"), Value());
  auto ds = declared(s("select * from [t] order by [编号]"));
  ds->open();
  // A second connection in a read transaction holds a shared lock, so the
  // commit cannot take the file.
  engine::Connection reader;
  reader.connect(path, QStringLiteral("k"));
  // BEGIN alone takes no lock in SQLite; the count that follows reads the file and takes the
  // shared lock.
  reader.execute(QStringLiteral("BEGIN"));
  EXPECT_EQ(reader.scalar(s("select count(*) from [t]")).toInt(), 2);
  // No waiting, so the commit fails at once.
  c.setBusyTimeout(0);
  const struct {
    const char* name;
    std::function<void()> change;
  } cases[] = {
      {"delete", [&] { ds->deleteCurrent(); }},
      {"update",
       [&] {
         ds->setField(s("名称"), s("x"));
         ds->post();
       }},
      {"insert",
       [&] {
         ds->append();
         ds->setField(s("名称"), s("y"));
         ds->post();
       }},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    ds->setRecNo(0);
    // The change itself succeeds and alters the rows in memory; only the COMMIT fails. SQLite
    // leaves a transaction open after a busy commit, so it has to be rolled back, and the rows in
    // memory have to be restored with it.
    EXPECT_THROW(c.transaction(k.change), engine::EngineError);
    EXPECT_FALSE(c.inTransaction());
    EXPECT_EQ(names(*ds), (QStringList{s("a"), s("b")}));
  }
  // Ending the read transaction releases the shared lock that blocked the commits.
  reader.execute(QStringLiteral("COMMIT"));
  EXPECT_EQ(fileNames(), (QStringList{s("a"), s("b")}));
  // Once the file is free, the same delete goes through, in memory too.
  ds->setRecNo(0);
  c.transaction([&] { ds->deleteCurrent(); });
  EXPECT_EQ(names(*ds), QStringList{s("b")});
  EXPECT_EQ(fileNames(), QStringList{s("b")});
}

}  // namespace

namespace {

// Plain statements: a date-time given for a DATE column is its date, in
// what is written and in what is compared.
TEST_F(DatasetTest, StatementsBindDateTimesToDateColumnsAsTheirDates) {
  const QDateTime afternoon(QDate(2026, 3, 10), QTime(14, 30));
  // The same date-time is bound to both columns: 日期 must keep 2026-03-10 and 时间 the full value
  // with 14:30.
  c.execute(s("insert into [t] ([名称],[日期],[时间]) values(:mc,:rq,:sj)"),
            {{QStringLiteral("mc"), s("a")},
             {QStringLiteral("rq"), afternoon},
             {QStringLiteral("sj"), afternoon}});
  c.execute(s("insert into [t] ([名称],[日期]) values('b','2026-03-11')"));
  c.execute(s("update [t] set [日期]=:rq where [名称]=:mc"),
            {{QStringLiteral("rq"), QDateTime(QDate(2026, 3, 11), QTime(9, 0))},
             {QStringLiteral("mc"), s("b")}});
  // The cells lie in one flat list, row by row, two for each row. The second row was given no
  // time, so its last cell is null.
  EXPECT_EQ(c.select(s("select [日期],[时间] from [t] order by [编号]")).cells,
            (std::vector<Value>{QDate(2026, 3, 10), afternoon, QDate(2026, 3, 11), Value()}));
  // The bounds are cut to dates before comparing. Compared as texts, 2026-03-10 sorts before
  // 2026-03-10 00:00:00, so a lower bound that kept its time would miss the row of that very day.
  const struct {
    const char* name;
    QDateTime from, to;
    qint64 rows;
  } cases[] = {
      {"whole day by its bounds", QDateTime(QDate(2026, 3, 10), QTime(0, 0)),
       QDateTime(QDate(2026, 3, 10), QTime(23, 59, 59)), 1},
      {"two days", QDateTime(QDate(2026, 3, 10), QTime(0, 0)),
       QDateTime(QDate(2026, 3, 11), QTime(0, 0)), 2},
      {"the day after", QDateTime(QDate(2026, 3, 12), QTime(0, 0)),
       QDateTime(QDate(2026, 3, 12), QTime(23, 59, 59)), 0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(c.scalar(s("select count(*) from [t] where [日期]>=:time1 and [日期]<=:time2"),
                       {{QStringLiteral("time1"), k.from}, {QStringLiteral("time2"), k.to}})
                  .toLongLong(),
              k.rows);
  }
  // A date-and-time column keeps the time of day.
  EXPECT_EQ(c.scalar(s("select count(*) from [t] where [时间]>=:time1"),
                     {{QStringLiteral("time1"), QDateTime(QDate(2026, 3, 10), QTime(14, 31))}})
                .toLongLong(),
            0);
}

}  // namespace
