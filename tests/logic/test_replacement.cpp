// Backup, restore, compaction and cleanup of the data file without any
// window: what each leaves in the files, also when it fails, the disk
// fills up or the process is killed half-way.
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <thread>

#include "engine/connection.h"
#include "engine/error.h"
#include "engine/snapshot.h"
#include "logic/cleanup.h"
#include "logic/datafile.h"
#include "logic/password.h"
#include "logic/replacement.h"
#include "logic/schema.h"
#include "logic/settings.h"
#include "support/disk.h"
#include "support/files.h"
#include "support/fixture.h"
#include "support/version1.h"

inline void PrintTo(const QString& s, std::ostream* os) {
  *os << '"' << s.toStdString() << '"';
}

namespace {

using engine::Connection;
using logic::DataFileLock;
using testsupport::bytesOf;
using testsupport::dropFileOverrides;
using testsupport::filesIn;
using testsupport::inChild;

void writeBytes(const QString& path, const QByteArray& b) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(b);
}

qint64 countOf(Connection& c, const QString& table) {
  return c.scalar(QStringLiteral("select count(*) from [") + table + QStringLiteral("]"))
      .toLongLong();
}

// n rows in every movement table and one vehicle per call; the plate
// tells the calls apart.
void addRows(Connection& c, int n, const QString& plate) {
  c.transaction([&] {
    c.execute(QStringLiteral("insert into [车辆档案] ([车牌号码]) values(:p)"),
              {{QStringLiteral("p"), plate}});
    for (const QString& t : logic::movementTables())
      for (int i = 0; i < n; ++i)
        c.execute(QStringLiteral("insert into [") + t + QStringLiteral("] ([车牌号码]) values(:p)"),
                  {{QStringLiteral("p"), plate}});
  });
}

// A process that may not grow any file past limit bytes; a write past it
// fails with EFBIG instead of ending the process.
void limitFileSize(qint64 limit) {
  signal(SIGXFSZ, SIG_IGN);
  const rlimit r{rlim_t(limit), rlim_t(limit)};
  setrlimit(RLIMIT_FSIZE, &r);
}

// A program folder with its data file; the tests that run the commands in
// this process hold the lock and the connection as the program does.
class DataFiles : public ::testing::Test {
 protected:
  QString dataFile() const { return folder.paths.dataFile(); }
  QString dataFolder() const { return folder.paths.dataFolder(); }
  QString backupFolder() const { return folder.paths.backupFolder(); }
  QString key() const { return folder.key(); }
  void open() {
    lock = std::make_unique<DataFileLock>(dataFile());
    ASSERT_TRUE(lock->take().ok());
    live.connect(dataFile(), key());
  }
  void close() {
    live.disconnect();
    lock.reset();
  }
  // Another program's attempt to take the data file.
  bool lockedByUs() {
    DataFileLock other(dataFile());
    return other.take().problem == logic::DataFileProblem::InUse;
  }
  engine::FileSummary summaryOf(const QString& path) {
    return engine::inspectFile(path, key(), true);
  }

  testsupport::ProgramFolder folder;
  std::unique_ptr<DataFileLock> lock;
  Connection live;
};

// --- backup -----------------------------------------------------------

TEST_F(DataFiles, BackupIsTheWholeFileWithVersionAndCountersAndReplacesThePreviousOne) {
  open();
  addRows(live, 3, QStringLiteral("京A00001"));
  // Counters past the rows: deleted numbers are not given out again.
  live.execute(QStringLiteral("delete from [出车登记]"));
  live.execute(QStringLiteral("PRAGMA user_version = 1"));
  ASSERT_FALSE(QFileInfo::exists(backupFolder()));

  const logic::Outcome first = logic::backupTo(live, backupFolder(), backupFolder(), key());
  ASSERT_TRUE(first.ok) << first.message.toStdString();
  const QString clb = backupFolder() + QStringLiteral("/car.clb");
  const engine::FileSummary copy = summaryOf(clb);
  EXPECT_EQ(copy, engine::summarize(live));
  EXPECT_EQ(copy.userVersion, 1);
  EXPECT_FALSE(copy.counters.isEmpty());
  EXPECT_EQ(filesIn(backupFolder()), QStringList{QStringLiteral("car.clb")});
  EXPECT_FALSE(bytesOf(clb).startsWith("SQLite format 3"));

  // The second backup into the same folder is the newer data; the
  // connection stayed open throughout.
  addRows(live, 1, QStringLiteral("京A00002"));
  // What an interrupted backup may leave is removed.
  for (const char* s : {"", "-journal", "-wal", "-shm"})
    writeBytes(logic::newFileBeside(clb) + QLatin1String(s), "leftover");
  const logic::Outcome second = logic::backupTo(live, backupFolder(), backupFolder(), key());
  ASSERT_TRUE(second.ok) << second.message.toStdString();
  EXPECT_EQ(summaryOf(clb).table(QStringLiteral("车辆档案"))->rows, 2);
  EXPECT_EQ(filesIn(backupFolder()), QStringList{QStringLiteral("car.clb")});
  EXPECT_EQ(countOf(live, QStringLiteral("车辆档案")), 2);
}

// A data file in WAL mode (as an earlier restore could leave it) is backed
// up in the program's journal mode, with nothing beside the backup.
TEST_F(DataFiles, BackupOfADataFileInWalModeIsInTheProgramsJournalMode) {
  open();
  ASSERT_EQ(live.scalar(QStringLiteral("PRAGMA journal_mode = WAL")).toString(),
            QStringLiteral("wal"));
  addRows(live, 1, QStringLiteral("京A00003"));
  const logic::Outcome done = logic::backupTo(live, backupFolder(), backupFolder(), key());
  ASSERT_TRUE(done.ok) << done.message.toStdString();
  EXPECT_EQ(filesIn(backupFolder()), QStringList{QStringLiteral("car.clb")});
  const QString clb = logic::backupFile(backupFolder());
  EXPECT_EQ(summaryOf(clb), engine::summarize(live));
  Connection c;
  c.connect(clb, key());
  EXPECT_EQ(c.scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("delete"));
}

TEST_F(DataFiles, BackupTakenWhileAnotherConnectionCommitsHoldsOneCommit) {
  open();
  std::atomic<bool> stop{false};
  std::atomic<int> commits{0};
  // The writer commits up to this many times: it goes on committing while
  // a backup starts, and the backup waits for the lock at most that long.
  std::atomic<int> allowed{0};
  std::atomic<bool> failed{false};
  std::string failure;  // written by the writer before it sets failed
  std::thread writer([&] {
    try {
      Connection other;
      other.connect(dataFile(), key());
      other.setBusyTimeout(10000);
      while (!stop) {
        if (commits >= allowed) {
          std::this_thread::yield();
          continue;
        }
        try {
          // Each commit adds one row to both tables.
          other.transaction([&] {
            for (const char* t : {"出车登记", "回车登记"})
              other.execute(QStringLiteral("insert into [") + QString::fromUtf8(t) +
                            QStringLiteral("] ([车牌号码]) values('京B1')"));
          });
        } catch (const engine::EngineError& e) {
          // A writer that waited longer than its timeout (a loaded
          // machine) tries its commit again.
          if (e.kind() == engine::ErrorKind::Busy) continue;
          throw;
        }
        ++commits;
      }
    } catch (const std::exception& e) {
      failure = e.what();
      failed = true;
    }
  });
  live.setBusyTimeout(10000);
  const QString clb = backupFolder() + QStringLiteral("/car.clb");
  for (int round = 0; round < 5 && !failed; ++round) {
    allowed = (round + 1) * 20 + 30;
    while (commits < (round + 1) * 20 && !failed) std::this_thread::yield();
    const logic::Outcome done = logic::backupTo(live, backupFolder(), backupFolder(), key());
    ASSERT_TRUE(done.ok) << done.message.toStdString();
    const engine::FileSummary copy = summaryOf(clb);
    EXPECT_EQ(copy.table(QStringLiteral("出车登记"))->rows,
              copy.table(QStringLiteral("回车登记"))->rows);
    if (!failed) {
      EXPECT_GE(copy.table(QStringLiteral("出车登记"))->rows, (round + 1) * 20);
    }
  }
  stop = true;
  writer.join();
  EXPECT_FALSE(failed) << failure;
}

// The bytes are copied under the data file's shared lock: no other
// connection commits until they are all in the new file, and a commit
// after that is not in the backup.
TEST_F(DataFiles, BackupCopiesTheDataFilesBytesWhileNoWriterCanCommit) {
  open();
  addRows(live, 2, QStringLiteral("京C1"));
  Connection other;
  other.connect(dataFile(), key());
  other.setBusyTimeout(0);
  auto insert = [&] {
    other.execute(QStringLiteral("insert into [车辆档案] ([车牌号码]) values(:p)"),
                  {{QStringLiteral("p"),
                    QStringLiteral("京C%1").arg(countOf(other, QStringLiteral("车辆档案")) + 1)}});
  };
  QStringList refused;
  QStringList committed;
  logic::setStepHook([&](const char* step) {
    try {
      insert();
      committed << QString::fromLatin1(step);
    } catch (const engine::EngineError& e) {
      if (e.kind() == engine::ErrorKind::Busy) refused << QString::fromLatin1(step);
    }
  });
  const QByteArray before = bytesOf(dataFile());
  const logic::Outcome done = logic::backupTo(live, backupFolder(), backupFolder(), key());
  logic::setStepHook({});
  ASSERT_TRUE(done.ok) << done.message.toStdString();
  EXPECT_EQ(refused, (QStringList{QStringLiteral("copying"), QStringLiteral("copied")}));
  EXPECT_EQ(committed, (QStringList{QStringLiteral("written"), QStringLiteral("checked"),
                                    QStringLiteral("renamed")}));
  // The data file as it was when the copy began, byte for byte.
  EXPECT_EQ(bytesOf(logic::backupFile(backupFolder())), before);
  EXPECT_EQ(summaryOf(logic::backupFile(backupFolder())).table(QStringLiteral("车辆档案"))->rows,
            1);
  EXPECT_EQ(countOf(live, QStringLiteral("车辆档案")), 4);
}

TEST_F(DataFiles, BackupTargetIsTheFolderJoinedWithTheFileName) {
  EXPECT_EQ(logic::backupFile(QStringLiteral("/media/usb/")), QStringLiteral("/media/usb/car.clb"));
  EXPECT_EQ(logic::backupFile(QStringLiteral("/media/usb")), QStringLiteral("/media/usb/car.clb"));
  EXPECT_EQ(logic::backupFile(QStringLiteral("/")), QStringLiteral("/car.clb"));
}

// Targets that cannot take the backup: the previous car.clb stays, nothing
// is left behind, the connection stays usable.
struct BadTarget {
  const char* name;
  // Arranges the case under root and gives the folder to back up into.
  std::function<QString(const QString& root)> arrange;
  bool withoutOverrides = false;
  // What the message says first, before the new file's path; empty: only
  // that the backup failed.
  const char* says = "";
};
void PrintTo(const BadTarget& c, std::ostream* os) {
  *os << c.name;
}

class BadTargets : public DataFiles, public ::testing::WithParamInterface<BadTarget> {};

TEST_P(BadTargets, FailWithTheReasonAndLeaveThePreviousBackup) {
  const BadTarget& c = GetParam();
  const QString root = dataFolder() + QStringLiteral("/../targets");
  QDir().mkpath(root);
  const QString target = c.arrange(QDir::cleanPath(root));
  const QString clb = logic::backupFile(target);
  const QByteArray before = bytesOf(clb);
  const QStringList filesBefore = filesIn(target);
  const QByteArray data = bytesOf(dataFile());

  const int status = inChild([&] {
    if (c.withoutOverrides) dropFileOverrides();
    Connection c2;
    c2.connect(dataFile(), key());
    const logic::Outcome done = logic::backupTo(c2, target, backupFolder(), key());
    if (done.ok) return 1;
    if (!done.message.startsWith(QStringLiteral("备份失败："))) return 2;
    if (done.message.contains(key())) return 3;
    if (*c.says && !done.message.startsWith(QString::fromUtf8(c.says) + QLatin1Char('\n') +
                                            logic::newFileBeside(clb) + QLatin1Char('\n'))) {
      fprintf(stderr, "%s\n", done.message.toUtf8().constData());
      return 4;
    }
    c2.scalar(QStringLiteral("select count(*) from [车辆档案]"));
    return 0;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(bytesOf(clb), before);
  EXPECT_EQ(filesIn(target), filesBefore);
  EXPECT_EQ(bytesOf(dataFile()), data);
  if (!target.isEmpty())
    QFile::setPermissions(target,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

INSTANTIATE_TEST_SUITE_P(
    Backup, BadTargets,
    ::testing::Values(
        BadTarget{"read-only folder",
                  [](const QString& root) -> QString {
                    const QString f = root + QStringLiteral("/readonly");
                    QDir().mkpath(f);
                    writeBytes(f + QStringLiteral("/car.clb"), "previous");
                    QFile::setPermissions(f, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
                    return f;
                  },
                  true, "备份失败：备份文件夹不能写入，新的备份文件不能建立或写入："},
        BadTarget{"missing folder that is not the default",
                  [](const QString& root) -> QString { return root + QStringLiteral("/missing"); }},
        BadTarget{"car.clb that is a folder",
                  [](const QString& root) -> QString {
                    QDir().mkpath(root + QStringLiteral("/clbfolder/car.clb"));
                    return root + QStringLiteral("/clbfolder");
                  }},
        BadTarget{"empty path box", [](const QString&) -> QString { return QString(); }}),
    [](const auto& p) {
      QString n = QString::fromUtf8(p.param.name);
      n.replace(QLatin1Char(' '), QLatin1Char('_'))
          .remove(QLatin1Char('-'))
          .remove(QLatin1Char('.'));
      return n.toStdString();
    });

// The backup folder on a full disk: said as such, about the backup file.
TEST_F(DataFiles, BackupToAFullDiskSaysSoAboutTheBackupFile) {
  testsupport::SmallDisk disk(4 << 20);
  if (!disk.ok()) GTEST_SKIP() << "cannot mount a file system here";
  open();
  addRows(live, 20, QStringLiteral("京A00004"));
  const QString clb = logic::backupFile(disk.path());
  writeBytes(clb, "previous");
  disk.fill();
  const logic::Outcome done = logic::backupTo(live, disk.path(), backupFolder(), key());
  EXPECT_FALSE(done.ok);
  EXPECT_EQ(done.message,
            QStringLiteral("备份失败：备份文件夹所在的磁盘已满，新的备份文件不能写完：\n") +
                logic::newFileBeside(clb) + QStringLiteral("\ndatabase or disk is full"));
  EXPECT_EQ(bytesOf(clb), QByteArray("previous"));
  EXPECT_EQ(filesIn(disk.path()),
            (QStringList{QStringLiteral("car.clb"), QStringLiteral("filler")}));
  EXPECT_EQ(countOf(live, QStringLiteral("车辆档案")), 1);
}

// A failure after the rename: car.clb is the new backup, and that is said.
TEST_F(DataFiles, BackupThatCannotBeConfirmedOnDiskSaysItWasWritten) {
  open();
  addRows(live, 1, QStringLiteral("京A00005"));
  logic::setStepHook([](const char* step) {
    if (std::strcmp(step, "renamed") == 0)
      throw engine::EngineError(QStringLiteral("Input/output error"));
  });
  const logic::Outcome done = logic::backupTo(live, backupFolder(), backupFolder(), key());
  logic::setStepHook({});
  const QString clb = logic::backupFile(backupFolder());
  EXPECT_FALSE(done.ok);
  EXPECT_EQ(done.message, QStringLiteral("新的备份已写入备份文件，但不能确认它已存到磁盘上：\n") +
                              clb + QStringLiteral("\nInput/output error"));
  EXPECT_EQ(summaryOf(clb), engine::summarize(live));
  EXPECT_EQ(filesIn(backupFolder()), QStringList{QStringLiteral("car.clb")});
}

// --- restore ----------------------------------------------------------

// An empty SQLite database in the clear: one page of 4096 bytes.
QByteArray plainDatabase() {
  QByteArray b(4096, '\0');
  b.replace(0, 16, QByteArray("SQLite format 3\0", 16));
  auto put = [&](int at, quint32 v, int n) {
    for (int i = n - 1; i >= 0; --i, v >>= 8) b[at + i] = char(v & 0xff);
  };
  put(16, 4096, 2);  // page size
  b[18] = 1;         // write and read versions
  b[19] = 1;
  b[21] = 64;  // payload fractions
  b[22] = 32;
  b[23] = 32;
  put(24, 1, 4);  // change counter
  put(28, 1, 4);  // pages
  put(44, 4, 4);  // schema format
  put(56, 1, 4);  // UTF-8
  put(92, 1, 4);  // version-valid-for
  put(96, 3015002, 4);
  b[100] = 0x0d;               // an empty leaf table page
  put(105, 4096 & 0xffff, 2);  // content start (0 means 65536)
  return b;
}

// A backup of the fresh file with two vehicles, written beside the program.
QString goodBackup(const QString& dataFile, const QString& key, const QString& folder) {
  const QString f = folder + QStringLiteral("/good/car.clb");
  QDir().mkpath(QFileInfo(f).path());
  testsupport::copyFreshDataFile(f);
  Connection c;
  c.connect(f, key);
  addRows(c, 2, QStringLiteral("沪C00001"));
  addRows(c, 2, QStringLiteral("沪C00002"));
  (void)dataFile;
  return f;
}

// A backup in WAL mode as a program killed after its last commit leaves
// it: the file, its log holding the two vehicles, and the log's index.
QString walBackup(const QString& folder, const QString& key) {
  const QString p = folder + QStringLiteral("/wal.clb");
  const QStringList suffixes{QString(), QStringLiteral("-wal"), QStringLiteral("-shm")};
  testsupport::copyFreshDataFile(p);
  {
    Connection c;
    c.connect(p, key);
    EXPECT_EQ(c.scalar(QStringLiteral("PRAGMA journal_mode = WAL")).toString(),
              QStringLiteral("wal"));
    c.scalar(QStringLiteral("PRAGMA wal_autocheckpoint = 0"));
    addRows(c, 2, QStringLiteral("沪W00001"));
    addRows(c, 2, QStringLiteral("沪W00002"));
    for (const QString& s : suffixes) EXPECT_TRUE(QFile::copy(p + s, p + s + QStringLiteral(".k")));
  }
  // The close wrote the log into the file: the kept files go back.
  for (const QString& s : suffixes) {
    QFile::remove(p + s);
    EXPECT_TRUE(QFile::rename(p + s + QStringLiteral(".k"), p + s));
  }
  return p;
}

struct Candidate {
  const char* name;
  // Makes the candidate under folder; the data file and key for the cases
  // that need them.
  std::function<QString(const QString& folder, const QString& dataFile, const QString& key,
                        const QString& backupFolder)>
      make;
  const char* message;  // empty: restored
};
void PrintTo(const Candidate& c, std::ostream* os) {
  *os << c.name;
}

const char* const kNotAFile = "还原失败：所选的还原文件不存在或不是文件，当前数据未作任何改动。";
const char* const kNotABackup = "还原失败：所选文件不是有效的数据备份，当前数据未作任何改动。";
// A backup one version newer than the program.
const char* newerBackupText() {
  static const QByteArray text =
      QString::fromUtf8(
          "还原失败：数据文件的版本（%1）比本程序（%2）新，请使用新版程序。"
          "当前数据未作任何改动。")
          .arg(logic::kSchemaVersion + 1)
          .arg(logic::kSchemaVersion)
          .toUtf8();
  return text.constData();
}

class Candidates : public DataFiles, public ::testing::WithParamInterface<Candidate> {};

TEST_P(Candidates, OnlyACheckedBackupReplacesTheDataFile) {
  const Candidate& c = GetParam();
  const QString work = dataFolder() + QStringLiteral("/../candidates");
  QDir().mkpath(work);
  QDir().mkpath(backupFolder());
  const QString path = c.make(QDir::cleanPath(work), dataFile(), key(), backupFolder());
  open();
  addRows(live, 1, QStringLiteral("粤D00001"));
  const QByteArray candidateBefore = bytesOf(path);
  // What the candidate holds, read as the engine reads it (its log too).
  const engine::FileSummary candidateSummary = *c.message ? engine::FileSummary() : summaryOf(path);
  const QByteArray before = bytesOf(dataFile());
  const auto permissions = QFileInfo(dataFile()).permissions();

  const logic::Outcome done = logic::restoreFrom(live, lock, dataFile(), path, key());
  EXPECT_EQ(QFileInfo(dataFile()).permissions(), permissions);

  // The chosen file is only read (the data file chosen as its own backup
  // is replaced by its copy).
  if (path != dataFile()) {
    EXPECT_EQ(bytesOf(path), candidateBefore);
  }
  ASSERT_TRUE(live.isConnected());
  EXPECT_TRUE(lockedByUs());
  // Nothing is left beside the data file but a chosen file that was there.
  QStringList expected{QStringLiteral("car.cld")};
  if (QFileInfo(path).absolutePath() == QFileInfo(dataFile()).absolutePath() && path != dataFile())
    expected << QFileInfo(path).fileName();
  EXPECT_EQ(filesIn(dataFolder()), expected);
  if (*c.message) {
    EXPECT_FALSE(done.ok);
    EXPECT_EQ(done.message, QString::fromUtf8(c.message));
    EXPECT_EQ(bytesOf(dataFile()), before);
    EXPECT_EQ(countOf(live, QStringLiteral("车辆档案")), 1);
  } else {
    ASSERT_TRUE(done.ok) << done.message.toStdString();
    EXPECT_EQ(engine::summarize(live), candidateSummary);
    // In the program's journal mode, whatever the candidate's.
    EXPECT_EQ(live.scalar(QStringLiteral("PRAGMA journal_mode")).toString(),
              QStringLiteral("delete"));
    EXPECT_EQ(logic::checkOpenDataFile(live).problem, logic::DataFileProblem::None);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Restore, Candidates,
    ::testing::Values(
        Candidate{"preset backup folder",
                  [](const QString&, const QString&, const QString&, const QString& b) -> QString {
                    return b;
                  },
                  kNotAFile},
        Candidate{"missing file",
                  [](const QString& f, const QString&, const QString&, const QString&) -> QString {
                    return f + QStringLiteral("/missing.clb");
                  },
                  kNotAFile},
        Candidate{"text file",
                  [](const QString& f, const QString&, const QString&, const QString&) -> QString {
                    writeBytes(f + QStringLiteral("/x.clb"), "这不是数据备份\n");
                    return f + QStringLiteral("/x.clb");
                  },
                  kNotABackup},
        Candidate{"plain SQLite file",
                  [](const QString& f, const QString&, const QString&, const QString&) -> QString {
                    const QString p = f + QStringLiteral("/plain.clb");
                    writeBytes(p, plainDatabase());
                    return p;
                  },
                  kNotABackup},
        Candidate{"file keyed with another key",
                  [](const QString& f, const QString&, const QString&, const QString&) -> QString {
                    const QString p = f + QStringLiteral("/other.clb");
                    logic::writeFreshDataFile(p, QStringLiteral("another key"),
                                              QStringLiteral("9735"));
                    return p;
                  },
                  kNotABackup},
        Candidate{
            "good backup cut to half",
            [](const QString& f, const QString& d, const QString& k, const QString&) -> QString {
              const QString p = goodBackup(d, k, f);
              const QByteArray b = bytesOf(p);
              writeBytes(p, b.left(b.size() / 2));
              return p;
            },
            kNotABackup},
        Candidate{
            "good backup with one byte changed inside a page",
            [](const QString& f, const QString& d, const QString& k, const QString&) -> QString {
              const QString p = goodBackup(d, k, f);
              QByteArray b = bytesOf(p);
              b[3 * 4096 + 1000] = char(b[3 * 4096 + 1000] ^ 0x01);
              writeBytes(p, b);
              return p;
            },
            kNotABackup},
        Candidate{
            "right key without 回车登记",
            [](const QString& f, const QString&, const QString& k, const QString&) -> QString {
              const QString p = f + QStringLiteral("/notable.clb");
              testsupport::copyFreshDataFile(p);
              Connection c;
              c.connect(p, k);
              c.execute(QStringLiteral("drop table [回车登记]"));
              return p;
            },
            kNotABackup},
        Candidate{
            "a column missing",
            [](const QString& f, const QString&, const QString& k, const QString&) -> QString {
              const QString p = f + QStringLiteral("/nocolumn.clb");
              testsupport::copyFreshDataFile(p);
              Connection c;
              c.connect(p, k);
              c.execute(QStringLiteral("drop table [预警类型]"));
              c.execute(QStringLiteral("create table [预警类型] ([编号] integer)"));
              return p;
            },
            kNotABackup},
        // A backup that brings statements of its own, or tables built
        // otherwise than declared: the program's writes would not do what
        // they mean.
        Candidate{
            "trigger that empties both archives",
            [](const QString& f, const QString& d, const QString& k, const QString&) -> QString {
              const QString p = goodBackup(d, k, f);
              Connection c;
              c.connect(p, k);
              c.execute(
                  QStringLiteral("create trigger [t] after insert on [车辆档案] begin "
                                 "delete from [车辆档案]; delete from [驾驶人员]; end"));
              return p;
            },
            kNotABackup},
        Candidate{
            "view",
            [](const QString& f, const QString& d, const QString& k, const QString&) -> QString {
              const QString p = goodBackup(d, k, f);
              Connection c;
              c.connect(p, k);
              c.execute(QStringLiteral("create view [v] as select * from [出车登记]"));
              return p;
            },
            kNotABackup},
        Candidate{
            "key column no longer the integer primary key",
            [](const QString& f, const QString&, const QString& k, const QString&) -> QString {
              const QString p = f + QStringLiteral("/key.clb");
              testsupport::copyFreshDataFile(p);
              Connection c;
              c.connect(p, k);
              c.execute(QStringLiteral("drop table [部门名称]"));
              c.execute(QStringLiteral("create table [部门名称] ([编号] TEXT, [部门名称] TEXT)"));
              return p;
            },
            kNotABackup},
        Candidate{
            "extra NOT NULL column without default",
            [](const QString& f, const QString&, const QString& k, const QString&) -> QString {
              const QString p = f + QStringLiteral("/notnull.clb");
              testsupport::copyFreshDataFile(p);
              Connection c;
              c.connect(p, k);
              c.execute(QStringLiteral("drop table [费用合计]"));
              c.execute(logic::tableDef(QStringLiteral("费用合计"))
                            .createStatement()
                            .replace(QStringLiteral("[百公里油耗] TEXT"),
                                     QStringLiteral("[百公里油耗] TEXT, [x] TEXT NOT NULL")));
              return p;
            },
            kNotABackup},
        Candidate{
            "extra index",
            [](const QString& f, const QString& d, const QString& k, const QString&) -> QString {
              const QString p = goodBackup(d, k, f);
              Connection c;
              c.connect(p, k);
              c.execute(QStringLiteral("create index [mine] on [车辆档案] ([驾驶员])"));
              return p;
            },
            ""},
        Candidate{
            "newer schema version",
            [](const QString& f, const QString&, const QString& k, const QString&) -> QString {
              const QString p = f + QStringLiteral("/newer.clb");
              testsupport::copyFreshDataFile(p);
              Connection c;
              c.connect(p, k);
              c.execute(QStringLiteral("PRAGMA user_version = ") +
                        QString::number(logic::kSchemaVersion + 1));
              return p;
            },
            newerBackupText()},
        Candidate{
            "leftover copy of an interrupted restore",
            [](const QString&, const QString& d, const QString& k, const QString&) -> QString {
              const QString p = logic::newFileBeside(d);
              testsupport::copyFreshDataFile(p);
              (void)k;
              return p;
            },
            kNotABackup},
        Candidate{"good backup",
                  [](const QString& f, const QString& d, const QString& k,
                     const QString&) -> QString { return goodBackup(d, k, f); },
                  ""},
        Candidate{"backup in WAL mode with its last commits in the log",
                  [](const QString& f, const QString&, const QString& k,
                     const QString&) -> QString { return walBackup(f, k); },
                  ""},
        Candidate{"the live data file itself",
                  [](const QString&, const QString& d, const QString&, const QString&) -> QString {
                    return d;
                  },
                  ""}),
    [](const auto& p) {
      QString n = QString::fromUtf8(p.param.name);
      n.replace(QLatin1Char(' '), QLatin1Char('_'));
      n.remove(QLatin1Char('-'));
      QString out;
      for (QChar ch : n)
        if (ch.isLetterOrNumber() && ch.unicode() < 128)
          out += ch;
        else if (ch == QLatin1Char('_'))
          out += ch;
      return out.toStdString();
    });

TEST_F(DataFiles, RestoredFileHoldsTheBackupsRowsAndKeepsNothingBeside) {
  QDir().mkpath(backupFolder());
  const QString backup = goodBackup(dataFile(), key(), backupFolder());
  open();
  addRows(live, 5, QStringLiteral("粤D00001"));
  // Leftovers of an interrupted restore are not taken for anything.
  writeBytes(logic::newFileBeside(dataFile()), "leftover");
  writeBytes(logic::oldFileBeside(dataFile()), "leftover");
  for (const char* s : {"-journal", "-wal", "-shm"})
    writeBytes(logic::newFileBeside(dataFile()) + QLatin1String(s), "leftover");

  const logic::Outcome done = logic::restoreFrom(live, lock, dataFile(), backup, key());
  ASSERT_TRUE(done.ok) << done.message.toStdString();
  EXPECT_EQ(countOf(live, QStringLiteral("车辆档案")), 2);
  EXPECT_EQ(countOf(live, QStringLiteral("回车登记")), 4);
  EXPECT_EQ(filesIn(dataFolder()), QStringList{QStringLiteral("car.cld")});
  EXPECT_TRUE(lockedByUs());
}

// A backup written by the first version is restored and upgraded before
// the connection opens on it; the copy of its old content stays beside.
TEST_F(DataFiles, BackupOfAnOlderVersionIsRestoredUpgraded) {
  logic::setHashCost(logic::HashCost::Minimum);
  QDir().mkpath(backupFolder());
  const QString backup = backupFolder() + QStringLiteral("/car.clb");
  testsupport::writeVersion1File(backup, key());
  QMap<QString, QList<QStringList>> rows;
  {
    Connection c;
    c.connect(backup, key());
    testsupport::fillEveryTable(c);
    rows = testsupport::everyRow(c);
  }
  const QByteArray backupBytes = bytesOf(backup);
  open();

  const logic::Outcome done = logic::restoreFrom(live, lock, dataFile(), backup, key());
  ASSERT_TRUE(done.ok) << done.message.toStdString();
  EXPECT_EQ(bytesOf(backup), backupBytes);
  EXPECT_EQ(live.scalar(QStringLiteral("PRAGMA user_version")).toInt(), logic::kSchemaVersion);
  EXPECT_EQ(logic::checkOpenDataFile(live).problem, logic::DataFileProblem::None);
  EXPECT_EQ(countOf(live, QStringLiteral("出车登记")), 2);
  const QString copy = dataFile() + QStringLiteral(".v1");
  EXPECT_EQ(filesIn(dataFolder()),
            (QStringList{QStringLiteral("car.cld"), QStringLiteral("car.cld.v1")}));
  EXPECT_TRUE(done.message.startsWith(
      QString::fromUtf8("数据文件已由版本1升级到版本%1：").arg(logic::kSchemaVersion)))
      << done.message.toStdString();
  EXPECT_TRUE(done.message.endsWith(copy));
  Connection old;
  old.connect(copy, key());
  EXPECT_EQ(testsupport::everyRow(old), rows);
  EXPECT_TRUE(lockedByUs());
}

TEST_F(DataFiles, BackupOfANewerVersionIsRefusedWithBothVersions) {
  QDir().mkpath(backupFolder());
  const QString backup = goodBackup(dataFile(), key(), backupFolder());
  {
    Connection c;
    c.connect(backup, key());
    c.execute(QStringLiteral("PRAGMA user_version = %1").arg(logic::kSchemaVersion + 1));
  }
  open();
  const QByteArray before = bytesOf(dataFile());
  const logic::Outcome done = logic::restoreFrom(live, lock, dataFile(), backup, key());
  EXPECT_FALSE(done.ok);
  EXPECT_EQ(done.message, QString::fromUtf8(newerBackupText()));
  EXPECT_EQ(bytesOf(dataFile()), before);
  EXPECT_EQ(filesIn(dataFolder()), QStringList{QStringLiteral("car.cld")});
  ASSERT_TRUE(live.isConnected());
}

// The program's own copy beside the data file that cannot be read is not
// the candidate's fault.
TEST_F(DataFiles, RestoreWhoseCopyCannotBeReadSaysSoAboutTheCopy) {
  QDir().mkpath(backupFolder());
  const QString backup = goodBackup(dataFile(), key(), backupFolder());
  const QByteArray before = bytesOf(dataFile());
  const QString copy = logic::newFileBeside(dataFile());
  const int status = inChild([&] {
    dropFileOverrides();
    auto l = std::make_unique<DataFileLock>(dataFile());
    if (!l->take().ok()) return 2;
    Connection c;
    c.connect(dataFile(), key());
    logic::setStepHook([&](const char* step) {
      if (std::strcmp(step, "written") == 0) QFile::setPermissions(copy, {});
    });
    const logic::Outcome done = logic::restoreFrom(c, l, dataFile(), backup, key());
    const QString expected = QStringLiteral("还原失败：不能读取数据文件的新副本：\n") + copy +
                             QStringLiteral("\nunable to open database file\n") +
                             QStringLiteral("当前数据未作任何改动。");
    if (done.ok || done.message != expected) {
      fprintf(stderr, "%s\n", done.message.toUtf8().constData());
      return 1;
    }
    return c.isConnected() ? 0 : 3;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(bytesOf(dataFile()), before);
  EXPECT_EQ(filesIn(dataFolder()), QStringList{QStringLiteral("car.cld")});
}

TEST_F(DataFiles, AJournalBesideTheDataFileStopsTheReplacement) {
  QDir().mkpath(backupFolder());
  const QString backup = goodBackup(dataFile(), key(), backupFolder());
  open();
  const QByteArray before = bytesOf(dataFile());
  // The engine would play it into whatever file next carries the name.
  writeBytes(dataFile() + QStringLiteral("-journal"), QByteArray(512, 'j'));

  const logic::Outcome done = logic::restoreFrom(live, lock, dataFile(), backup, key());
  EXPECT_FALSE(done.ok);
  EXPECT_TRUE(done.message.contains(QStringLiteral("日志文件"))) << done.message.toStdString();
  EXPECT_EQ(bytesOf(dataFile()), before);
  ASSERT_TRUE(live.isConnected());
  EXPECT_EQ(countOf(live, QStringLiteral("车辆档案")), 0);
  EXPECT_FALSE(QFileInfo::exists(logic::newFileBeside(dataFile())));
  EXPECT_FALSE(QFileInfo::exists(logic::oldFileBeside(dataFile())));
}

// --- compaction -------------------------------------------------------

TEST_F(DataFiles, CompactionKeepsEverythingAndMakesTheFileSmaller) {
  open();
  for (int i = 0; i < 4; ++i) addRows(live, 100, QStringLiteral("京E%1").arg(i));
  for (const QString& t : logic::movementTables())
    live.execute(QStringLiteral("delete from [") + t + QStringLiteral("] where [编号] % 2 = 0"));
  live.execute(QStringLiteral("PRAGMA user_version = 1"));
  const engine::FileSummary before = engine::summarize(live);
  const qint64 sizeBefore = QFileInfo(dataFile()).size();
  const auto permissions = QFileInfo(dataFile()).permissions();
  writeBytes(logic::compactedFile(dataFile()), "leftover of an interrupted compaction");
  for (const char* s : {"-journal", "-wal", "-shm"})
    writeBytes(logic::compactedFile(dataFile()) + QLatin1String(s), "leftover");

  const logic::Outcome done = logic::compactDataFile(live, lock, dataFile(), key());
  ASSERT_TRUE(done.ok) << done.detail.toStdString();
  ASSERT_TRUE(live.isConnected());
  EXPECT_EQ(engine::summarize(live), before);
  EXPECT_FALSE(before.indexes.isEmpty());
  EXPECT_LT(QFileInfo(dataFile()).size(), sizeBefore);
  EXPECT_EQ(QFileInfo(dataFile()).permissions(), permissions);
  EXPECT_EQ(filesIn(dataFolder()), QStringList{QStringLiteral("car.cld")});
  EXPECT_TRUE(lockedByUs());
  EXPECT_EQ(logic::checkOpenDataFile(live).problem, logic::DataFileProblem::None);
}

TEST_F(DataFiles, FailedCompactionLeavesTheDataFileAndReopensOnIt) {
  open();
  addRows(live, 2, QStringLiteral("京F1"));
  const QByteArray before = bytesOf(dataFile());
  // Something that is not a leftover file stands in the copy's place; the
  // journal an earlier failed compaction left beside it goes all the same.
  QDir().mkpath(logic::compactedFile(dataFile()));
  writeBytes(logic::compactedFile(dataFile()) + QStringLiteral("-journal"), QByteArray(512, 'j'));

  const logic::Outcome done = logic::compactDataFile(live, lock, dataFile(), key());
  EXPECT_FALSE(done.ok);
  EXPECT_EQ(done.message,
            QStringLiteral("压缩失败,可能是其它程序也打开了此数据库，请退出其它程序后再试。"));
  EXPECT_EQ(bytesOf(dataFile()), before);
  ASSERT_TRUE(live.isConnected());
  EXPECT_EQ(countOf(live, QStringLiteral("车辆档案")), 1);
  EXPECT_TRUE(lockedByUs());
  EXPECT_EQ(filesIn(dataFolder()),
            (QStringList{QStringLiteral("car.cld"), QStringLiteral("car1.cld")}));
}

// --- a symbolic link as the data file --------------------------------

// The link stays; the file it points to gets the new content, and the
// commands' files are written and removed beside that file.
TEST_F(DataFiles, ASymbolicLinkAsTheDataFileStaysAndItsTargetIsReplaced) {
  QDir().mkpath(backupFolder());
  const QString backup = goodBackup(dataFile(), key(), backupFolder());
  const QString elsewhere = QDir::cleanPath(dataFolder() + QStringLiteral("/../elsewhere"));
  QDir().mkpath(elsewhere);
  const QString target = elsewhere + QStringLiteral("/vehicles.cld");
  ASSERT_TRUE(QFile::rename(dataFile(), target));
  ASSERT_TRUE(QFile::link(target, dataFile()));
  for (const bool restore : {true, false}) {
    SCOPED_TRACE(restore ? "restore" : "compaction");
    open();
    addRows(live, 1, QStringLiteral("粤L0000%1").arg(restore ? 1 : 2));
    const engine::FileSummary expected = restore ? summaryOf(backup) : engine::summarize(live);
    const logic::Outcome done = restore ? logic::restoreFrom(live, lock, dataFile(), backup, key())
                                        : logic::compactDataFile(live, lock, dataFile(), key());
    ASSERT_TRUE(done.ok) << done.message.toStdString() << done.detail.toStdString();
    EXPECT_TRUE(QFileInfo(dataFile()).isSymLink());
    EXPECT_EQ(QFileInfo(dataFile()).symLinkTarget(), target);
    EXPECT_EQ(engine::summarize(live), expected);
    EXPECT_EQ(filesIn(dataFolder()), QStringList{QStringLiteral("car.cld")});
    EXPECT_EQ(filesIn(elsewhere), QStringList{QStringLiteral("vehicles.cld")});
    EXPECT_TRUE(lockedByUs());
    close();
    EXPECT_EQ(summaryOf(target), expected);
  }
}

// --- the lock while the data file is replaced ------------------------

// A second program opens the data file just before the running one's
// restore or compaction renames the new file over it, and takes its lock
// just after: it is refused, and the running program holds the lock on
// the file it is connected to.
TEST_F(DataFiles, ASecondProgramLockingAcrossAReplacementIsRefused) {
  QDir().mkpath(backupFolder());
  const QString backup = goodBackup(dataFile(), key(), backupFolder());
  for (const bool restore : {true, false}) {
    SCOPED_TRACE(restore ? "restore" : "compaction");
    open();
    bool ran = false;
    logic::Outcome done;
    logic::setLockHook([&] {
      if (ran) return;  // the command's own lock on its new file
      ran = true;
      done = restore ? logic::restoreFrom(live, lock, dataFile(), backup, key())
                     : logic::compactDataFile(live, lock, dataFile(), key());
    });
    DataFileLock second(dataFile());
    const logic::DataFileCheck check = second.take();
    logic::setLockHook({});
    ASSERT_TRUE(ran);
    EXPECT_TRUE(done.ok) << done.message.toStdString() << done.detail.toStdString();
    EXPECT_EQ(check.problem, logic::DataFileProblem::InUse);
    EXPECT_FALSE(second.isTaken());
    EXPECT_TRUE(lockedByUs());
    close();
  }
}

// Compaction on a full disk keeps the fixed message and says why on a
// second line; nothing of the copy stays.
TEST(Compaction, OnAFullDiskSaysSoAndLeavesNothing) {
  testsupport::SmallDisk disk(8 << 20);
  if (!disk.ok()) GTEST_SKIP() << "cannot mount a file system here";
  const auto paths = logic::ProgramPaths::fromExecutable(disk.path() + QStringLiteral("/lumora"));
  const QString data = paths.dataFile();
  const QString key = logic::Settings::defaultDatabaseKey();
  testsupport::copyFreshDataFile(data);
  auto lock = std::make_unique<DataFileLock>(data);
  ASSERT_TRUE(lock->take().ok());
  Connection live;
  live.connect(data, key);
  for (int i = 0; i < 4; ++i) addRows(live, 150, QStringLiteral("京M%1").arg(i));
  const QByteArray before = bytesOf(data);
  ASSERT_GT(before.size(), 512 * 1024);
  disk.fill(64 * 1024);

  const logic::Outcome done = logic::compactDataFile(live, lock, data, key);
  EXPECT_FALSE(done.ok);
  EXPECT_EQ(done.message,
            QStringLiteral("压缩失败,可能是其它程序也打开了此数据库，请退出其它程序后再试。\n"
                           "数据文件所在的磁盘已满。"))
      << done.detail.toStdString();
  EXPECT_EQ(bytesOf(data), before);
  EXPECT_EQ(filesIn(paths.dataFolder()), QStringList{QStringLiteral("car.cld")});
  ASSERT_TRUE(live.isConnected());
  EXPECT_EQ(countOf(live, QStringLiteral("车辆档案")), 4);
  DataFileLock other(data);
  EXPECT_EQ(other.take().problem, logic::DataFileProblem::InUse);
}

// --- cleanup ----------------------------------------------------------

class Cleanup : public DataFiles {
 protected:
  void SetUp() override {
    open();
    addRows(live, 3, QStringLiteral("京G1"));
    live.execute(QStringLiteral("insert into [驾驶人员] ([姓名]) values('王五')"));
    live.execute(QStringLiteral("insert into [费用合计] ([车牌号码]) values('京G1')"));
  }
  QList<qint64> counts() {
    QList<qint64> out;
    for (const auto& t : logic::schemaTables()) out << countOf(live, t.name);
    return out;
  }
};

TEST_F(Cleanup, EmptiesTheSeventeenTablesOnlyAndKeepsTheCounters) {
  const engine::FileSummary before = engine::summarize(live);
  logic::cleanUp(live);
  const engine::FileSummary after = engine::summarize(live);
  for (const auto& t : before.tables) {
    SCOPED_TRACE(t.name.toStdString());
    const bool movement = logic::movementTables().contains(t.name);
    EXPECT_EQ(after.table(t.name)->rows, movement ? 0 : t.rows);
  }
  EXPECT_EQ(after.counters, before.counters);
  // A second cleanup succeeds and changes nothing.
  logic::cleanUp(live);
  EXPECT_EQ(engine::summarize(live), after);
}

TEST_F(Cleanup, AFailureAtAMiddleTableLeavesEveryTableAsItWas) {
  const QList<qint64> before = counts();
  live.execute(
      QStringLiteral("create trigger [refuse] before delete on [年审费用] "
                     "begin select raise(abort, '年审费用不能删除'); end"));
  EXPECT_THROW(logic::cleanUp(live), engine::EngineError);
  EXPECT_EQ(counts(), before);
  EXPECT_FALSE(live.inTransaction());
}

// --- disk full and kills ----------------------------------------------

enum class Command { Backup, Restore, Compaction };
const char* nameOf(Command c) {
  return c == Command::Backup ? "backup" : c == Command::Restore ? "restore" : "compaction";
}

// The files a command works on, arranged so that the old and the new
// content are told apart by their number of vehicles.
class Interrupted : public DataFiles, public ::testing::WithParamInterface<Command> {
 protected:
  void SetUp() override {
    QDir().mkpath(backupFolder());
    {
      Connection c;
      c.connect(dataFile(), key());
      for (int i = 0; i < 3; ++i) addRows(c, 60, QStringLiteral("京H%1").arg(i));
      for (const QString& t : logic::movementTables())
        c.execute(QStringLiteral("delete from [") + t + QStringLiteral("] where [编号] % 3 = 0"));
    }
    // A previous backup with one vehicle, the candidate of a restore with
    // two.
    clb = backupFolder() + QStringLiteral("/car.clb");
    testsupport::copyFreshDataFile(clb);
    {
      Connection c;
      c.connect(clb, key());
      addRows(c, 1, QStringLiteral("旧1"));
    }
    candidate = dataFolder() + QStringLiteral("/../restore.clb");
    testsupport::copyFreshDataFile(candidate);
    {
      Connection c;
      c.connect(candidate, key());
      addRows(c, 80, QStringLiteral("新1"));
      addRows(c, 1, QStringLiteral("新2"));
    }
    dataBefore = bytesOf(dataFile());
    clbBefore = bytesOf(clb);
  }

  // The files as SetUp left them, without anything beside them.
  void reset() {
    for (const QString& f : leftovers()) {
      QFile::remove(dataFolder() + QLatin1Char('/') + f);
      QFile::remove(backupFolder() + QLatin1Char('/') + f);
    }
    writeBytes(dataFile(), dataBefore);
    writeBytes(clb, clbBefore);
  }

  // Runs the command as the program does: lock, connection, command.
  logic::Outcome run(Command c) {
    auto l = std::make_unique<DataFileLock>(dataFile());
    if (!l->take().ok()) return {false, QStringLiteral("lock"), QString()};
    Connection conn;
    conn.connect(dataFile(), key());
    logic::Outcome done;
    switch (c) {
      case Command::Backup:
        done = logic::backupTo(conn, backupFolder(), backupFolder(), key());
        break;
      case Command::Restore:
        done = logic::restoreFrom(conn, l, dataFile(), candidate, key());
        break;
      case Command::Compaction:
        done = logic::compactDataFile(conn, l, dataFile(), key());
        break;
    }
    if (!conn.isConnected()) return {false, QStringLiteral("not connected"), QString()};
    conn.scalar(QStringLiteral("select count(*) from [车辆档案]"));
    return done;
  }

  // Vehicles in a file opened with the key; -1 when it does not open.
  qint64 vehiclesIn(const QString& path) {
    try {
      const engine::FileSummary s = summaryOf(path);
      return s.table(QStringLiteral("车辆档案"))->rows;
    } catch (const engine::EngineError&) {
      return -1;
    }
  }

  // The file the command writes holds its old content or its new content.
  void expectOldOrNew(Command c) {
    if (c == Command::Backup) {
      const qint64 v = vehiclesIn(clb);
      EXPECT_TRUE(v == 1 || v == 3) << v;
      EXPECT_EQ(bytesOf(dataFile()), dataBefore);
    } else {
      const qint64 v = vehiclesIn(dataFile());
      EXPECT_TRUE(v == 3 || v == (c == Command::Restore ? 2 : 3)) << v;
      EXPECT_EQ(bytesOf(clb), clbBefore);
    }
  }

  QStringList leftovers() {
    QStringList out;
    for (const QString& f : filesIn(dataFolder()))
      if (f != QLatin1String("car.cld")) out << f;
    for (const QString& f : filesIn(backupFolder()))
      if (f != QLatin1String("car.clb")) out << f;
    return out;
  }

  QString clb;
  QString candidate;
  QByteArray dataBefore;
  QByteArray clbBefore;
};

TEST_P(Interrupted, ADiskFullPartWayLeavesTheFilesAsTheyWere) {
  const Command c = GetParam();
  // Below the size of whatever the command writes.
  const qint64 size = std::min(QFileInfo(dataFile()).size(), QFileInfo(candidate).size());
  ASSERT_GT(size, 100 * 1024);
  for (const double part : {0.1, 0.3, 0.5}) {
    SCOPED_TRACE(part);
    const int status = inChild([&] {
      limitFileSize(qint64(double(size) * part));
      const logic::Outcome done = run(c);
      if (done.ok) return 1;
      if (done.message.isEmpty()) return 2;
      return 0;
    });
    EXPECT_EQ(status, 0) << nameOf(c);
    EXPECT_EQ(bytesOf(dataFile()), dataBefore);
    EXPECT_EQ(bytesOf(clb), clbBefore);
    EXPECT_EQ(leftovers(), QStringList());
  }
}

// The steps of each command, in order, as a run without a kill reaches
// them.
QStringList stepsOf(Command c) {
  const char* const backup = "copying copied written checked renamed";
  const char* const replacing =
      "written checked locked disconnected kept renamed synced connected removed";
  return QString::fromLatin1(c == Command::Backup ? backup : replacing).split(QLatin1Char(' '));
}

TEST_P(Interrupted, AKillAtEveryStepLeavesOldOrNewContentAndTheNextRunCleansUp) {
  const Command c = GetParam();
  constexpr int kKilled = 42;
  {
    reset();
    QStringList reached;
    logic::setStepHook([&](const char* step) { reached << QString::fromLatin1(step); });
    const logic::Outcome done = run(c);
    logic::setStepHook({});
    ASSERT_TRUE(done.ok) << done.message.toStdString();
    EXPECT_EQ(reached, stepsOf(c));
  }
  int steps = 0;
  for (int at = 0;; ++at) {
    SCOPED_TRACE(at);
    ASSERT_LT(at, 20);
    reset();
    const int status = inChild([&] {
      int reached = 0;
      logic::setStepHook([&](const char*) {
        if (reached++ == at) _exit(kKilled);
      });
      return run(c).ok ? 0 : 1;
    });
    expectOldOrNew(c);
    if (status == 0) break;
    ASSERT_EQ(status, kKilled);
    ++steps;
    // The next run removes what the killed one left.
    const logic::Outcome again = run(c);
    EXPECT_TRUE(again.ok) << again.message.toStdString() << again.detail.toStdString();
    EXPECT_EQ(leftovers(), QStringList());
  }
  EXPECT_EQ(steps, stepsOf(c).size()) << nameOf(c);
}

// A failure at any step of the replacement, the reconnect on the new
// file included, puts the old file back and reconnects on it.
class Replacing : public Interrupted {};

TEST_P(Replacing, AFailureAtAnyStepOfTheReplacementPutsTheOldFileBack) {
  const Command c = GetParam();
  for (const char* failing : {"locked", "disconnected", "kept", "renamed", "synced", "connected"}) {
    SCOPED_TRACE(failing);
    reset();
    logic::setStepHook([&](const char* step) {
      if (std::strcmp(step, failing) == 0) throw engine::EngineError(QStringLiteral("injected"));
    });
    const logic::Outcome done = run(c);
    logic::setStepHook({});
    EXPECT_FALSE(done.ok);
    EXPECT_FALSE(done.message.isEmpty());
    EXPECT_NE(done.message, QStringLiteral("not connected"));
    EXPECT_EQ(vehiclesIn(dataFile()), 3);
    EXPECT_EQ(leftovers(), QStringList());
  }
}

INSTANTIATE_TEST_SUITE_P(Commands, Replacing,
                         ::testing::Values(Command::Restore, Command::Compaction),
                         [](const auto& p) { return std::string(nameOf(p.param)); });
INSTANTIATE_TEST_SUITE_P(Commands, Interrupted,
                         ::testing::Values(Command::Backup, Command::Restore, Command::Compaction),
                         [](const auto& p) { return std::string(nameOf(p.param)); });

}  // namespace
