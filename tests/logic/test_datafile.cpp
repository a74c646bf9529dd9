// The lock beside the data file: one program per data file, a lock left by
// a program that has ended is taken over, one of a running program never.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>

#include "logic/datafile.h"

namespace {

class DataFileLockTest : public ::testing::Test {
 protected:
  QString dataFile() const { return dir.filePath(QStringLiteral("car.cld")); }
  QString lockFile() const { return dataFile() + QStringLiteral(".lock"); }
  // A lock file as a program with this process id and name leaves it.
  void writeLock(qint64 pid, const QString& program, const QDateTime& modified = {}) {
    QFile f(lockFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::number(pid) + '\n' + program.toUtf8() + '\n' +
            QSysInfo::machineHostName().toUtf8() + '\n');
    if (modified.isValid()) {
      ASSERT_TRUE(f.setFileTime(modified, QFileDevice::FileModificationTime));
    }
  }
  QStringList files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
  QTemporaryDir dir;
};

TEST_F(DataFileLockTest, SecondLockIsRefusedUntilTheFirstIsReleased) {
  EXPECT_EQ(logic::DataFileLock::lockFileFor(dataFile()), lockFile());
  {
    logic::DataFileLock first(dataFile());
    ASSERT_TRUE(first.take().ok());
    EXPECT_TRUE(first.isTaken());
    EXPECT_TRUE(QFile::exists(lockFile()));
    logic::DataFileLock second(dataFile());
    const logic::DataFileCheck refused = second.take();
    EXPECT_EQ(refused.problem, logic::DataFileProblem::InUse);
    EXPECT_FALSE(second.isTaken());
    EXPECT_EQ(files(), QStringList{QStringLiteral("car.cld.lock")});
  }
  EXPECT_TRUE(files().isEmpty());
  logic::DataFileLock again(dataFile());
  EXPECT_TRUE(again.take().ok());
}

TEST_F(DataFileLockTest, LockOfAProgramThatHasEndedIsTakenOver) {
  // Above the largest process id Linux hands out.
  writeLock(4194305, QStringLiteral("lumora"));
  logic::DataFileLock lock(dataFile());
  ASSERT_TRUE(lock.take().ok());
  QFile f(lockFile());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readLine().trimmed(), QByteArray::number(QCoreApplication::applicationPid()));
}

TEST_F(DataFileLockTest, LockOfARunningProgramIsKeptHoweverOld) {
  const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
  writeLock(QCoreApplication::applicationPid(), QFileInfo(self).fileName(),
            QDateTime::currentDateTime().addDays(-2));
  logic::DataFileLock lock(dataFile());
  EXPECT_EQ(lock.take().problem, logic::DataFileProblem::InUse);
  EXPECT_TRUE(QFile::exists(lockFile()));
}

// A program that keeps out of memory dumps hides its name from other
// processes of the user: its lock then looks stale by name, yet is held.
TEST_F(DataFileLockTest, HeldLockIsKeptEvenWhenItsProgramCannotBeNamed) {
  logic::DataFileLock first(dataFile());
  ASSERT_TRUE(first.take().ok());
  writeLock(QCoreApplication::applicationPid(), QStringLiteral("/ERROR/"));
  logic::DataFileLock second(dataFile());
  EXPECT_EQ(second.take().problem, logic::DataFileProblem::InUse);
  EXPECT_TRUE(first.isTaken());
  EXPECT_TRUE(QFile::exists(lockFile()));
}

TEST_F(DataFileLockTest, FolderThatCannotBeWrittenIsSaid) {
  // Root writes whatever the permission bits say; the immutable attribute
  // stops it too.
  if (QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), dir.path()}) != 0)
    GTEST_SKIP() << "chattr +i is not available here";
  logic::DataFileLock lock(dataFile());
  const logic::DataFileCheck check = lock.take();
  QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), dir.path()});
  EXPECT_EQ(check.problem, logic::DataFileProblem::ReadOnly);
  EXPECT_EQ(check.detail, QStringLiteral("Operation not permitted"));
  EXPECT_TRUE(files().isEmpty());
}

}  // namespace
