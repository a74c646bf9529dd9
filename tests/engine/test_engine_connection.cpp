// Connection, statements, datasets and compaction on an encrypted file.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "engine/compact.h"
#include "engine/connection.h"
#include "engine/dataset.h"
#include "engine/error.h"
#include "logic/password.h"
#include "logic/schema.h"
#include "logic/settings.h"

namespace {

// The fixture writes the file with this key, so a test that means to open that file must pass the
// same one.
const QString kKey = QStringLiteral("qz47mb39xkdp");

// A file that cannot be opened reads as an empty array, just as an empty file does. A caller that
// compares bytes therefore needs a file known to exist.
QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// GoogleTest builds a new fixture object for each test, so the tests share no file and may run in
// any order. The directory is a member and the connections are locals of the test bodies, so a
// connection is gone before the directory is removed.
class ConnectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path = dir.path() + QStringLiteral("/car.cld");
    logic::writeFreshDataFile(path, kKey, QStringLiteral("9735"));
  }
  QTemporaryDir dir;
  QString path;
};

TEST_F(ConnectionTest, FreshFileIsEncryptedAndHoldsTheInitialData) {
  // An unencrypted SQLite file begins with this text, so its absence shows that the header is
  // encrypted too.
  EXPECT_FALSE(readAll(path).startsWith("SQLite format 3"));
  engine::Connection c;
  c.connect(path, kKey);
  // SQLite creates sqlite_sequence by itself once a table uses AUTOINCREMENT. It is no table of
  // the schema and would add one to the count.
  const auto tables = c.select(QStringLiteral(
      "select name from sqlite_master where type='table' and name<>'sqlite_sequence'"));
  // Version 4 added 保养记录.
  EXPECT_EQ(tables.rowCount(), 35);
  // The 31 functions of the first version, 数据导入 and 预警完成.
  EXPECT_EQ(c.scalar(QStringLiteral("select count(*) from [操作权限集合表]")).toInt(), 33);
  EXPECT_EQ(c.scalar(QStringLiteral("select count(*) from [预警提醒]")).toInt(), 1);
  EXPECT_EQ(c.scalar(QStringLiteral("select count(*) from [用户信息]")).toInt(), 1);
  const QString stored =
      c.scalar(QStringLiteral("select [操作密码] from [操作人员] where [操作人员]='超级用户'"))
          .toString();
  // The stored value must be a hash and not the typed text. The trailing blank in the last check
  // shows that verification takes the password as typed, without trimming.
  EXPECT_TRUE(logic::isHashedPassword(stored));
  EXPECT_TRUE(logic::verifyPassword(stored, QStringLiteral("9735")));
  EXPECT_FALSE(logic::verifyPassword(stored, QStringLiteral("9735 ")));
}

TEST_F(ConnectionTest, BadFilesFailWithTheEngineTextAndStayUntouched) {
  const QString text = dir.path() + QStringLiteral("/text.cld");
  {
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("this is not a database, only some text of a few bytes");
  }
  // Both files are read before the attempts and compared byte by byte after them, so a connect
  // that writes something before it fails is caught.
  const QByteArray before = readAll(path);
  const QByteArray textBefore = readAll(text);
  const QString missing = dir.path() + QStringLiteral("/none.cld");
  // A wrong key and a file that is no database are reported with the same text. A missing file
  // must be refused and not created, which SQLite's plain open would do.
  const struct {
    QString file, key, expect;
  } cases[] = {
      {path, QStringLiteral("wrong"), QStringLiteral("not a database")},
      {text, kKey, QStringLiteral("not a database")},
      {missing, kKey, QStringLiteral("不存在")},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.file.toStdString());
    engine::Connection c;
    try {
      c.connect(k.file, k.key);
      // ADD_FAILURE records the failure without throwing, so the catch below does not take it for
      // the expected error.
      ADD_FAILURE() << "connected";
    } catch (const engine::EngineError& e) {
      EXPECT_TRUE(e.message().contains(k.expect)) << e.message().toStdString();
      EXPECT_FALSE(e.message().contains(k.key)) << "the key must never be shown";
    }
    // A failed connect must leave the object unconnected, not half open on the bad file.
    EXPECT_FALSE(c.isConnected());
  }
  EXPECT_EQ(readAll(path), before);
  EXPECT_EQ(readAll(text), textBefore);
  EXPECT_FALSE(QFile::exists(missing));
}

TEST_F(ConnectionTest, ParametersOfEveryTypeRoundTrip) {
  engine::Connection c;
  c.connect(path, kKey);
  const QDateTime when(QDate(2026, 12, 15), QTime(23, 59, 59));
  // Parameter names carry a colon in the SQL and none in the list. The plate 京A'1% holds a quote,
  // so it arrives intact only when bound as a value; pasted into the text, the quote would end the
  // literal. An empty Value binds null, which the check of 预计回车 relies on.
  c.execute(QStringLiteral("insert into [出车登记] ([车牌号码],[派车单号],[出车时间],[出车里程],"
                           "[预计回车],[出车备注]) values(:cphm,:pcdh,:ccsj,:cclc,:yjhc,:ccbz)"),
            {{QStringLiteral("cphm"), QStringLiteral("京A'1%")},
             {QStringLiteral("pcdh"), QStringLiteral("P-1")},
             {QStringLiteral("ccsj"), when},
             {QStringLiteral("cclc"), qint64(123456)},
             {QStringLiteral("yjhc"), engine::Value()},
             {QStringLiteral("ccbz"), QStringLiteral("备注")}});
  c.execute(QStringLiteral("insert into [燃料费用] ([日期],[车牌号码],[金额],[用油量]) "
                           "values(:rq,:cphm,:je,:yyl)"),
            {{QStringLiteral("rq"), QDate(2026, 12, 1)},
             {QStringLiteral("cphm"), QStringLiteral("京A'1%")},
             {QStringLiteral("je"), 12.5},
             {QStringLiteral("yyl"), 40.25}});
  c.execute(QStringLiteral("update [预警提醒] set [每日提醒]=:mrtx"),
            {{QStringLiteral("mrtx"), false}});

  // Reading needs no setTable(). The parameter is set before open(), which runs the statement.
  engine::Dataset ds(c, QStringLiteral("q"),
                     QStringLiteral("select * from [出车登记] where [车牌号码]=:cphm"));
  ds.setParam(QStringLiteral("cphm"), QStringLiteral("京A'1%"));
  ds.open();
  ASSERT_EQ(ds.recordCount(), 1);
  EXPECT_EQ(ds.field(QStringLiteral("出车时间")).toDateTime().toString(engine::kDateTimeFormat),
            when.toString(engine::kDateTimeFormat));
  EXPECT_EQ(ds.field(QStringLiteral("出车里程")).toLongLong(), 123456);
  EXPECT_TRUE(ds.field(QStringLiteral("预计回车")).isNull());
  EXPECT_EQ(ds.fieldText(QStringLiteral("出车时间")), QStringLiteral("2026-12-15 23:59:59"));

  engine::Dataset fuel(c, QStringLiteral("f"), QStringLiteral("select * from [燃料费用]"));
  fuel.open();
  EXPECT_EQ(fuel.field(QStringLiteral("日期")).toDate(), QDate(2026, 12, 1));
  EXPECT_DOUBLE_EQ(fuel.field(QStringLiteral("金额")).toDouble(), 12.5);
  EXPECT_EQ(fuel.fieldText(QStringLiteral("金额")), QStringLiteral("12.50"));
  EXPECT_DOUBLE_EQ(fuel.field(QStringLiteral("用油量")).toDouble(), 40.25);
  EXPECT_EQ(c.scalar(QStringLiteral("select [每日提醒] from [预警提醒]")).toInt(), 0);

  // A misspelt parameter fails instead of binding null silently.
  EXPECT_THROW(c.execute(QStringLiteral("update [预警提醒] set [提前提醒]=:tqtx"),
                         {{QStringLiteral("tqxt"), qint64(1)}}),
               engine::EngineError);
}

TEST_F(ConnectionTest, TransactionIsAllOrNothing) {
  engine::Connection c;
  c.connect(path, kKey);
  // The first insert is valid; the second names a table that does not exist. The error must pass
  // through transaction() to the caller, and the rollback must take the first row with it, so the
  // count is 0.
  EXPECT_THROW(c.transaction([&] {
    c.execute(QStringLiteral("insert into [车辆品牌] ([车辆品牌]) values('x')"));
    c.execute(QStringLiteral("insert into [no such table] values(1)"));
  }),
               engine::EngineError);
  EXPECT_EQ(c.scalar(QStringLiteral("select count(*) from [车辆品牌]")).toInt(), 0);
  EXPECT_FALSE(c.inTransaction());
}

TEST_F(ConnectionTest, BatchEditsStayPendingUntilWrittenAndDisconnectClosesDatasets) {
  engine::Connection c;
  c.connect(path, kKey);
  // Both rows start with the permission 0, so the sum further down shows whether an edit has
  // reached the file.
  for (const char* f : {"车辆档案", "驾驶人员"})
    c.execute(QStringLiteral("insert into [工作人员操作权限] values('张三','基础档案',:f,0)"),
              {{QStringLiteral("f"), QString::fromUtf8(f)}});
  engine::Dataset q(c, QStringLiteral("czqx"),
                    QStringLiteral("select [操作人员],[系统功能名称],[操作权限] from "
                                   "[工作人员操作权限] where [操作人员]=:czry"));
  q.setTable(QStringLiteral("工作人员操作权限"));
  // In batch mode post() changes the rows in memory and leaves the file alone until updateBatch().
  q.setBatchMode(true);
  q.setParam(QStringLiteral("czry"), QStringLiteral("张三"));
  q.open();
  // Record numbers start at 0, so 1 is the second row, 驾驶人员. setField() starts the edit by itself;
  // no edit() call is needed.
  q.setRecNo(1);
  q.setField(QStringLiteral("操作权限"), true);
  q.post();
  EXPECT_TRUE(q.field(QStringLiteral("操作权限")).toBool());
  // The dataset already shows the new value, while a statement on the same connection still reads
  // the old one from the file.
  EXPECT_EQ(c.scalar(QStringLiteral("select sum([操作权限]) from [工作人员操作权限]")).toInt(), 0);
  q.updateBatch();
  EXPECT_FALSE(q.hasPendingChanges());
  EXPECT_EQ(c.scalar(QStringLiteral("select [系统功能名称] from [工作人员操作权限] where "
                                    "[操作权限]=1"))
                .toString(),
            QStringLiteral("驾驶人员"));
  // The dataset object outlives the session, so disconnect() has to close it; the object itself
  // remains and can be asked for its state.
  c.disconnect();
  EXPECT_FALSE(q.isOpen());
}

TEST_F(ConnectionTest, AppendAndEditThroughTheDataset) {
  engine::Connection c;
  c.connect(path, kKey);
  engine::Dataset ds(c, QStringLiteral("clpp"), QStringLiteral("select * from [车辆品牌]"));
  // Naming the table and its key column is what lets post() write. Field numbers start at 0, and
  // field 1 is 车辆品牌, as the check by name after the second post shows.
  ds.setTable(QStringLiteral("车辆品牌"), QStringLiteral("编号"));
  ds.open();
  ds.append();
  ds.setField(1, QStringLiteral("东风"));
  ds.post();
  ds.append();
  ds.setField(1, QStringLiteral("解放"));
  ds.post();
  EXPECT_EQ(ds.field(QStringLiteral("车辆品牌")).toString(), QStringLiteral("解放"));
  // The cursor stands on the row appended last. first() moves it back before the edit, so 东风 must
  // become 东风日产 and 解放 must stay.
  ds.first();
  ds.edit();
  ds.setField(1, QStringLiteral("东风日产"));
  ds.post();
  EXPECT_EQ(c.scalar(QStringLiteral("select group_concat([车辆品牌]) from [车辆品牌]")).toString(),
            QStringLiteral("东风日产,解放"));
}

TEST_F(ConnectionTest, CompactedCopyOpensWithTheSameKeyAndRows) {
  {
    // The inner block ends the connection before the file is compacted. The table starts empty, so
    // the keys run from 1 to 200 and the delete leaves the ten rows counted in the copy.
    engine::Connection c;
    c.connect(path, kKey);
    for (int i = 0; i < 200; ++i)
      c.execute(QStringLiteral("insert into [车辆品牌] ([车辆品牌]) values(:n)"),
                {{QStringLiteral("n"), QStringLiteral("品牌%1").arg(i)}});
    c.execute(QStringLiteral("delete from [车辆品牌] where [编号] > 10"));
  }
  const QString copy = dir.path() + QStringLiteral("/car1.cld");
  engine::compactInto(path, copy, kKey);
  EXPECT_FALSE(readAll(copy).startsWith("SQLite format 3"));
  engine::Connection c;
  c.connect(copy, kKey);
  EXPECT_EQ(c.scalar(QStringLiteral("select count(*) from [车辆品牌]")).toInt(), 10);
  // SQLite keeps user_version in the file header, not in a table, so a copy of the rows alone
  // would lose it.
  EXPECT_EQ(c.scalar(QStringLiteral("PRAGMA user_version")).toInt(), logic::kSchemaVersion);
  // The 31 functions of the first version, 数据导入 and 预警完成.
  EXPECT_EQ(c.scalar(QStringLiteral("select count(*) from [操作权限集合表]")).toInt(), 33);
  // An existing target is refused, never overwritten.
  EXPECT_THROW(engine::compactInto(path, copy, kKey), engine::EngineError);
}

}  // namespace

namespace {

TEST(Transaction, AFailedCommitRollsBackAndLeavesNoTransactionOpen) {
  QTemporaryDir dir;
  const QString path = dir.path() + QStringLiteral("/t.cld");
  engine::Connection::createFile(path, QStringLiteral("k"));
  engine::Connection c;
  c.connect(path, QStringLiteral("k"));
  c.execute(QStringLiteral("PRAGMA foreign_keys = ON"));
  c.execute(QStringLiteral("create table p (id INTEGER PRIMARY KEY)"));
  c.execute(QStringLiteral(
      "create table ch (pid INTEGER REFERENCES p(id) DEFERRABLE INITIALLY DEFERRED)"));
  // The deferred constraint fails only at COMMIT.
  EXPECT_THROW(c.transaction([&] { c.execute(QStringLiteral("insert into ch values(5)")); }),
               engine::EngineError);
  // The value 5 has no parent in p, yet the insert succeeds. When COMMIT then fails on the
  // deferred constraint, SQLite keeps the transaction open, so the row disappears only through an
  // explicit rollback.
  EXPECT_EQ(c.scalar(QStringLiteral("select count(*) from ch")).toInt(), 0);
  // Later work is its own transaction and stays.
  c.transaction([&] { c.execute(QStringLiteral("insert into p values(1)")); });
  // Reconnecting proves that the row is in the file. Had the failed transaction stayed open, the
  // row would be lost with the connection.
  c.disconnect();
  c.connect(path, QStringLiteral("k"));
  EXPECT_EQ(c.scalar(QStringLiteral("select count(*) from p")).toInt(), 1);
}

// The engine's texts of a locked, full, read-only, failing or damaged file
// reach the user in Chinese with the engine's text below; others as they
// are. Each text is raised by the engine itself, through a trigger.
TEST(EngineErrors, KnownTextsAreExplainedInChinese) {
  // The whole text has to match: the last case begins like the first and still comes back
  // unchanged, as does the constraint error.
  const struct {
    const char* engine;
    const char* shown;  // empty: the engine's text alone
  } cases[] = {
      {"database is locked", "数据文件正被其他程序使用，操作没有完成，没有保存任何内容。"},
      {"database or disk is full", "磁盘已满，数据不能写入数据文件，没有保存任何内容。"},
      {"attempt to write a readonly database", "数据文件是只读的，不能写入，没有保存任何内容。"},
      {"disk I/O error", "读写数据文件时磁盘出错，没有保存任何内容。"},
      {"database disk image is malformed", "数据文件已损坏，没有保存任何内容。"},
      {"UNIQUE constraint failed: t.x", ""},
      {"database is locked, or so", ""},
  };
  QTemporaryDir dir;
  const QString path = dir.path() + QStringLiteral("/t.cld");
  engine::Connection::createFile(path, QStringLiteral("k"));
  engine::Connection c;
  c.connect(path, QStringLiteral("k"));
  c.execute(QStringLiteral("create table t (x TEXT)"));
  for (const auto& k : cases) {
    SCOPED_TRACE(k.engine);
    const QString engineText = QString::fromUtf8(k.engine);
    const QString expected =
        *k.shown ? QString::fromUtf8(k.shown) + QLatin1Char('\n') + engineText : engineText;
    EXPECT_EQ(engine::explainedEngineText(engineText), expected);
    // raise() takes a literal only: the test's own text, without quotes.
    c.execute(QStringLiteral("drop trigger if exists fail"));
    // A trigger's text is fixed when it is created, so each round makes a new one. An ordinary
    // insert then fails with the text of the case.
    c.execute(QStringLiteral("create trigger fail before insert on t begin select raise(abort, "
                             "'%1'); end")
                  .arg(engineText));
    try {
      c.transaction([&] { c.execute(QStringLiteral("insert into t values ('a')")); });
      ADD_FAILURE() << "no error";
    } catch (const engine::EngineError& e) {
      // message() is what the user sees, and engineText() stays the raw text even when an
      // explanation was put before it.
      EXPECT_EQ(e.message(), expected);
      EXPECT_EQ(e.engineText(), engineText);
    }
  }
  EXPECT_EQ(c.scalar(QStringLiteral("select count(*) from t")).toInt(), 0);
}

// The first read of a file that another connection holds locked waits for
// the busy timeout instead of failing at once.
TEST(EngineErrors, FirstReadOfALockedFileWaitsForTheBusyTimeout) {
  QTemporaryDir dir;
  const QString path = dir.path() + QStringLiteral("/t.cld");
  engine::Connection::createFile(path, QStringLiteral("k"));
  engine::Connection other;
  other.connect(path, QStringLiteral("k"));
  other.execute(QStringLiteral("create table t (x TEXT)"));
  // BEGIN EXCLUSIVE takes the lock at once and shuts out readers too, so the connect below runs
  // into it.
  other.execute(QStringLiteral("BEGIN EXCLUSIVE"));
  other.execute(QStringLiteral("insert into t values ('a')"));
  engine::Connection c;
  // The timeout is set before connecting because the wait under test happens inside connect().
  c.setBusyTimeout(300);
  QElapsedTimer waited;
  waited.start();
  EXPECT_THROW(c.connect(path, QStringLiteral("k")), engine::EngineError);
  // A lower bound only: the wait happened; no speed is asserted.
  EXPECT_GE(waited.elapsed(), 250);
  // With the lock gone the same object connects, so the failed attempt has left nothing behind
  // that blocks a second one.
  other.execute(QStringLiteral("ROLLBACK"));
  c.connect(path, QStringLiteral("k"));
  EXPECT_TRUE(c.isConnected());
}

}  // namespace
