// The prepared statements a connection keeps by their text: one prepare per
// text, never a stale statement after a change of the schema or of the
// file, never a statement shared by two uses at once, never a binding left
// over from the previous use.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "engine/connection.h"
#include "engine/error.h"
#include "engine/statement.h"

namespace {

const QString kKey = QStringLiteral("k3y-of-the-tests");

using engine::Value;

QStringList texts(std::initializer_list<const char*> l) {
  QStringList out;
  for (const char* t : l) out << QString::fromUtf8(t);
  return out;
}

// Appends the pairs as given, keeping their order and any repeated name, which the test of
// parameters given out of order or twice depends on.
engine::Params params(std::initializer_list<std::pair<const char*, qint64>> l) {
  engine::Params out;
  for (const auto& [name, v] : l) out.append({QString::fromUtf8(name), Value(v)});
  return out;
}

// Every test starts with one connected file holding the same four rows. The directory is declared
// before the connection and so outlives it.
class StatementTest : public ::testing::Test {
 protected:
  void SetUp() override { fresh(); }
  // A new file of four rows, connected.
  void fresh() {
    // The connection lets go of the file before it is removed and made again. On the call from
    // SetUp there is no connection yet, so disconnecting must also work then.
    c.disconnect();
    path = dir.path() + QStringLiteral("/a.cld");
    QFile::remove(path);
    engine::Connection::createFile(path, kKey);
    c.connect(path, kKey);
    c.execute(QStringLiteral("create table [t] ([n] INTEGER, [s] TEXT, [d] TEXT)"));
    // The rows are 1 with "11" up to 4 with "44". Column d is not named in the insert and stays
    // null.
    for (int i = 1; i <= 4; ++i)
      c.execute(QStringLiteral("insert into [t] ([n],[s]) values(:n,:s)"),
                {{QStringLiteral("n"), qint64(i)}, {QStringLiteral("s"), QString::number(i * 11)}});
  }
  // Returns the first column of each row as text. A null is written as the word null, so that it
  // can be told from an empty text.
  QStringList column(const QString& sql, const engine::Params& p = {}) {
    const engine::ResultSet rs = c.select(sql, p);
    QStringList out;
    for (int r = 0; r < rs.rowCount(); ++r)
      out << (rs.at(r, 0).isNull() ? QStringLiteral("null") : rs.at(r, 0).toString());
    return out;
  }
  QTemporaryDir dir;
  QString path;
  engine::Connection c;
};

// The star makes the result columns depend on the table's current schema, so a statement kept from
// before a change would show itself by its columns.
const QString kAll = QStringLiteral("select * from [t] order by [n]");
const QString kInsert = QStringLiteral("insert into [t] ([n],[s],[d]) values(:n,:s,:d)");

TEST_F(StatementTest, ALoopOfOneTextPreparesItOnce) {
  // The fixture has already prepared statements of its own, so only the difference from this point
  // is checked.
  const quint64 before = c.statementsPrepared();
  c.transaction([&] {
    for (int i = 0; i < 50; ++i)
      c.execute(kInsert, {{QStringLiteral("n"), qint64(100 + i)},
                          {QStringLiteral("s"), QStringLiteral("x")},
                          {QStringLiteral("d"), Value()}});
  });
  for (int i = 0; i < 50; ++i)
    EXPECT_EQ(c.scalar(QStringLiteral("select [s] from [t] where [n]=:n"),
                       {{QStringLiteral("n"), qint64(100 + i)}})
                  .toString(),
              QStringLiteral("x"));
  // The insert, the select, and BEGIN and COMMIT once each.
  EXPECT_EQ(c.statementsPrepared() - before, 4u);
  // 4 rows from the fixture and 50 from the loop make 54. This query comes after the counter check
  // because its new text would add a prepare.
  EXPECT_EQ(c.scalar(QStringLiteral("select count(*) from [t]")).toInt(), 54);
}

TEST_F(StatementTest, AKeptStatementFollowsEveryChangeOfTheSchema) {
  struct Case {
    const char* name;
    // Receives the connection under test. A case may leave it alone and make its change through
    // another connection.
    std::function<void(engine::Connection&)> change;
    QStringList columns;
  };
  const Case cases[] = {
      {"a column added",
       [](engine::Connection& k) {
         k.execute(QStringLiteral("alter table [t] add column [e] TEXT"));
       },
       texts({"n", "s", "d", "e"})},
      {"dropped and made again with its columns in another order",
       [](engine::Connection& k) {
         // The new table takes its column order from this select, so after the rename [t] has the
         // same data with d first and n last.
         k.execute(QStringLiteral("create table [u] as select [d],[s],[n] from [t]"));
         k.execute(QStringLiteral("drop table [t]"));
         k.execute(QStringLiteral("alter table [u] rename to [t]"));
       },
       texts({"d", "s", "n"})},
      {"a column added by another connection",
       [this](engine::Connection&) {
         // A second connection to the same file makes the change, so the first one cannot learn of
         // it from the statements it runs itself. The second one is destroyed when the lambda
         // returns.
         engine::Connection other;
         other.connect(path, kKey);
         other.execute(QStringLiteral("alter table [t] add column [f] INTEGER"));
       },
       texts({"n", "s", "d", "f"})},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    fresh();
    // This first use is what gets the statement kept. Without it the select after the change would
    // be a first prepare and would prove nothing.
    EXPECT_EQ(c.select(kAll).columns, texts({"n", "s", "d"}));
    k.change(c);
    const engine::ResultSet rs = c.select(kAll);
    EXPECT_EQ(rs.columns, k.columns);
    ASSERT_EQ(rs.rowCount(), 4);
    // Reading by name from the last row checks that names and values still match after the columns
    // moved: n is 4 and s is "44", wherever they now stand.
    EXPECT_EQ(rs.value(3, QStringLiteral("n")).toLongLong(), 4);
    EXPECT_EQ(rs.value(3, QStringLiteral("s")).toString(), QStringLiteral("44"));
  }
}

TEST_F(StatementTest, ADateColumnMadeAgainTakesItsDatesWhole) {
  // One QDateTime goes through the same insert text twice, so the declared type of the column
  // alone decides what is stored.
  const QDateTime at(QDate(2026, 3, 4), QTime(8, 30));
  const engine::Params p = {{QStringLiteral("n"), qint64(9)},
                            {QStringLiteral("s"), QStringLiteral("x")},
                            {QStringLiteral("d"), at}};
  c.execute(kInsert, p);
  // The first row goes with the old table, so the select at the end finds just the row inserted
  // into the DATE column.
  c.execute(QStringLiteral("drop table [t]"));
  c.execute(QStringLiteral("create table [t] ([n] INTEGER, [s] TEXT, [d] DATE)"));
  c.execute(kInsert, p);
  // A DATE column keeps the date alone; the TEXT column before it kept all.
  EXPECT_EQ(column(QStringLiteral("select [d] from [t]")), texts({"2026-03-04"}));
}

TEST_F(StatementTest, AStatementOfATableDroppedFailsWithTheEngineText) {
  EXPECT_EQ(c.select(kAll).rowCount(), 4);
  c.execute(QStringLiteral("drop table [t]"));
  // The second attempt must fail with the same message as the first: a failure may not leave
  // behind a statement that answers differently.
  for (int i = 0; i < 2; ++i) {
    try {
      c.select(kAll);
      ADD_FAILURE() << "selected from a dropped table";
    } catch (const engine::EngineError& e) {
      EXPECT_TRUE(e.message().contains(QStringLiteral("no such table: t")))
          << e.message().toStdString();
    }
  }
}

TEST_F(StatementTest, ASchemaChangeRolledBackIsTakenBackToo) {
  const engine::Params p = {{QStringLiteral("n"), qint64(9)},
                            {QStringLiteral("s"), QStringLiteral("x")},
                            {QStringLiteral("d"), QDateTime(QDate(2026, 3, 4), QTime(8, 30))}};
  // Throwing from inside the callback is what makes the transaction roll back, and the error must
  // still reach the caller.
  EXPECT_THROW(c.transaction([&] {
    c.execute(QStringLiteral("drop table [t]"));
    c.execute(QStringLiteral("create table [t] ([n] INTEGER, [s] TEXT, [d] DATE, [e] TEXT)"));
    c.execute(kInsert, p);
    // Within the transaction the new schema is already in force, so the select kept for it has
    // four columns. After the rollback the same text must give three again.
    EXPECT_EQ(c.select(kAll).columns.size(), 4);
    throw engine::EngineError(QStringLiteral("stop"));
  }),
               engine::EngineError);
  EXPECT_EQ(c.select(kAll).columns, texts({"n", "s", "d"}));
  // The TEXT column is back, and keeps the time of day.
  c.execute(kInsert, p);
  EXPECT_EQ(column(QStringLiteral("select [d] from [t] where [n]=9")),
            texts({"2026-03-04 08:30:00"}));
}

TEST_F(StatementTest, AReconnectOrAnotherFileNeverMeetsAStatementOfTheOldHandle) {
  const QString other = dir.path() + QStringLiteral("/b.cld");
  engine::Connection::createFile(other, kKey);
  {
    // The inner scope ends this connection before the fixture's own one opens the file.
    engine::Connection k;
    k.connect(other, kKey);
    k.execute(QStringLiteral("create table [t] ([n] INTEGER, [s] TEXT)"));
    k.execute(QStringLiteral("insert into [t] ([n],[s]) values(7,'seven')"));
  }
  const QString sql = QStringLiteral("select [s] from [t] where [n]>=:n order by [n]");
  // Every n is at least 0, so the query returns a whole table: four rows from the first file and
  // one, "seven", from the second. The result thus tells which file answered.
  const engine::Params p = {{QStringLiteral("n"), qint64(0)}};
  EXPECT_EQ(column(sql, p).size(), 4);
  c.reconnect();
  EXPECT_EQ(column(sql, p).size(), 4);
  // Connects to the other file without disconnecting first, so the switch itself has to drop the
  // statements of the old handle.
  c.connect(other, kKey);
  EXPECT_EQ(column(sql, p), texts({"seven"}));
  c.disconnect();
  try {
    c.select(sql, p);
    ADD_FAILURE() << "selected without a connection";
  } catch (const engine::EngineError& e) {
    EXPECT_EQ(e.message(), QStringLiteral("数据库未连接"));
  }
  c.connect(path, kKey);
  EXPECT_EQ(column(sql, p).size(), 4);
}

TEST_F(StatementTest, ATextInUseGivesTheNextUserAStatementOfItsOwn) {
  const QString sql = QStringLiteral("select [n] from [t] where [n]>=:n order by [n]");
  // With the bound 2 this statement has the rows 2, 3 and 4 to give, and it is stepped in stages
  // while others use the same text.
  engine::Statement outer(c, sql);
  outer.bind({{QStringLiteral("n"), qint64(2)}});
  ASSERT_TRUE(outer.next());
  EXPECT_EQ(outer.value(0).toLongLong(), 2);
  // The same text while the first use is still being stepped, twice (the
  // second time from the statement the first inner use gave back).
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(column(sql, {{QStringLiteral("n"), qint64(4)}}), texts({"4"}));
  {
    // Both statements are now open partway through their rows. If they shared one handle, binding
    // 1 here would disturb the outer one, and its next row would not be 3.
    engine::Statement inner(c, sql);
    inner.bind({{QStringLiteral("n"), qint64(1)}});
    ASSERT_TRUE(inner.next());
    EXPECT_EQ(inner.value(0).toLongLong(), 1);
    ASSERT_TRUE(outer.next());
    EXPECT_EQ(outer.value(0).toLongLong(), 3);
  }
  // The inner statement has been given back by now, which must not reset the outer one: it still
  // has 4 to deliver before it ends.
  ASSERT_TRUE(outer.next());
  EXPECT_EQ(outer.value(0).toLongLong(), 4);
  EXPECT_FALSE(outer.next());
}

TEST_F(StatementTest, ABindingNeverOutlivesItsUse) {
  const QString sql = QStringLiteral("select [n] from [t] where [n]=:a or [n]=:b order by [n]");
  EXPECT_EQ(column(sql, {{QStringLiteral("a"), qint64(1)}, {QStringLiteral("b"), qint64(2)}}),
            texts({"1", "2"}));
  // By name, a parameter not given is an error, as on a first use.
  try {
    // Only :a is given, so the call must fail instead of running with the 2 that :b had in the use
    // before.
    c.select(sql, {{QStringLiteral("a"), qint64(3)}});
    ADD_FAILURE() << "ran with :b unbound";
  } catch (const engine::EngineError& e) {
    EXPECT_EQ(e.message(), QStringLiteral("参数 :b 没有值"));
  }
  // By position, one not bound is null: neither 2 from the first use nor
  // 3 from the failed one.
  {
    engine::Statement st(c, sql);
    // Positions count from zero, and the name is found without regard to case: A finds :a.
    ASSERT_EQ(st.parameterIndex(QStringLiteral("A")), 0);
    st.bind(st.parameterIndex(QStringLiteral("b")), qint64(4));
    // Here :a is null, and a comparison with null is not true in SQL, so just the row with 4
    // matches. A value left in :a from an earlier use would add a second row.
    EXPECT_EQ(st.readAll().rowCount(), 1);
    // Run again: the last run's bindings are cleared too.
    EXPECT_EQ(st.readAll().rowCount(), 0);
    // An unknown name gives -1 and does not throw.
    EXPECT_EQ(st.parameterIndex(QStringLiteral("c")), -1);
  }
  engine::Statement st(c, kInsert);
  EXPECT_EQ(st.parameterCount(), 3);
  st.bind(0, qint64(5));
  st.bind(1, QStringLiteral("five"));
  st.bind(2, QStringLiteral("d"));
  st.run();
  // Only the number is bound for the second run, so the text and d of the first run must not be
  // repeated. Both come back as null for row 6.
  st.bind(0, qint64(6));
  st.run();
  EXPECT_EQ(column(QStringLiteral("select [s] from [t] where [n]>=5 order by [n]")),
            texts({"five", "null"}));
  EXPECT_EQ(column(QStringLiteral("select [d] from [t] where [n]>=5 order by [n]")),
            texts({"d", "null"}));
}

TEST_F(StatementTest, ParametersGivenOutOfOrderOrTwiceBindByName) {
  const QString sql = QStringLiteral("select [s] from [t] where [n]=:a or [n]=:b order by [n]");
  // All cases run the same text, so one kept statement meets a new order of names each time. With
  // the name given twice, :a ends as 4 and :b is 2, which selects "22" and "44"; the unknown :x is
  // ignored.
  const struct {
    const char* name;
    engine::Params p;
    QStringList expect;
  } cases[] = {
      {"in order", params({{"a", 1}, {"b", 2}}), texts({"11", "22"})},
      {"reversed", params({{"b", 3}, {"a", 1}}), texts({"11", "33"})},
      {"other case", params({{"B", 4}, {"A", 3}}), texts({"33", "44"})},
      {"twice: the last counts", params({{"a", 1}, {"b", 2}, {"a", 4}}), texts({"22", "44"})},
      {"one more", params({{"a", 1}, {"x", 9}, {"b", 2}}), texts({"11", "22"})},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(column(sql, k.p), k.expect);
  }
}

}  // namespace

TEST_F(StatementTest, ACopiedValueIsWhatBindingItsValueWrites) {
  // SQLite converts a stored value by the declared type of its column, so every test value goes
  // through each of these column types.
  const char* types[] = {"TEXT", "DATE", "DATETIME", "MONEY", "BOOLEAN", "INTEGER", "DOUBLE", ""};
  QString cols;
  for (int k = 0; k < 8; ++k)
    cols += (k ? QStringLiteral(",") : QString()) +
            QStringLiteral("[c%1] %2").arg(k).arg(QString::fromLatin1(types[k]));
  // The three tables have identical columns: src holds the originals, copied is filled by
  // bindCopy, and bound is filled by reading a Value and binding it.
  for (const char* t : {"src", "copied", "bound"})
    c.execute(QStringLiteral("create table [%1] (%2)").arg(QString::fromLatin1(t), cols));
  // Stored as another program might have written them.
  const char* values[] = {
      "null",
      "0",
      "7",
      "-3",
      "2.5",
      "'text'",
      "'京A1 张三'",
      "''",
      "'a'||char(9)||'b'",
      "'a'||char(1)||'b'",
      "'a'||char(127)",
      "char(133)",
      "char(65279)||'x'",
      "char(65535)",
      "x'e4ba'",
      "x'41'",
      "x''",
      "'2026-03-04'",
      "'2026-3-4'",
      "'2026-02-30'",
      "'0000-01-01'",
      "'2026-03-04 08:30:00'",
      "'2026-03-04 00:00:00'",
      "'2026-03-04x'",
      "x'323032362d30332d3034'",
      "'12.345'",
      "'true'",
      "'  5 '",
  };
  // The value is pasted as an SQL literal into all eight columns, so the rows of src do not pass
  // through the binding code that is being compared.
  for (const char* v : values) {
    QString row;
    for (int k = 0; k < 8; ++k)
      row += (k ? QStringLiteral(",") : QString()) + QString::fromLatin1(v);
    c.execute(QStringLiteral("insert into [src] values(%1)").arg(row));
  }
  // Builds two matching lists, [c0],[c1] and so on with :p0,:p1 and so on, so that parameter k
  // belongs to column k in both inserts.
  QString names, marks;
  for (int k = 0; k < 8; ++k) {
    names += (k ? QStringLiteral(",") : QString()) + QStringLiteral("[c%1]").arg(k);
    marks += (k ? QStringLiteral(",") : QString()) + QStringLiteral(":p%1").arg(k);
  }
  {
    // The block ends the use of all three statements before the tables are read back.
    engine::Statement copied(
        c, QStringLiteral("insert into [copied] (%1) values(%2)").arg(names, marks));
    engine::Statement bound(
        c, QStringLiteral("insert into [bound] (%1) values(%2)").arg(names, marks));
    engine::Statement src(c, QStringLiteral("select %1 from [src]").arg(names));
    while (src.next()) {
      for (int k = 0; k < 8; ++k) {
        // Takes column k straight from the row src stands on, so it must come before the next step
        // of src. The line after it makes the reference result by way of a Value.
        copied.bindCopy(k, src, k);
        bound.bind(k, src.value(k));
      }
      // A run clears the bindings, which is why all eight are bound again for every row.
      copied.run();
      bound.run();
    }
  }
  QString shown;
  // Each column becomes its storage class and its literal, such as integer:7 against text:'7', so
  // a value stored with the right look but the wrong type is caught. quote gives the text NULL for
  // a null, which keeps the joined string from becoming null as a whole.
  for (int k = 0; k < 8; ++k)
    shown += (k ? QStringLiteral("||'|'||") : QString()) +
             QStringLiteral("typeof([c%1])||':'||quote([c%1])").arg(k);
  const engine::ResultSet a =
      c.select(QStringLiteral("select %1 from [copied] order by rowid").arg(shown));
  const engine::ResultSet b =
      c.select(QStringLiteral("select %1 from [bound] order by rowid").arg(shown));
  // Both tables must hold one row per test value. Otherwise the row number could not be used to
  // name the value in the trace below.
  ASSERT_EQ(a.rowCount(), int(std::size(values)));
  ASSERT_EQ(b.rowCount(), a.rowCount());
  for (int r = 0; r < a.rowCount(); ++r) {
    SCOPED_TRACE(values[r]);
    EXPECT_EQ(a.at(r, 0).toString().toStdString(), b.at(r, 0).toString().toStdString());
  }
}
