// Client-side filters compare values as values: no character of a value
// can change the condition, and date bounds are inclusive to the second.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <ctime>

#include "engine/connection.h"
#include "engine/dataset.h"
#include "engine/error.h"

using engine::Filter;

namespace {

// Each test gets its own directory, file and connection. The directory is declared before the
// connection, so it is destroyed after it, and the file is no longer held by the connection when
// the directory goes.
class FilterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path = dir.path() + QStringLiteral("/t.cld");
    engine::Connection::createFile(path, QStringLiteral("k"));
    c.connect(path, QStringLiteral("k"));
    c.execute(QStringLiteral(
        "create table [t] ([编号] INTEGER PRIMARY KEY AUTOINCREMENT, [名称] TEXT, [日期] DATE, "
        "[时间] DATETIME, [金额] MONEY)"));
  }
  // The values are bound rather than written into the SQL, so a quote in a name is stored as it
  // is. The key is left to AUTOINCREMENT, which makes ordering by it the order of the calls.
  void add(const QString& name, const QString& date, const QString& time, double amount = 0) {
    c.execute(QStringLiteral("insert into [t] ([名称],[日期],[时间],[金额]) values(:a,:b,:c,:d)"),
              {{QStringLiteral("a"), name},
               {QStringLiteral("b"), date},
               {QStringLiteral("c"), time},
               {QStringLiteral("d"), amount}});
  }
  // Walks the rows the dataset currently shows, so an active filter decides the result. It moves
  // the cursor and leaves it at eof, which matters to a test that goes on using the current row.
  QStringList names(engine::Dataset& ds) {
    QStringList out;
    for (ds.first(); !ds.eof(); ds.next()) out << ds.field(QStringLiteral("名称")).toString();
    return out;
  }

  QTemporaryDir dir;
  QString path;
  engine::Connection c;
};

TEST_F(FilterTest, SpecialCharactersInValuesMatchOnlyThemselves) {
  // There is one name for each character that means something in SQL, LIKE or wildcard patterns,
  // and one plain name that no case expects to see.
  for (const char* n : {"O'Brien", "100%", "a_b", "x*y", "plain", "[x]", "a\"b"})
    add(QString::fromUtf8(n), QStringLiteral("2026-12-01"), QStringLiteral("2026-12-01 08:00:00"));
  engine::Dataset ds(c, QStringLiteral("ds"), QStringLiteral("select * from [t] order by [编号]"));
  ds.open();
  // A needle read as a pattern or as SQL would match too much: Contains with % would keep all
  // seven rows instead of 100% alone, and the needle with or '1'='1 would be true for every row.
  // Eq with % expects nothing, since no name is exactly that text.
  const struct {
    const char* needle;
    Filter::Op op;
    QStringList expected;
  } cases[] = {
      {"'", Filter::Op::Contains, {QStringLiteral("O'Brien")}},
      {"%", Filter::Op::Contains, {QStringLiteral("100%")}},
      {"_", Filter::Op::Contains, {QStringLiteral("a_b")}},
      {"*", Filter::Op::Contains, {QStringLiteral("x*y")}},
      {"[", Filter::Op::Contains, {QStringLiteral("[x]")}},
      {"\"", Filter::Op::Contains, {QStringLiteral("a\"b")}},
      {"O'Brien", Filter::Op::Eq, {QStringLiteral("O'Brien")}},
      {"' or '1'='1", Filter::Op::Eq, {}},
      {"%", Filter::Op::Eq, {}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.needle);
    // Filtering goes off before the condition is replaced, so every case starts from the
    // unfiltered rows and switches its own condition on.
    ds.setFiltered(false);
    ds.setFilter(Filter::cond(QStringLiteral("名称"), k.op, QString::fromUtf8(k.needle)));
    ds.setFiltered(true);
    EXPECT_EQ(names(ds), k.expected);
  }
}

TEST_F(FilterTest, DateTimeRangeKeepsTheWholeEndDayAndNothingAfter) {
  // The four rows sit on the two bounds and one second outside them, so a bound that is off by a
  // second, or exclusive, changes the list.
  add(QStringLiteral("before"), QStringLiteral("2026-11-30"),
      QStringLiteral("2026-11-30 23:59:59"));
  add(QStringLiteral("first"), QStringLiteral("2026-12-01"), QStringLiteral("2026-12-01 00:00:00"));
  add(QStringLiteral("last"), QStringLiteral("2026-12-15"), QStringLiteral("2026-12-15 23:59:59"));
  add(QStringLiteral("after"), QStringLiteral("2026-12-16"), QStringLiteral("2026-12-16 00:00:00"));
  engine::Dataset ds(c, QStringLiteral("ds"), QStringLiteral("select * from [t] order by [时间]"));
  ds.open();
  ds.setFilter(Filter::range(QStringLiteral("时间"), QStringLiteral("2026-12-01 00:00:00"),
                             QStringLiteral("2026-12-15 23:59:59")));
  ds.setFiltered(true);
  EXPECT_EQ(names(ds), (QStringList{QStringLiteral("first"), QStringLiteral("last")}));

  // A date column compares plain dates; both ends inclusive.
  ds.setFiltered(false);
  // The same four rows are now judged by their dates: 11-30 and 12-16 fall outside, while 12-01
  // and 12-15 are the bounds themselves. The bounds are QDate values here and were strings above.
  ds.setFilter(Filter::range(QStringLiteral("日期"), QDate(2026, 12, 1), QDate(2026, 12, 15)));
  ds.setFiltered(true);
  EXPECT_EQ(names(ds), (QStringList{QStringLiteral("first"), QStringLiteral("last")}));

  // A start after the end keeps nothing and is no error.
  ds.setFiltered(false);
  ds.setFilter(Filter::range(QStringLiteral("日期"), QDate(2026, 12, 15), QDate(2026, 12, 1)));
  ds.setFiltered(true);
  EXPECT_EQ(ds.recordCount(), 0);
}

TEST_F(FilterTest, ReopenKeepsTheFilterAndSeesNewRows) {
  add(QStringLiteral("a1"), QStringLiteral("2026-12-01"), QString());
  add(QStringLiteral("b1"), QStringLiteral("2026-12-01"), QString());
  engine::Dataset ds(c, QStringLiteral("ds"), QStringLiteral("select * from [t] order by [编号]"));
  ds.open();
  ds.setFilter(Filter::cond(QStringLiteral("名称"), Filter::Op::Contains, QStringLiteral("a")));
  ds.setFiltered(true);
  // This row is inserted behind the open dataset. Closing and opening runs the query again, and
  // the filter set earlier must still apply: a2 appears and b1 stays hidden.
  add(QStringLiteral("a2"), QStringLiteral("2026-12-02"), QString());
  ds.close();
  ds.open();
  EXPECT_TRUE(ds.isFiltered());
  EXPECT_EQ(names(ds), (QStringList{QStringLiteral("a1"), QStringLiteral("a2")}));
}

TEST_F(FilterTest, AndOrCombineAndAnInvalidDateLeavesTheFilterOff) {
  add(QStringLiteral("京A1"), QStringLiteral("2026-12-01"), QString(), 10);
  add(QStringLiteral("京A2"), QStringLiteral("2026-12-02"), QString(), 20);
  add(QStringLiteral("沪B1"), QStringLiteral("2026-12-03"), QString(), 30);
  engine::Dataset ds(c, QStringLiteral("ds"), QStringLiteral("select * from [t] order by [编号]"));
  ds.open();
  // 京A1 fails the inner group because 10 is below 15, 京A2 passes it with 20, and 沪B1 fails it but
  // comes in through the date on the other side of the any.
  ds.setFilter(Filter::any(
      {Filter::all(
           {Filter::cond(QStringLiteral("名称"), Filter::Op::Contains, QStringLiteral("京")),
            Filter::cond(QStringLiteral("金额"), Filter::Op::Ge, 15.0)}),
       Filter::cond(QStringLiteral("日期"), Filter::Op::Eq, QStringLiteral("2026-12-03"))}));
  ds.setFiltered(true);
  EXPECT_EQ(names(ds), (QStringList{QStringLiteral("京A2"), QStringLiteral("沪B1")}));

  ds.setFiltered(false);
  // Month 13 is rejected when the filter is set, not when rows are compared.
  EXPECT_THROW(ds.setFilter(Filter::range(QStringLiteral("日期"), QStringLiteral("2026-13-01"),
                                          QStringLiteral("2026-12-31"))),
               engine::EngineError);
  // Switching on after the failed set must throw as well. Falling back to the earlier condition
  // would show two rows as if the new range had been applied; instead filtering stays off and all
  // three remain visible.
  EXPECT_THROW(ds.setFiltered(true), engine::EngineError);
  EXPECT_FALSE(ds.isFiltered());
  EXPECT_EQ(ds.recordCount(), 3);
}

TEST_F(FilterTest, DeletingInAFilteredViewRemovesExactlyThatRow) {
  // Rows r0 to r5 get the dates 12-01 to 12-06, so the range below keeps r2 and r3.
  for (int i = 0; i < 6; ++i)
    add(QStringLiteral("r%1").arg(i), QStringLiteral("2026-12-0%1").arg(i + 1), QString());
  engine::Dataset ds(c, QStringLiteral("ds"), QStringLiteral("select * from [t] order by [编号]"));
  // Names the table and its key column, by which a deletion in the view can reach the stored row.
  ds.setTable(QStringLiteral("t"), QStringLiteral("编号"));
  ds.open();
  ds.setFilter(Filter::range(QStringLiteral("日期"), QDate(2026, 12, 3), QDate(2026, 12, 4)));
  ds.setFiltered(true);
  // Record numbers count from zero within the filtered view, so 1 is r3, not the second row of the
  // table.
  ds.setRecNo(1);
  ds.deleteCurrent();
  EXPECT_EQ(names(ds), QStringList{QStringLiteral("r2")});
  // The walk in names left the cursor at eof, yet this call is expected to delete r2, the one row
  // still shown.
  ds.deleteCurrent();
  EXPECT_TRUE(ds.isEmpty());
  EXPECT_THROW(ds.deleteCurrent(), engine::EngineError);
  // Read from the table rather than the dataset, this shows that the rows hidden by the filter
  // were left alone.
  EXPECT_EQ(c.scalar(QStringLiteral("select group_concat([名称]) from [t]")).toString(),
            QStringLiteral("r0,r1,r4,r5"));
}

}  // namespace

namespace {

// Sets the process's time zone for the scope.
class TimeZoneScope {
 public:
  // The old value is read in the initializers, before qputenv replaces it. The C library keeps its
  // own copy of the zone rules, so tzset has to follow each change of TZ.
  explicit TimeZoneScope(const char* tz)
      : saved_(qgetenv("TZ")), had_(qEnvironmentVariableIsSet("TZ")) {
    qputenv("TZ", tz);
    tzset();
  }
  // Runs on every way out of the scope, so the zone does not leak into later tests of the same
  // process.
  ~TimeZoneScope() {
    if (had_)
      qputenv("TZ", saved_);
    else
      qunsetenv("TZ");
    tzset();
  }

 private:
  QByteArray saved_;
  // Tells an unset TZ from one set to an empty value, which saved_ alone cannot do.
  bool had_;
};

TEST_F(FilterTest, DaylightSavingGapsNeitherHideStoredTimesNorBreakFilters) {
  // In Santiago the clocks jump from 2026-09-06 00:00 to 01:00; in Berlin
  // from 2026-03-29 02:00 to 03:00.
  TimeZoneScope tz("America/Santiago");
  // This time does not exist on the local clock of the zone set above. Turning it into a local
  // time would move it, to 01:30 for example, or make it invalid.
  add(QStringLiteral("gap"), QStringLiteral("2026-09-06"), QStringLiteral("2026-09-06 00:30:00"));
  add(QStringLiteral("berlin"), QStringLiteral("2026-03-29"),
      QStringLiteral("2026-03-29 02:30:00"));
  engine::Dataset ds(c, QStringLiteral("ds"), QStringLiteral("select * from [t] order by [编号]"));
  ds.open();
  // The dataset stands on its first row after open, so this reads the gap row, and its text must
  // come back unshifted.
  EXPECT_EQ(ds.fieldText(QStringLiteral("时间")), QStringLiteral("2026-09-06 00:30:00"));
  ds.setFilter(Filter::range(QStringLiteral("日期"), QStringLiteral("2026-09-06"),
                             QStringLiteral("2026-09-30")));
  ds.setFiltered(true);
  EXPECT_EQ(names(ds), QStringList{QStringLiteral("gap")});
  ds.setFiltered(false);
  // The lower bound, midnight, is itself a skipped local time, so the bounds need the same
  // treatment as the stored values.
  ds.setFilter(Filter::range(QStringLiteral("时间"), QStringLiteral("2026-09-06 00:00:00"),
                             QStringLiteral("2026-09-06 23:59:59")));
  ds.setFiltered(true);
  EXPECT_EQ(names(ds), QStringList{QStringLiteral("gap")});
}

// One rule of text equality: equalsText and the key for grouping agree, the
// Latin letters A-Z compare without case and every other character exactly.
TEST(TextEqualityTest, EqualsTextAndTextKeyAgree) {
  // The pairs [ with { and @ with ` lie just outside A-Z and differ by 32, as A and a do. Folding
  // by that bit alone would wrongly make them equal. The ä and full-width pairs catch a folding
  // that follows Unicode, and the trailing space must count.
  const struct {
    const char* a;
    const char* b;
    bool equal;
  } cases[] = {
      {"京a0001", "京A0001", true},
      {"京A0001", "京A0001", true},
      {"abcXYZ", "ABCxyz", true},
      {"京A0001", "京A00010", false},
      {"京A0001", "京A0002", false},
      {"京ä1", "京Ä1", false},
      {"[", "{", false},
      {"@", "`", false},
      {"ｋ", "Ｋ", false},
      {"京A0001", "京A0001 ", false},
      {"", "", true},
  };
  for (const auto& c : cases) {
    const QString a = QString::fromUtf8(c.a), b = QString::fromUtf8(c.b);
    // Equality is checked in both directions, and the keys must be equal exactly when the texts
    // are; otherwise grouping would split or merge rows that a comparison treats differently.
    EXPECT_EQ(engine::equalsText(a, b), c.equal) << c.a << " / " << c.b;
    EXPECT_EQ(engine::equalsText(b, a), c.equal) << c.b << " / " << c.a;
    EXPECT_EQ(engine::textKey(a) == engine::textKey(b), c.equal) << c.a << " / " << c.b;
  }
}

}  // namespace
