// Schema upgrades of data files written by earlier versions: the file of
// version 1 is made from that version's own statements, filled, upgraded
// and read back; failures and kills at each point of the upgrade leave it
// as it was.
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <functional>

#include "engine/connection.h"
#include "engine/error.h"
#include "engine/snapshot.h"
#include "logic/datafile.h"
#include "logic/password.h"
#include "logic/reminders.h"
#include "logic/schema.h"
#include "logic/settings.h"
#include "logic/upgrade.h"
#include "support/files.h"
#include "support/version1.h"

// Stands outside the unnamed namespace because GoogleTest finds PrintTo by argument-dependent
// lookup, which searches the namespace of QString.
inline void PrintTo(const QString& s, std::ostream* os) {
  *os << '"' << s.toStdString() << '"';
}

namespace {

using engine::Connection;
using testsupport::bytesOf;
using testsupport::dropFileOverrides;
using testsupport::filesIn;
using testsupport::inChild;

QString q(const char* s) {
  return QString::fromUtf8(s);
}

// The schema as the file holds it: each table's columns with their types,
// keys, NOT NULL and defaults, and the index statements.
QStringList schemaOf(Connection& c) {
  QStringList out;
  // SQLite stores no statement for the indexes it makes itself for keys and unique constraints, so
  // the condition on [sql] leaves them out. The ordering makes two files comparable as lists.
  const auto rs = c.select(
      QStringLiteral("select [type], [name], [sql] from sqlite_master where [sql] is not null "
                     "order by [type], [name]"));
  for (int r = 0; r < rs.rowCount(); ++r) {
    const QString type = rs.at(r, 0).toString();
    const QString name = rs.at(r, 1).toString();
    if (type != QLatin1String("table")) {
      // An index is compared by its statement, with case and spacing evened out.
      out << rs.at(r, 2).toString().simplified().toLower();
      continue;
    }
    // ALTER TABLE edits the stored text of a table, so an upgraded table and a fresh one can
    // differ in wording while having the same columns. The comparison therefore uses the columns
    // as SQLite reports them.
    const auto info = c.select(QStringLiteral("PRAGMA table_info([%1])").arg(name));
    for (int i = 0; i < info.rowCount(); ++i)
      out << QStringLiteral("%1.%2 %3 notnull=%4 default=%5 pk=%6")
                 .arg(name, info.value(i, QStringLiteral("name")).toString(),
                      info.value(i, QStringLiteral("type")).toString(),
                      info.value(i, QStringLiteral("notnull")).toString(),
                      info.value(i, QStringLiteral("dflt_value")).toString(),
                      info.value(i, QStringLiteral("pk")).toString());
  }
  return out;
}

qint64 versionOf(Connection& c) {
  // SQLite keeps this number in the file header and gives it no meaning of its own. The program
  // uses it as the schema version, and reading it doesn't depend on any table.
  return c.scalar(QStringLiteral("PRAGMA user_version")).toLongLong();
}

// Each test starts from a version 1 file with rows in its tables, and from two records of it: the
// rows as read through the engine and the raw bytes on disk. The rows show whether an upgrade kept
// the data; the bytes show whether a refused or failed one touched the file at all.
class Upgrade : public ::testing::Test {
 protected:
  // Runs once for the suite. The two tests below that don't use this fixture make the same call
  // themselves.
  static void SetUpTestSuite() { logic::setHashCost(logic::HashCost::Minimum); }
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    testsupport::writeVersion1File(dataFile(), key());
    Connection c;
    c.connect(dataFile(), key());
    testsupport::fillEveryTable(c);
    rowsBefore = testsupport::everyRow(c);
    c.disconnect();
    // Read only after the disconnect, so that no open connection still has a hand in the file when
    // its bytes are recorded.
    bytesBefore = bytesOf(dataFile());
  }
  // A test's hook captures that test's local variables by reference, so it must be gone before
  // another upgrade runs in this process.
  void TearDown() override { logic::setUpgradeHook({}); }
  // A subfolder of its own lets the tests list exactly what an upgrade leaves beside the file, and
  // take away the folder's write permission without touching the temporary directory itself.
  QString folder() const { return dir.path() + QStringLiteral("/data"); }
  QString dataFile() const { return folder() + QStringLiteral("/car.cld"); }
  static QString key() { return logic::Settings::defaultDatabaseKey(); }
  // What a fresh file of the program's version holds.
  static QStringList freshSchema() {
    // Declared before the connection and so destroyed after it: the file is closed by the time the
    // directory is removed.
    QTemporaryDir d;
    const QString p = d.path() + QStringLiteral("/fresh.cld");
    logic::writeFreshDataFile(p, key(), QStringLiteral("9735"));
    Connection c;
    c.connect(p, key());
    return schemaOf(c);
  }
  // The file is as before the upgrade, and nothing is left beside it.
  void expectUnchanged() {
    // The caller must have closed its connection first. An exact listing also rules out a leftover
    // journal or a copy, whether whole or partial.
    EXPECT_EQ(bytesOf(dataFile()), bytesBefore);
    EXPECT_EQ(filesIn(folder()), QStringList{QStringLiteral("car.cld")});
  }

  QTemporaryDir dir;
  // Keyed by table name; each row is the list of its column values as text.
  QMap<QString, QList<QStringList>> rowsBefore;
  QByteArray bytesBefore;
};

// The declarations of version 1 are still what version 1 wrote: a change
// to an existing table, index or function without an upgrade step shows
// here.
TEST_F(Upgrade, DeclarationsOfVersion1AreTheStatementsThatVersion1Ran) {
  // The lists are compared element by element, so the order of the statements counts as well as
  // their text.
  EXPECT_EQ(logic::createStatements(1), testsupport::version1Statements());
  Connection c;
  c.connect(dataFile(), key());
  const auto cat =
      c.select(q("select [系统功能类别],[系统功能名称] from [操作权限集合表] "
                 "where rowid <= 31 order by rowid"));
  const auto declared = logic::permissionCatalogueAt(1);
  // The count ties the bound of 31 in the query to the declarations: a function wrongly declared
  // as part of version 1 fails here, before rows and declarations are compared pairwise.
  ASSERT_EQ(cat.rowCount(), int(declared.size()));
  for (int r = 0; r < cat.rowCount(); ++r) {
    EXPECT_EQ(cat.at(r, 0).toString(), declared[size_t(r)].category);
    EXPECT_EQ(cat.at(r, 1).toString(), declared[size_t(r)].function);
  }
}

TEST_F(Upgrade, FileOfVersion1BecomesTodaysFileWithEveryRowKeptAndACopyBesideIt) {
  Connection c;
  c.connect(dataFile(), key());
  const logic::UpgradeReport r = logic::upgradeDataFile(c, dataFile(), key());
  ASSERT_TRUE(r.check.ok()) << r.check.detail.toStdString();
  EXPECT_TRUE(r.upgraded());
  EXPECT_EQ(r.from, 1);
  EXPECT_EQ(r.to, logic::kSchemaVersion);
  EXPECT_EQ(versionOf(c), logic::kSchemaVersion);
  // Column order counts here, because table_info lists columns by position. A column that an
  // upgrade appends must also stand last in the declarations, or upgraded and fresh files would
  // differ.
  EXPECT_EQ(schemaOf(c), freshSchema());
  EXPECT_EQ(logic::checkOpenDataFile(c).problem, logic::DataFileProblem::None);

  // Every old row reads back unchanged; what the steps add comes after.
  const auto after = testsupport::everyRow(c);
  // New columns stand at the end of a row and new rows after the old ones, so only the old part is
  // compared. If a row of three values has grown to five, its first three must be the old ones.
  for (auto it = rowsBefore.cbegin(); it != rowsBefore.cend(); ++it) {
    const auto& now = after.value(it.key());
    ASSERT_GE(now.size(), it.value().size()) << it.key().toStdString();
    for (qsizetype i = 0; i < it.value().size(); ++i)
      EXPECT_EQ(now[i].mid(0, it.value()[i].size()), it.value()[i]) << it.key().toStdString();
  }
  // An ordinary operator's permission grid: the rows held, and each new
  // function switched off.
  const auto grid = c.select(q("select [系统功能名称],[操作权限] from [工作人员操作权限] "
                               "where [操作人员]=:czry order by rowid"),
                             {{QStringLiteral("czry"), q("张三")}});
  const auto catalogue = logic::permissionCatalogue();
  ASSERT_EQ(grid.rowCount(), int(catalogue.size()));
  // The file was filled with every other permission switched on, starting with the first. A
  // function from a later version must read false even at an even index, which is why its version
  // is checked along with the index. Row i can be matched with catalogue entry i because both
  // follow the order of declaration.
  for (int i = 0; i < grid.rowCount(); ++i) {
    EXPECT_EQ(grid.at(i, 0).toString(), catalogue[size_t(i)].function);
    const bool old = catalogue[size_t(i)].since == 1;
    EXPECT_EQ(grid.at(i, 1).toBool(), old && i % 2 == 0) << i;
  }
  // 超级用户 has no rows in this table, and the upgrade must not give it any when it adds a new
  // function for the operators.
  EXPECT_EQ(c.scalar(q("select count(*) from [工作人员操作权限] where [操作人员]=:su"),
                     {{QStringLiteral("su"), q("超级用户")}})
                .toLongLong(),
            0);
  // The dispatch register's order comes from an index now.
  EXPECT_TRUE(c.select(q("select [name] from sqlite_master where [name]=:n"),
                       {{QStringLiteral("n"), q("ix_出车登记_date")}})
                  .rowCount() == 1);

  // The copy is the file as it was, of version 1.
  EXPECT_EQ(r.copy, dataFile() + QStringLiteral(".v1"));
  // The name of the copy is that of the data file plus ".v" and the version it was upgraded from.
  EXPECT_EQ(filesIn(folder()),
            (QStringList{QStringLiteral("car.cld"), QStringLiteral("car.cld.v1")}));
  // The copy opens with the same key as the original and passes the same check, so it can serve as
  // a data file in its own right.
  Connection copy;
  copy.connect(r.copy, key());
  EXPECT_EQ(versionOf(copy), 1);
  EXPECT_EQ(testsupport::everyRow(copy), rowsBefore);
  EXPECT_EQ(logic::checkOpenDataFile(copy).problem, logic::DataFileProblem::None);

  // The notice opens with both versions, names what the steps did and closes with the path of the
  // copy.
  const QString notice = logic::upgradeNotice(r);
  EXPECT_TRUE(notice.startsWith(q("数据文件已由版本1升级到版本%1：").arg(logic::kSchemaVersion)))
      << notice.toStdString();
  EXPECT_TRUE(notice.contains(q("为数据表“出车登记”的字段“出车时间”建立索引")));
  EXPECT_TRUE(
      notice.contains(q("新增系统功能“数据导入”（系统维护），除超级用户外的操作人员暂不允许操作")));
  EXPECT_TRUE(notice.endsWith(r.copy));

  // Upgraded once: the next start leaves it alone.
  const logic::UpgradeReport again = logic::upgradeDataFile(c, dataFile(), key());
  // A file that is already current gives a third outcome, neither an upgrade nor a failure: the
  // check is ok, upgraded() is false and no second copy is made.
  EXPECT_TRUE(again.check.ok());
  EXPECT_FALSE(again.upgraded());
  EXPECT_EQ(filesIn(folder()).size(), 2);
}

// A file of version 2 gets the catalogue row of "数据导入" and, for every
// operator but 超级用户, that function switched off; every permission held
// stays as it was.
TEST(UpgradeFrom2, TheImportFunctionComesSwitchedOffForEveryOtherOperator) {
  logic::setHashCost(logic::HashCost::Minimum);
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("car.cld"));
  const QString key = logic::Settings::defaultDatabaseKey();
  // The last argument asks for a file of version 2 in place of the current one; the assertion on
  // the version below confirms it.
  logic::writeFreshDataFile(file, key, QStringLiteral("9735"), 2);
  Connection c;
  c.connect(file, key);
  ASSERT_EQ(versionOf(c), 2);
  const auto v2 = logic::permissionCatalogueAt(2);
  for (const char* op : {"张三", "李四"}) {
    c.execute(q("insert into [操作人员] ([操作人员],[操作密码]) values(:czry,'')"),
              {{QStringLiteral("czry"), q(op)}});
    // Switches on entries 0, 3, 6 and so on. With on and off mixed, an upgrade that reset the old
    // permissions to either value would be noticed.
    for (size_t i = 0; i < v2.size(); ++i)
      c.execute(q("insert into [工作人员操作权限] ([操作人员],[系统功能类别],[系统功能名称],"
                  "[操作权限]) values(:czry,:lb,:mc,:qx)"),
                {{QStringLiteral("czry"), q(op)},
                 {QStringLiteral("lb"), v2[i].category},
                 {QStringLiteral("mc"), v2[i].function},
                 {QStringLiteral("qx"), i % 3 == 0}});
  }
  const logic::UpgradeReport r = logic::upgradeDataFile(c, file, key);
  ASSERT_TRUE(r.check.ok()) << r.check.detail.toStdString();
  EXPECT_EQ(r.from, 2);
  EXPECT_EQ(versionOf(c), logic::kSchemaVersion);
  // Later versions may add functions of their own after it.
  const int added = int(logic::permissionCatalogueAt(logic::kSchemaVersion).size() - v2.size());
  EXPECT_EQ(c.scalar(q("select count(*) from [操作权限集合表] where [系统功能名称]=:mc and "
                       "[系统功能类别]=:lb"),
                     {{QStringLiteral("mc"), q("数据导入")}, {QStringLiteral("lb"), q("系统维护")}})
                .toLongLong(),
            1);
  for (const char* op : {"张三", "李四"}) {
    const auto grid = c.select(q("select [系统功能名称],[操作权限] from [工作人员操作权限] "
                                 "where [操作人员]=:czry order by rowid"),
                               {{QStringLiteral("czry"), q(op)}});
    ASSERT_EQ(grid.rowCount(), int(v2.size()) + added) << op;
    for (int i = 0; i < int(v2.size()); ++i)
      EXPECT_EQ(grid.at(i, 1).toBool(), i % 3 == 0) << op << " " << i;
    // The old rows take indexes 0 to v2.size() - 1, so the first row after them belongs to the
    // first function added, the one of version 3.
    EXPECT_EQ(grid.at(int(v2.size()), 0).toString(), q("数据导入"));
    for (int i = int(v2.size()); i < grid.rowCount(); ++i)
      EXPECT_FALSE(grid.at(i, 1).toBool()) << op << " " << i;
  }
  EXPECT_EQ(c.scalar(q("select count(*) from [工作人员操作权限] where [操作人员]=:su"),
                     {{QStringLiteral("su"), q("超级用户")}})
                .toLongLong(),
            0);
  EXPECT_EQ(r.copy, file + QStringLiteral(".v2"));
}

TEST_F(Upgrade, ACopyOfAnEarlierUpgradeIsNeverOverwritten) {
  const QString earlier = dataFile() + QStringLiteral(".v1");
  // What lies under that name isn't even a database; the name being taken is enough to make the
  // upgrade choose another.
  QFile f(earlier);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("kept by the user");
  f.close();
  Connection c;
  c.connect(dataFile(), key());
  const logic::UpgradeReport r = logic::upgradeDataFile(c, dataFile(), key());
  ASSERT_TRUE(r.check.ok());
  // The first free name is formed with a number: car.cld.v1 is taken, so the copy becomes
  // car.cld.v1-2.
  EXPECT_EQ(r.copy, dataFile() + QStringLiteral(".v1-2"));
  EXPECT_EQ(bytesOf(earlier), QByteArray("kept by the user"));
}

// Each point of the upgrade; a failure there rolls everything back.
class UpgradePoints : public Upgrade, public ::testing::WithParamInterface<const char*> {};

TEST_P(UpgradePoints, AFailureLeavesTheFileAsItWas) {
  const QString point = QString::fromUtf8(GetParam());
  // Tells a point that the upgrade never announced from a failure that it met but didn't report.
  bool reached = false;
  // The upgrade calls the hook with the name of each point it gets to. Throwing from there sends
  // an engine error through the upgrade as if the work at that point had failed. At "commit" this
  // must still undo everything, so that point has to come before the changes are final.
  logic::setUpgradeHook([&](const QString& at) {
    if (at != point) return;
    reached = true;
    throw engine::EngineError(QStringLiteral("injected failure"));
  });
  Connection c;
  c.connect(dataFile(), key());
  const logic::UpgradeReport r = logic::upgradeDataFile(c, dataFile(), key());
  EXPECT_TRUE(reached);
  EXPECT_FALSE(r.check.ok());
  EXPECT_FALSE(r.upgraded());
  EXPECT_TRUE(r.check.detail.startsWith(
      q("数据文件不能从版本1升级到版本%1，未作任何改动：").arg(logic::kSchemaVersion)))
      << r.check.detail.toStdString();
  EXPECT_TRUE(r.check.detail.contains(QStringLiteral("injected failure")));
  // Read through the same connection that failed, so the rollback must also leave it usable, with
  // no transaction half done.
  EXPECT_EQ(versionOf(c), 1);
  EXPECT_EQ(testsupport::everyRow(c), rowsBefore);
  // The bytes and the folder listing are compared only once the connection is closed. The listing
  // must show car.cld alone, so a copy already made by the time of the failure has to be removed
  // again.
  c.disconnect();
  expectUnchanged();
}

TEST_P(UpgradePoints, AKillLeavesTheOldFileWhichUpgradesOnTheNextStart) {
  const QString point = QString::fromUtf8(GetParam());
  // The upgrade runs in a child process because SIGKILL can't be caught: no destructor and no
  // error handling gets to run. The hook is set in the child's memory only, so the later upgrade
  // in this process runs without it.
  const int status = inChild([&] {
    logic::setUpgradeHook([&](const QString& at) {
      if (at == point) ::kill(::getpid(), SIGKILL);
    });
    Connection c;
    c.connect(dataFile(), key());
    logic::upgradeDataFile(c, dataFile(), key());
    return 0;
  });
  // A child ended by a signal is reported as the negated signal number. A status of 0 would mean
  // that the upgrade ran to its end without coming to the point.
  ASSERT_EQ(status, -SIGKILL);
  // The engine rolls back what the killed upgrade had begun.
  Connection c;
  c.connect(dataFile(), key());
  EXPECT_EQ(versionOf(c), 1);
  EXPECT_EQ(testsupport::everyRow(c), rowsBefore);
  EXPECT_EQ(logic::checkOpenDataFile(c).problem, logic::DataFileProblem::None);
  const logic::UpgradeReport r = logic::upgradeDataFile(c, dataFile(), key());
  ASSERT_TRUE(r.check.ok()) << r.check.detail.toStdString();
  EXPECT_EQ(versionOf(c), logic::kSchemaVersion);
  Connection copy;
  // The killed run may have left a copy under the usual name, so the path is taken from the report
  // and not assumed.
  copy.connect(r.copy, key());
  EXPECT_EQ(testsupport::everyRow(copy), rowsBefore);
}

INSTANTIATE_TEST_SUITE_P(EveryPoint, UpgradePoints,
                         ::testing::Values("copied", "step 1", "step 2", "version", "commit"),
                         [](const auto& p) {
                           // GoogleTest doesn't accept blanks in the names of parameterized tests,
                           // so "step 1" becomes "step1".
                           QString n = QString::fromUtf8(p.param);
                           return n.remove(QLatin1Char(' ')).toStdString();
                         });

TEST_F(Upgrade, AFolderThatTakesNoCopyRefusesTheUpgradeWithItsReason) {
  // Without write permission on the folder no new file can be created in it, while the existing
  // data file can still be opened. That singles out the copy as the part that fails.
  QFile::setPermissions(folder(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  const int status = inChild([&] {
    // Root is not held back by permission bits, so this privilege must go before the file is
    // opened. Doing it in a child leaves the test process its own rights for restoring the folder.
    dropFileOverrides();
    Connection c;
    c.connect(dataFile(), key());
    const logic::UpgradeReport r = logic::upgradeDataFile(c, dataFile(), key());
    // A GoogleTest failure recorded in the child would never reach the parent, so each check has
    // its own exit code: a status of 2, for example, means that the message lacked its reason.
    if (r.check.problem != logic::DataFileProblem::ReadOnly) return 1;
    if (!r.check.detail.contains(q("升级前不能写入数据文件的副本"))) return 2;
    if (!r.check.detail.contains(dataFile() + QStringLiteral(".v1"))) return 3;
    if (versionOf(c) != 1) return 4;
    return 0;
  });
  // Restored before any expectation is checked, so that the temporary directory can be removed
  // whatever the outcome.
  QFile::setPermissions(folder(),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  EXPECT_EQ(status, 0);
  expectUnchanged();
}

TEST_F(Upgrade, AFullDiskRefusesTheUpgradeAsAFullDisk) {
  QTemporaryDir mountPoint;
  // 4 << 20 is 4194304 bytes, or 4 MiB: small enough to fill quickly.
  const qint64 size = 4 << 20;
  // Mounting needs privileges that a test run often lacks; the test is then skipped, not failed.
  if (QProcess::execute(
          QStringLiteral("mount"),
          {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
           QStringLiteral("size=%1").arg(size), QStringLiteral("tmpfs"), mountPoint.path()}) != 0)
    GTEST_SKIP() << "cannot mount a file system here";
  // A guard object unmounts even when an assertion leaves the test early. Locals are destroyed in
  // reverse order, so the connection declared further down closes first, then the file system is
  // unmounted, and only then is its directory removed.
  struct Unmount {
    QString path;
    ~Unmount() { QProcess::execute(QStringLiteral("umount"), {path}); }
  } unmount{mountPoint.path()};
  const QString file = mountPoint.path() + QStringLiteral("/car.cld");
  ASSERT_TRUE(QFile::copy(dataFile(), file));
  {
    // Room for a journal of a few pages, not for the copy.
    QFile filler(mountPoint.path() + QStringLiteral("/filler"));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
    const QByteArray block(4096, 'x');
    // Flushing after each block makes the full disk show at once, where buffered writes would seem
    // to succeed.
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    // Gives back 65536 bytes, which is 16 of the 4096-byte blocks.
    filler.resize(filler.size() - 64 * 1024);
  }
  Connection c;
  c.connect(file, key());
  const logic::UpgradeReport r = logic::upgradeDataFile(c, file, key());
  // A copy that can't be written has more than one possible cause: a full disk is reported as
  // Full, a folder without write permission as ReadOnly.
  EXPECT_EQ(r.check.problem, logic::DataFileProblem::Full) << r.check.detail.toStdString();
  EXPECT_EQ(versionOf(c), 1);
  c.disconnect();
  EXPECT_EQ(bytesOf(file), bytesBefore);
  // The unfinished copy must be gone too, or it would go on taking up the space that is short.
  EXPECT_EQ(filesIn(mountPoint.path()),
            (QStringList{QStringLiteral("car.cld"), QStringLiteral("filler")}));
}

TEST_F(Upgrade, ANewerFileIsRefusedWithBothVersionsAndNothingWritten) {
  {
    Connection c;
    c.connect(dataFile(), key());
    logic::upgradeDataFile(c, dataFile(), key());
    // Only the version number is raised, on a file that is otherwise current, so the refusal can
    // rest on nothing but that number.
    c.execute(QStringLiteral("PRAGMA user_version = %1").arg(logic::kSchemaVersion + 1));
  }
  // Taken after the block above has closed its connection. The listing includes the copy from the
  // first upgrade, and a refused upgrade must not add another.
  const QByteArray before = bytesOf(dataFile());
  const QStringList files = filesIn(folder());
  Connection c;
  c.connect(dataFile(), key());
  const logic::DataFileCheck check = logic::checkOpenDataFile(c);
  EXPECT_EQ(check.problem, logic::DataFileProblem::Newer);
  EXPECT_EQ(logic::dataFileMessage(check, dataFile()),
            q("数据文件的版本（%1）比本程序（%2）新，请使用新版程序。\n")
                    .arg(logic::kSchemaVersion + 1)
                    .arg(logic::kSchemaVersion) +
                dataFile());
  const logic::UpgradeReport r = logic::upgradeDataFile(c, dataFile(), key());
  EXPECT_FALSE(r.upgraded());
  c.disconnect();
  EXPECT_EQ(bytesOf(dataFile()), before);
  EXPECT_EQ(filesIn(folder()), files);
}

// A file that says it is of the program's version is held to it.
TEST_F(Upgrade, AFileClaimingTheCurrentVersionWithoutItsIndexStillOpensButWithoutATableIsDamaged) {
  Connection c;
  c.connect(dataFile(), key());
  // Claims version 2 on a file that never got the index of that version. The check accepts this,
  // as a missing index costs no data, whereas the missing table below is reported by name.
  c.execute(QStringLiteral("PRAGMA user_version = 2"));
  EXPECT_EQ(logic::checkOpenDataFile(c).problem, logic::DataFileProblem::None);
  c.execute(q("drop table [回车登记]"));
  const logic::DataFileCheck check = logic::checkOpenDataFile(c);
  EXPECT_EQ(check.problem, logic::DataFileProblem::Damaged);
  EXPECT_EQ(check.detail, q("缺少数据表“回车登记”"));
}

// Warnings due by distance and recurring ones come in by one step from a
// file of the version before: every old warning keeps its meaning (a date,
// once), the lists of an old file are what they were, the advance
// distance takes its default and the new command its catalogue row,
// switched off for every operator but 超级用户.
TEST(UpgradeToDistanceReminders, AFileOfThePreviousVersionKeepsItsWarningsMeaning) {
  logic::setHashCost(logic::HashCost::Minimum);
  // Counted back from the version that brings these reminders, so the test keeps starting right
  // before that step when later versions are added.
  const int previous = logic::kDistanceRemindersVersion - 1;
  QTemporaryDir dir;
  const QString file = dir.path() + QStringLiteral("/data/car.cld");
  const QString key = logic::Settings::defaultDatabaseKey();
  testsupport::writeFileOfVersion(file, key, previous);
  // A fixed date keeps the expected list independent of the day on which the test runs.
  const QDate today(2026, 12, 15);
  Connection c;
  c.connect(file, key);
  ASSERT_EQ(versionOf(c), previous);
  testsupport::fillEveryTable(c);
  // Removes the warnings put in by the fill, so that the counts below rest on the five dated rows
  // alone.
  c.execute(q("delete from [车辆预警]"));
  for (const char* d : {"2026-12-14", "2026-12-15", "2026-12-18", "2026-12-19", "2026-12-16"})
    c.execute(
        q("insert into [车辆预警] ([车牌号码],[提醒时间],[预警类型]) values('京A1',:d,'年审')"),
        {{QStringLiteral("d"), QString::fromUtf8(d)}});
  const auto before = testsupport::everyRow(c);

  const logic::UpgradeReport r = logic::upgradeDataFile(c, file, key);
  ASSERT_TRUE(r.check.ok()) << r.check.detail.toStdString();
  EXPECT_EQ(r.from, previous);
  EXPECT_EQ(versionOf(c), logic::kSchemaVersion);
  EXPECT_EQ(logic::checkOpenDataFile(c).problem, logic::DataFileProblem::None);
  const QString notice = logic::upgradeNotice(r);
  for (const char* line :
       {"数据表“车辆预警”新增字段“提醒里程”", "数据表“预警提醒”新增字段“提前里程”",
        "数据表“每日提醒”新增字段“状态”", "新增数据表“保养记录”",
        "新增系统功能“预警完成”（基础档案），除超级用户外的操作人员暂不允许操作"})
    EXPECT_TRUE(notice.contains(q(line))) << line;

  // The old rows, unchanged, with no reading, no interval, not done; the
  // catalogue and the permissions gain a row after them.
  const auto after = testsupport::everyRow(c);
  for (auto it = before.cbegin(); it != before.cend(); ++it) {
    const auto& now = after.value(it.key());
    ASSERT_GE(now.size(), it.value().size()) << it.key().toStdString();
    for (qsizetype i = 0; i < it.value().size(); ++i)
      EXPECT_EQ(now[i].mid(0, it.value()[i].size()), it.value()[i]) << it.key().toStdString();
  }
  // All five old warnings must have null in each new column, which marks them as due by date, not
  // recurring and not done.
  EXPECT_EQ(c.scalar(q("select count(*) from [车辆预警] where [提醒里程] is null and [间隔月数] "
                       "is null and [间隔里程] is null and [完成日期] is null"))
                .toLongLong(),
            5);
  EXPECT_EQ(logic::readReminderSettings(c).advanceDistance, 500);
  EXPECT_EQ(c.scalar(q("select count(*) from [保养记录]")).toLongLong(), 0);
  // The lists of the first kind's rule: 15, 16 and 18 December.
  EXPECT_EQ(logic::buildDailyList(c, today, 3), 3);
  EXPECT_EQ(c.scalar(q("select count(*) from [每日提醒] where [状态] is null and [排序]=0 and "
                       "[预警编号] is null"))
                .toLongLong(),
            3);
  // 张三's permissions as they were, and the new one off.
  const auto grid =
      c.select(q("select [操作权限] from [工作人员操作权限] where [操作人员]=:czry "
                 "and [系统功能名称]=:mc"),
               {{QStringLiteral("czry"), q("张三")}, {QStringLiteral("mc"), q("预警完成")}});
  // Exactly one row is required before its value is read: none would mean that the function was
  // not handed to the operator, two that it was added twice.
  ASSERT_EQ(grid.rowCount(), 1);
  EXPECT_FALSE(grid.at(0, 0).toBool());
  EXPECT_EQ(c.scalar(q("select count(*) from [操作权限集合表] where [系统功能名称]=:mc"),
                     {{QStringLiteral("mc"), q("预警完成")}})
                .toLongLong(),
            1);
  // The copy is the file of the previous version.
  Connection copy;
  copy.connect(r.copy, key);
  EXPECT_EQ(versionOf(copy), previous);
  // The recorded rows include the five warnings inserted above, so the copy must date from after
  // those inserts and before the first step.
  EXPECT_EQ(testsupport::everyRow(copy), before);
}

}  // namespace
