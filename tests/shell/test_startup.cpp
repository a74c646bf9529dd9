// Start-up: the program finds its data file and settings beside the
// executable, refuses to run on a data file it cannot use (naming the file
// and what is wrong, before the operator types anything) without creating
// or changing any file, runs once per data file, and keeps its secrets out
// of the login window and of memory dumps.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <cstdio>
#include <functional>
#include <memory>

#include "app/login.h"
#include "engine/connection.h"
#include "engine/error.h"
#include "kit/tovikDM.h"
#include "logic/password.h"
#include "logic/schema.h"
#include "logic/upgrade.h"
#include "platform/testing.h"
#include "shell/program.h"
#include "shell/shell_fixture.h"
#include "support/disk.h"
#include "support/files.h"
#include "support/fixture.h"
#include "support/version1.h"

// Readable QString values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) {
  *os << '"' << s.toStdString() << '"';
}

namespace {

using testsupport::lockHolder;

QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every file and folder under a folder, with a hash of each file's bytes.
QMap<QString, QByteArray> snapshot(const QString& folder) {
  QMap<QString, QByteArray> out;
  QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QFileInfo fi = it.fileInfo();
    out[path.mid(folder.size())] =
        fi.isDir() ? QByteArray("folder")
                   : QCryptographicHash::hash(readAll(path), QCryptographicHash::Sha256).toHex();
  }
  return out;
}

// The immutable attribute for the object's lifetime: the one way to refuse
// writes to root (tests run as root, and read-only bind mounts are not at
// hand). ok() is false where the file system or the container refuses it.
class Immutable {
 public:
  explicit Immutable(const QString& path) : path_(path) {
    ok_ = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path_}) == 0;
  }
  ~Immutable() {
    if (ok_) QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), path_});
  }
  Immutable(const Immutable&) = delete;
  Immutable& operator=(const Immutable&) = delete;
  bool ok() const { return ok_; }

 private:
  QString path_;
  bool ok_ = false;
};

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

// What the process writes to standard error while the object lives.
class StandardError {
 public:
  StandardError() {
    std::fflush(stderr);
    saved_ = ::dup(2);
    file_.open();
    ::dup2(file_.handle(), 2);
  }
  ~StandardError() { restore(); }
  StandardError(const StandardError&) = delete;
  StandardError& operator=(const StandardError&) = delete;
  QString text() {
    restore();
    file_.seek(0);
    return QString::fromUtf8(file_.readAll());
  }

 private:
  void restore() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    ::dup2(saved_, 2);
    ::close(saved_);
    saved_ = -1;
  }
  QTemporaryFile file_;
  int saved_ = -1;
};

// Starts a program on the folder and expects it to stop with one error box
// of exactly that text, also written to standard error, leaving every
// file of the folder as it was.
void expectRefused(const logic::ProgramPaths& paths, const QString& text,
                   const std::function<void(engine::Connection&)>& afterConnect = {}) {
  const QMap<QString, QByteArray> before = snapshot(paths.folder);
  {
    platform::testing::Doubles doubles;
    Program program(paths);
    if (afterConnect) program.setAfterConnect(afterConnect);
    StandardError said;
    EXPECT_FALSE(program.start());
    EXPECT_TRUE(said.text().contains(text)) << said.text().toStdString();
    EXPECT_EQ(program.windows(), nullptr);
    EXPECT_FALSE(program.dm().mainADOC.isConnected());
    ASSERT_EQ(doubles.messages.shown.size(), 1);
    const auto& m = doubles.messages.shown.first();
    EXPECT_EQ(m.icon, platform::Icon::Error);
    EXPECT_EQ(m.caption, QStringLiteral("提示信息"));
    EXPECT_EQ(m.text, text);
    EXPECT_FALSE(m.text.contains(logic::Settings::defaultDatabaseKey()));
  }
  EXPECT_EQ(snapshot(paths.folder), before);
}

void expectRefused(const testsupport::ProgramFolder& folder, const QString& text,
                   const std::function<void(engine::Connection&)>& afterConnect = {}) {
  expectRefused(folder.paths, text, afterConnect);
}

QString q(const char* s) {
  return QString::fromUtf8(s);
}

// What is wrong, the data file's path and the detail, each on a line.
QString message(const char* what, const QString& dataFile, const QString& detail = QString()) {
  return q(what) + QLatin1Char('\n') + dataFile +
         (detail.isEmpty() ? QString() : QLatin1Char('\n') + detail);
}

TEST(StartUp, FolderWithSpacesAndChineseWorksFromAnyWorkingFolder) {
  platform::testing::Doubles doubles;
  testsupport::ProgramFolder folder(QStringLiteral("车辆 管理/程序 目录"));
  const QString before = QDir::currentPath();
  QTemporaryDir elsewhere;
  QDir::setCurrent(elsewhere.path());
  {
    Program program(folder.paths);
    ASSERT_TRUE(program.start()) << doubles.messages.lastText().toStdString();
    EXPECT_TRUE(program.dm().mainADOC.isConnected());
    EXPECT_EQ(program.dm().mainADOC.path(), folder.paths.dataFile());
    ASSERT_NE(program.windows(), nullptr);
    EXPECT_NE(program.windows()->login, nullptr);
    // No settings file: the input method name is empty.
    EXPECT_TRUE(program.context().inputMethod.isEmpty());
    EXPECT_TRUE(doubles.messages.shown.isEmpty());
  }
  QDir::setCurrent(before);
  EXPECT_FALSE(QFile::exists(elsewhere.path() + QStringLiteral("/data/car.cld")));
}

TEST(StartUp, SettingsFileBesideTheProgramGivesTheInputMethod) {
  platform::testing::Doubles doubles;
  testsupport::ProgramFolder folder;
  {
    QSettings ini(folder.paths.settingsFile(), QSettings::IniFormat);
    ini.setValue(QStringLiteral("tovik/Input"), QStringLiteral("pinyin"));
  }
  EXPECT_TRUE(folder.paths.settingsFile().endsWith(QStringLiteral("/lumora.INI")));
  Program program(folder.paths);
  ASSERT_TRUE(program.start());
  EXPECT_EQ(program.context().inputMethod, QStringLiteral("pinyin"));
}

// A data file the program cannot use, as it may stand beside the program.
struct BadFileCase {
  const char* name;
  std::function<void(const testsupport::ProgramFolder&)> arrange;
  const char* what;    // the first line, up to the path
  const char* detail;  // the second line; empty: none
};

void PrintTo(const BadFileCase& c, std::ostream* os) {
  *os << c.name;
}

// The refusal of a file one version newer than the program.
const char* newerText() {
  static const QByteArray text = q("数据文件的版本（%1）比本程序（%2）新，请使用新版程序。")
                                     .arg(logic::kSchemaVersion + 1)
                                     .arg(logic::kSchemaVersion)
                                     .toUtf8();
  return text.constData();
}

const BadFileCase kBadFiles[] = {
    {"missing", [](const auto& f) { QFile::remove(f.paths.dataFile()); }, "数据文件不存在：", ""},
    {"no data folder", [](const auto& f) { QDir(f.paths.dataFolder()).removeRecursively(); },
     "数据文件不存在：", ""},
    {"folder in its place",
     [](const auto& f) {
       QFile::remove(f.paths.dataFile());
       QDir().mkpath(f.paths.dataFile());
     },
     "数据文件的位置上是一个文件夹，不是数据文件：", ""},
    {"empty file", [](const auto& f) { writeFile(f.paths.dataFile(), QByteArray()); },
     "数据文件已损坏：", "文件是空的（0 字节）"},
    {"keyed data file without the program's tables",
     [](const auto& f) {
       QFile::remove(f.paths.dataFile());
       engine::Connection::createFile(f.paths.dataFile(), f.key());
       engine::Connection c;
       c.connect(f.paths.dataFile(), f.key());
       c.execute(QStringLiteral("create table [其它] ([x] TEXT)"));
     },
     "数据文件已损坏：", "缺少数据表“操作人员”"},
    {"one table missing",
     [](const auto& f) {
       engine::Connection c;
       c.connect(f.paths.dataFile(), f.key());
       c.execute(QStringLiteral("drop table [车辆档案]"));
     },
     "数据文件已损坏：", "缺少数据表“车辆档案”"},
    {"one column missing",
     [](const auto& f) {
       // The table as it is, without 备注.
       QStringList cols;
       for (const auto& col : logic::tableDef(QStringLiteral("车辆档案")).columns)
         if (col.name != QStringLiteral("备注"))
           cols << QStringLiteral("[%1] %2").arg(col.name, col.type);
       engine::Connection c;
       c.connect(f.paths.dataFile(), f.key());
       c.execute(QStringLiteral("drop table [车辆档案]"));
       c.execute(QStringLiteral("create table [车辆档案] (%1)").arg(cols.join(QLatin1Char(','))));
     },
     "数据文件已损坏：", "数据表“车辆档案”缺少字段“备注”"},
    // Statements of its own, or tables other than declared: what the
    // program writes would not do what it means.
    {"a trigger that empties the archives",
     [](const auto& f) {
       engine::Connection c;
       c.connect(f.paths.dataFile(), f.key());
       c.execute(
           q("create trigger [清空] after insert on [车辆档案] begin "
             "delete from [车辆档案]; delete from [驾驶人员]; end"));
     },
     "数据文件的结构与本程序的不符：", "数据文件含有触发器“清空”"},
    {"a view",
     [](const auto& f) {
       engine::Connection c;
       c.connect(f.paths.dataFile(), f.key());
       c.execute(q("create view [车辆] as select * from [车辆档案]"));
     },
     "数据文件的结构与本程序的不符：", "数据文件含有视图“车辆”"},
    {"a key column that is no longer the auto-numbered key",
     [](const auto& f) {
       engine::Connection c;
       c.connect(f.paths.dataFile(), f.key());
       c.execute(q("drop table [车辆品牌]"));
       c.execute(q("create table [车辆品牌] ([编号] INTEGER, [车辆品牌] TEXT)"));
     },
     "数据文件的结构与本程序的不符：", "数据表“车辆品牌”的字段“编号”不是自动编号的主键"},
    {"a column of another type",
     [](const auto& f) {
       engine::Connection c;
       c.connect(f.paths.dataFile(), f.key());
       c.execute(q("drop table [预警提醒]"));
       c.execute(q("create table [预警提醒] ([提前提醒] TEXT, [每日提醒] BOOLEAN)"));
     },
     "数据文件的结构与本程序的不符：",
     "数据表“预警提醒”的字段“提前提醒”的类型是“TEXT”，应为“INTEGER”"},
    {"an extra NOT NULL column without default",
     [](const auto& f) {
       engine::Connection c;
       c.connect(f.paths.dataFile(), f.key());
       c.execute(q("drop table [每日提醒]"));
       c.execute(
           q("create table [每日提醒] ([车牌号码] TEXT, [驾驶员] TEXT, [联系电话] TEXT, "
             "[提醒时间] DATE, [预警类型] TEXT, [标记] TEXT NOT NULL)"));
     },
     "数据文件的结构与本程序的不符：", "数据表“每日提醒”多出字段“标记”，它不允许为空又没有默认值"},
    {"of a newer version",
     [](const auto& f) {
       engine::Connection c;
       c.connect(f.paths.dataFile(), f.key());
       c.execute(QStringLiteral("PRAGMA user_version = %1").arg(logic::kSchemaVersion + 1));
     },
     newerText(), ""},
    {"cut short",
     [](const auto& f) { writeFile(f.paths.dataFile(), readAll(f.paths.dataFile()).left(8192)); },
     "数据文件已损坏：", "database disk image is malformed"},
    {"pages of a table not written",
     [](const auto& f) {
       // As a copy that stopped half-way leaves it: the catalogue is
       // whole, the page of the operators (read for the login window
       // after the checks) is not there.
       qint64 root = 0;
       {
         engine::Connection c;
         c.connect(f.paths.dataFile(), f.key());
         root = c.scalar(QStringLiteral("select [rootpage] from sqlite_master where [name]=:n"),
                         {{QStringLiteral("n"), QStringLiteral("操作人员")}})
                    .toLongLong();
       }
       ASSERT_GT(root, 1);
       QByteArray b = readAll(f.paths.dataFile());
       b.replace((root - 1) * 4096, 4096, QByteArray(4096, '\0'));
       writeFile(f.paths.dataFile(), b);
     },
     "数据文件已损坏：", "database disk image is malformed"},
    {"another key",
     [](const auto& f) {
       QSettings ini(f.paths.settingsFile(), QSettings::IniFormat);
       ini.setValue(QStringLiteral("database/Password"), QStringLiteral("not-the-key"));
     },
     "这不是本程序的数据文件，或者它的密码与设置文件中的数据库密码不符：",
     "file is encrypted or is not a database"},
    {"not a database",
     [](const auto& f) { writeFile(f.paths.dataFile(), "plain text, not a data file"); },
     "这不是本程序的数据文件，或者它的密码与设置文件中的数据库密码不符：",
     "file is encrypted or is not a database"},
};

class BadDataFile : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(BadDataFile, IsNamedWithWhatIsWrongAndNoFileChanges) {
  const BadFileCase& c = GetParam();
  testsupport::ProgramFolder folder;
  c.arrange(folder);
  expectRefused(folder, message(c.what, folder.paths.dataFile(), q(c.detail)));
}

INSTANTIATE_TEST_SUITE_P(StartUp, BadDataFile, ::testing::ValuesIn(kBadFiles), [](const auto& p) {
  std::string n;
  for (const char ch : std::string(p.param.name))
    n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return n;
});

// A data file of the first version is upgraded before the login window,
// and the user told once what was done and where the old file is.
TEST(StartUp, AnOlderDataFileIsUpgradedAndTheUserToldOnce) {
  logic::setHashCost(logic::HashCost::Minimum);
  testsupport::ProgramFolder folder;
  const QString data = folder.paths.dataFile();
  testsupport::writeVersion1File(data, folder.key());
  {
    engine::Connection c;
    c.connect(data, folder.key());
    testsupport::fillEveryTable(c);
  }
  {
    platform::testing::Doubles doubles;
    Program program(folder.paths);
    ASSERT_TRUE(program.start()) << doubles.messages.lastText().toStdString();
    ASSERT_EQ(doubles.messages.shown.size(), 1);
    const auto& m = doubles.messages.shown.first();
    EXPECT_EQ(m.icon, platform::Icon::Warning);
    EXPECT_EQ(m.caption, QStringLiteral("提示信息"));
    EXPECT_EQ(m.text, q("数据文件已由版本1升级到版本%1：\n").arg(logic::kSchemaVersion) +
                          testsupport::upgradeLines(1) + q("\n升级前的数据文件已另存为：\n") +
                          data + QStringLiteral(".v1"));
    EXPECT_FALSE(program.windows()->login->isVisible());
    EXPECT_EQ(program.dm().mainADOC.scalar(QStringLiteral("PRAGMA user_version")).toInt(),
              logic::kSchemaVersion);
    EXPECT_EQ(program.dm().mainADOC.scalar(q("select count(*) from [出车登记]")).toInt(), 2);
  }
  engine::Connection copy;
  copy.connect(data + QStringLiteral(".v1"), folder.key());
  EXPECT_EQ(copy.scalar(QStringLiteral("PRAGMA user_version")).toInt(), 1);
  copy.disconnect();
  platform::testing::Doubles doubles;
  Program again(folder.paths);
  ASSERT_TRUE(again.start());
  EXPECT_TRUE(doubles.messages.shown.isEmpty());
}

TEST(StartUp, AFailedUpgradeIsARefusalThatLeavesTheFileAsItWas) {
  testsupport::ProgramFolder folder;
  testsupport::writeVersion1File(folder.paths.dataFile(), folder.key());
  logic::setUpgradeHook([](const QString& at) {
    if (at == QStringLiteral("version")) throw engine::EngineError(QStringLiteral("injected"));
  });
  expectRefused(
      folder,
      message(
          "无法打开数据文件：", folder.paths.dataFile(),
          q("数据文件不能从版本1升级到版本%1，未作任何改动：injected").arg(logic::kSchemaVersion)));
  logic::setUpgradeHook({});
}

TEST(StartUp, DataFileLockedByAnotherProgramIsSaid) {
  testsupport::ProgramFolder folder;
  // A write lock held by another connection, as a shell would hold it.
  engine::Connection other;
  other.connect(folder.paths.dataFile(), folder.key());
  other.execute(QStringLiteral("BEGIN EXCLUSIVE"));
  expectRefused(folder, message("数据文件正被其他程序使用：", folder.paths.dataFile(),
                                QStringLiteral("database is locked")));
  other.execute(QStringLiteral("ROLLBACK"));
}

// A data file or folder that cannot be written: said at start-up, not at
// the first save.
TEST(StartUp, UnwritableDataFileIsSaidBeforeLogin) {
  const char* readOnly = "数据文件不能写入（文件或它所在的文件夹是只读的）：";
  const QString refusedWrite = QStringLiteral("attempt to write a readonly database");
  {
    SCOPED_TRACE("connection that refuses writes");
    testsupport::ProgramFolder folder;
    expectRefused(
        folder, message(readOnly, folder.paths.dataFile(), refusedWrite),
        [](engine::Connection& c) { c.execute(QStringLiteral("PRAGMA query_only = 1")); });
  }
  QStringList skipped;
  {
    SCOPED_TRACE("immutable file");
    testsupport::ProgramFolder folder;
    Immutable immutable(folder.paths.dataFile());
    if (immutable.ok())
      expectRefused(folder, message(readOnly, folder.paths.dataFile(), refusedWrite));
    else
      skipped << QStringLiteral("immutable file");
  }
  // What a folder may hold beside the data file.
  enum class Beside { Nothing, HotJournal, StaleLockFile };
  for (const Beside beside : {Beside::Nothing, Beside::HotJournal, Beside::StaleLockFile}) {
    SCOPED_TRACE(beside == Beside::HotJournal      ? "immutable folder with a hot journal"
                 : beside == Beside::StaleLockFile ? "immutable folder with a stale lock file"
                                                   : "immutable folder");
    testsupport::ProgramFolder folder;
    const QString data = folder.paths.dataFile();
    if (beside == Beside::HotJournal) {
      // The journal of a transaction that never ended, as a crash leaves it.
      engine::Connection c;
      c.connect(data, folder.key());
      c.execute(QStringLiteral("BEGIN IMMEDIATE"));
      c.execute(QStringLiteral("update [操作权限集合表] set [系统功能名称]=[系统功能名称]"));
      ASSERT_TRUE(QFile::copy(data + QStringLiteral("-journal"), data + QStringLiteral(".j")));
      c.execute(QStringLiteral("ROLLBACK"));
      c.disconnect();
      ASSERT_TRUE(QFile::rename(data + QStringLiteral(".j"), data + QStringLiteral("-journal")));
    }
    if (beside == Beside::StaleLockFile) {
      // As an earlier version of the program, killed, left it.
      writeFile(data + QStringLiteral(".lock"), "4194305\nlumora\nhost\n");
    }
    Immutable immutable(folder.paths.dataFolder());
    if (immutable.ok())
      expectRefused(folder, message(readOnly, data, QStringLiteral("Operation not permitted")));
    else
      skipped << QStringLiteral("immutable folder");
  }
  if (!skipped.isEmpty())
    GTEST_SKIP() << "chattr +i is not available here: "
                 << skipped.join(QStringLiteral(", ")).toStdString();
}

// A full disk is said as such, not as a file that cannot be written.
TEST(StartUp, FullDiskIsSaidBeforeLogin) {
  testsupport::SmallDisk disk(8 << 20);
  if (!disk.ok()) GTEST_SKIP() << "cannot mount a file system here";
  const auto paths = logic::ProgramPaths::fromExecutable(disk.path() + QStringLiteral("/lumora"));
  testsupport::copyFreshDataFile(paths.dataFile());
  disk.fill();
  expectRefused(paths, message("数据文件所在的磁盘已满，不能写入：", paths.dataFile(),
                               QStringLiteral("database or disk is full")));
}

TEST(StartUp, SecondProgramOnTheSameDataFileIsRefusedUntilTheFirstEnds) {
  testsupport::ProgramFolder folder;
  const QStringList beside = QDir(folder.paths.dataFolder()).entryList(QDir::Files | QDir::Hidden);
  {
    platform::testing::Doubles doubles;
    Program first(folder.paths);
    ASSERT_TRUE(first.start());
    EXPECT_EQ(lockHolder(folder.paths.dataFile()), QCoreApplication::applicationPid());
    // The lock is on the file: nothing is written beside it.
    EXPECT_EQ(QDir(folder.paths.dataFolder()).entryList(QDir::Files | QDir::Hidden), beside);
    expectRefused(folder,
                  message("数据文件已在本程序的另一个窗口中打开：", folder.paths.dataFile()));
    EXPECT_TRUE(first.dm().mainADOC.isConnected());
  }
  EXPECT_EQ(lockHolder(folder.paths.dataFile()), 0);
  platform::testing::Doubles doubles;
  Program again(folder.paths);
  EXPECT_TRUE(again.start());
  EXPECT_TRUE(doubles.messages.shown.isEmpty());
}

// A second program folder whose data file is the first one's, reached
// through a link.
struct LinkCase {
  const char* name;
  bool hard;
};

// A data file reached through a symbolic or a hard link from a second
// program folder is the same file: the second program is refused.
TEST(StartUp, SecondProgramThroughALinkIsRefused) {
  testsupport::ProgramFolder folder;
  platform::testing::Doubles doubles;
  Program first(folder.paths);
  ASSERT_TRUE(first.start());
  for (const LinkCase& c : {LinkCase{"symbolic link", false}, LinkCase{"hard link", true}}) {
    SCOPED_TRACE(c.name);
    testsupport::ProgramFolder second;
    const QString linked = second.paths.dataFile();
    ASSERT_TRUE(QFile::remove(linked));
    const QByteArray from = QFile::encodeName(folder.paths.dataFile());
    const QByteArray to = QFile::encodeName(linked);
    ASSERT_EQ(c.hard ? ::link(from.constData(), to.constData())
                     : ::symlink(from.constData(), to.constData()),
              0);
    expectRefused(second, message("数据文件已在本程序的另一个窗口中打开：", linked));
  }
}

// The real program, copied into a program folder. With paintingLog, the
// toolkit logs every window it draws (see loginWindowDrawn).
std::unique_ptr<QProcess> startRealProgram(const testsupport::ProgramFolder& folder,
                                           bool paintingLog = false) {
  const QString built = QCoreApplication::applicationDirPath() + QStringLiteral("/lumora");
  EXPECT_TRUE(QFile::copy(built, folder.paths.programPath)) << built.toStdString();
  auto child = std::make_unique<QProcess>();
  child->setProcessChannelMode(QProcess::MergedChannels);
  if (paintingLog) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.widgets.painting=true"));
    child->setProcessEnvironment(env);
  }
  child->start(folder.paths.programPath, {});
  EXPECT_TRUE(child->waitForStarted());
  return child;
}

// In the painting log of a real program: its login window was drawn, so
// its start-up (with the writes of its reminder and panel lists) is over.
bool loginWindowDrawn(const QByteArray& log) {
  for (const QByteArray& line : log.split('\n'))
    if (line.startsWith("qt.widgets.painting: Flushing") && line.contains(" of TLoginForm("))
      return true;
  return false;
}

// The real program holds the lock on its data file while it runs; a second
// real program on the same file, reached through a symbolic or a hard link
// from a folder of its own, is refused; killed, the first leaves nothing
// that keeps the next start out.
TEST(StartUp, RealProgramHoldsTheLockUntilItIsKilled) {
  testsupport::ProgramFolder folder;
  const QString data = folder.paths.dataFile();
  const auto child = startRealProgram(folder, true);
  const qint64 pid = child->processId();
  // Waits for the start-up to end, however long it takes (no speed is
  // asserted): the lock is taken before the program writes its lists, and
  // the folder must be still for the second program's check below.
  QByteArray log;
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        log += child->readAll();
        return loginWindowDrawn(log) || child->state() == QProcess::NotRunning;
      },
      120000));
  ASSERT_EQ(child->state(), QProcess::Running) << log.toStdString();
  ASSERT_EQ(lockHolder(data), pid);

  // Its memory holds the data-file key: no core file is written.
  const QByteArray limits = readAll(QStringLiteral("/proc/%1/limits").arg(pid));
  EXPECT_TRUE(limits.contains(QByteArray("Max core file size        0                    0")))
      << limits.toStdString();

  expectRefused(folder, message("数据文件已在本程序的另一个窗口中打开：", data));

  for (const LinkCase& c : {LinkCase{"symbolic link", false}, LinkCase{"hard link", true}}) {
    SCOPED_TRACE(c.name);
    testsupport::ProgramFolder second;
    const QString linked = second.paths.dataFile();
    ASSERT_TRUE(QFile::remove(linked));
    const QByteArray from = QFile::encodeName(data);
    const QByteArray to = QFile::encodeName(linked);
    ASSERT_EQ(c.hard ? ::link(from.constData(), to.constData())
                     : ::symlink(from.constData(), to.constData()),
              0);
    const auto refused = startRealProgram(second);
    // The refusal goes to standard error as well as to its error box,
    // which waits for a click: the test reads the one and ends the program.
    const QByteArray expected = message("数据文件已在本程序的另一个窗口中打开：", linked).toUtf8();
    QByteArray out;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          out += refused->readAll();
          return out.contains(expected) || refused->state() == QProcess::NotRunning;
        },
        120000))
        << out.toStdString();
    out += refused->readAll();
    EXPECT_TRUE(out.contains(expected)) << out.toStdString();
    EXPECT_EQ(lockHolder(data), pid);
    refused->kill();
    refused->waitForFinished();
  }

  ::kill(pid_t(pid), SIGKILL);
  ASSERT_TRUE(child->waitForFinished());
  EXPECT_EQ(lockHolder(data), 0);
  {
    platform::testing::Doubles doubles;
    Program next(folder.paths);
    ASSERT_TRUE(next.start()) << doubles.messages.lastText().toStdString();
    EXPECT_EQ(lockHolder(data), QCoreApplication::applicationPid());
  }
  EXPECT_EQ(lockHolder(data), 0);
}

// Once the login window shows, it is the one window on screen: the wider
// splash is gone, not left around it.
TEST(StartUp, LoginWindowIsTheOnlyWindowShownOnceItShows) {
  platform::testing::Doubles doubles;
  testsupport::ProgramFolder folder;
  Program program(folder.paths);
  ASSERT_TRUE(program.start());
  program.showLogin();
  QStringList shown;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) shown << QString::fromUtf8(w->metaObject()->className());
  EXPECT_EQ(shown, QStringList{QStringLiteral("TLoginForm")});
  EXPECT_EQ(program.context().splash, nullptr);
}

TEST(Secrets, TypedPasswordsLeaveNoTraceInTheLoginWindow) {
  platform::testing::Doubles doubles;
  testsupport::ProgramFolder folder;
  Program program(folder.paths);
  ASSERT_TRUE(program.start());
  program.showLogin();
  TLoginForm& login = *program.windows()->login;
  QLineEdit* box = login.passwordBox();
  // A wrong password, then the right one.
  for (const QString& typed :
       {QStringLiteral("wrong1"), logic::Settings::defaultInitialSuperUserPassword()}) {
    QTest::keyClicks(box, typed);
    QTest::mouseClick(login.loginButton(), Qt::LeftButton);
    EXPECT_TRUE(box->text().isEmpty());
  }
  EXPECT_EQ(doubles.messages.texts(), QStringList{q("您输入的密码不对，不能登陆！")});
  EXPECT_FALSE(login.isVisible());
  // Nor does the box keep them for an undo.
  box->setEchoMode(QLineEdit::Normal);
  QStringList seen;
  for (int i = 0; i < 20; ++i) {
    box->undo();
    if (!box->text().isEmpty()) seen << box->text();
  }
  EXPECT_TRUE(seen.isEmpty()) << seen.join(QLatin1Char(' ')).toStdString();
}

TEST(Secrets, NoCoreDumpAndNoAttaching) {
  keepSecretsOutOfDumps();
  rlimit core{};
  ASSERT_EQ(getrlimit(RLIMIT_CORE, &core), 0);
  EXPECT_EQ(core.rlim_cur, 0u);
  EXPECT_EQ(core.rlim_max, 0u);
  EXPECT_EQ(prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), 0);
}

}  // namespace
