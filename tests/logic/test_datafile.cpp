// The lock on the data file: one program per data file, whatever path
// reaches the file; a lock ends with the program that holds it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <functional>
#include <memory>

#include "logic/datafile.h"

namespace {

class DataFileLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QFile f(dataFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("data");
  }
  QString dataFile() const { return dir.filePath(QStringLiteral("car.cld")); }
  QStringList files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
  QTemporaryDir dir;
  QTemporaryDir other;  // a second program folder
};

TEST_F(DataFileLockTest, SecondLockIsRefusedUntilTheFirstIsReleased) {
  {
    logic::DataFileLock first(dataFile());
    ASSERT_TRUE(first.take().ok());
    EXPECT_TRUE(first.isTaken());
    EXPECT_TRUE(first.take().ok());  // taken twice by its holder: still one lock
    logic::DataFileLock second(dataFile());
    const logic::DataFileCheck refused = second.take();
    EXPECT_EQ(refused.problem, logic::DataFileProblem::InUse);
    EXPECT_FALSE(second.isTaken());
    // Nothing is written beside the data file.
    EXPECT_EQ(files(), QStringList{QStringLiteral("car.cld")});
  }
  logic::DataFileLock again(dataFile());
  EXPECT_TRUE(again.take().ok());
}

// Every way of reaching the same file meets the one lock.
struct PathCase {
  const char* name;
  // Makes another path to the data file; empty: none could be made.
  std::function<QString(const QString& dataFile, const QString& otherFolder)> make;
};

const PathCase kPaths[] = {
    {"same path", [](const QString& f, const QString&) -> QString { return f; }},
    {"path with dot segments",
     [](const QString& f, const QString&) -> QString {
       const QFileInfo fi(f);
       return fi.path() + QStringLiteral("/./../") + QFileInfo(fi.path()).fileName() +
              QLatin1Char('/') + fi.fileName();
     }},
    {"symbolic link in another folder",
     [](const QString& f, const QString& o) -> QString {
       const QString link = o + QStringLiteral("/car.cld");
       return QFile::link(f, link) ? link : QString();
     }},
    {"hard link in another folder",
     [](const QString& f, const QString& o) -> QString {
       const QString link = o + QStringLiteral("/car.cld");
       return ::link(QFile::encodeName(f).constData(), QFile::encodeName(link).constData()) == 0
                  ? link
                  : QString();
     }},
    {"symbolic link to a hard link",
     [](const QString& f, const QString& o) -> QString {
       const QString hard = o + QStringLiteral("/hard.cld");
       const QString soft = o + QStringLiteral("/soft.cld");
       return ::link(QFile::encodeName(f).constData(), QFile::encodeName(hard).constData()) == 0 &&
                      QFile::link(hard, soft)
                  ? soft
                  : QString();
     }},
};

TEST_F(DataFileLockTest, AnyPathToTheFileMeetsTheSameLock) {
  for (const PathCase& c : kPaths) {
    SCOPED_TRACE(c.name);
    QTemporaryDir folder;
    const QString path = c.make(dataFile(), folder.path());
    ASSERT_FALSE(path.isEmpty());
    for (const bool firstByOtherPath : {false, true}) {
      logic::DataFileLock first(firstByOtherPath ? path : dataFile());
      ASSERT_TRUE(first.take().ok());
      logic::DataFileLock second(firstByOtherPath ? dataFile() : path);
      EXPECT_EQ(second.take().problem, logic::DataFileProblem::InUse);
    }
  }
}

// What another program leaves beside the data file, or removes from
// there, does not matter: only the lock on the file itself counts.
TEST_F(DataFileLockTest, FilesBesideTheDataFileDoNotCount) {
  {
    // A lock file as an older program left it.
    QFile f(dataFile() + QStringLiteral(".lock"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::number(QCoreApplication::applicationPid()) + "\nlumora\nhost\n");
  }
  logic::DataFileLock first(dataFile());
  ASSERT_TRUE(first.take().ok());
  ASSERT_TRUE(QFile::remove(dataFile() + QStringLiteral(".lock")));
  logic::DataFileLock second(dataFile());
  EXPECT_EQ(second.take().problem, logic::DataFileProblem::InUse);
}

// Another process's lock holds while it runs and ends with it, killed or not.
TEST_F(DataFileLockTest, LockOfAnotherProcessEndsWithIt) {
  QProcess holder;
  // --close: the lock stays with flock itself, not with its cat, which
  // ends when the test closes its input.
  holder.start(QStringLiteral("flock"),
               {QStringLiteral("--exclusive"), QStringLiteral("--nonblock"),
                QStringLiteral("--close"), dataFile(), QStringLiteral("cat")});
  ASSERT_TRUE(holder.waitForStarted());
  logic::DataFileLock lock(dataFile());
  // Waits for the holder to take it; no speed is asserted.
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        logic::DataFileLock probe(dataFile());
        return probe.take().problem == logic::DataFileProblem::InUse ||
               holder.state() == QProcess::NotRunning;
      },
      60000));
  ASSERT_EQ(holder.state(), QProcess::Running);
  EXPECT_EQ(lock.take().problem, logic::DataFileProblem::InUse);
  holder.kill();
  ASSERT_TRUE(holder.waitForFinished());
  holder.closeWriteChannel();
  // The command flock started holds a copy of the descriptor from the fork
  // until it closes it before running; then the lock is free.
  EXPECT_TRUE(QTest::qWaitFor([&] { return lock.take().ok(); }, 60000));
}

// A restore or a compaction of the program holding the lock renames its
// new file, already locked, over the data file; a second program that
// opened the path just before and locks just after must meet that lock.
TEST_F(DataFileLockTest, RenameBetweenOpenAndLockMeetsTheLockOnTheNewFile) {
  for (const bool newFileLocked : {true, false}) {
    SCOPED_TRACE(newFileLocked ? "new file locked by its writer" : "new file not locked");
    const QString newFile = dataFile() + QStringLiteral(".new");
    {
      QFile f(newFile);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("new data");
    }
    auto first = std::make_unique<logic::DataFileLock>(dataFile());
    ASSERT_TRUE(first->take().ok());
    logic::DataFileLock moved(newFile);
    if (newFileLocked) {
      ASSERT_TRUE(moved.take().ok());
    }
    bool renamed = false;
    logic::setLockHook([&] {
      if (renamed) return;
      renamed = true;
      // The writer's steps: rename, then the old file's lock goes.
      ASSERT_TRUE(::rename(QFile::encodeName(newFile).constData(),
                           QFile::encodeName(dataFile()).constData()) == 0);
      first.reset();
    });
    logic::DataFileLock second(dataFile());
    const logic::DataFileCheck check = second.take();
    logic::setLockHook({});
    EXPECT_TRUE(renamed);
    if (newFileLocked) {
      EXPECT_EQ(check.problem, logic::DataFileProblem::InUse);
    } else {
      // Held on the file that carries the name now.
      ASSERT_TRUE(check.ok());
      logic::DataFileLock third(dataFile());
      EXPECT_EQ(third.take().problem, logic::DataFileProblem::InUse);
    }
  }
}

TEST_F(DataFileLockTest, MissingFileIsSaid) {
  logic::DataFileLock lock(dir.filePath(QStringLiteral("none.cld")));
  EXPECT_EQ(lock.take().problem, logic::DataFileProblem::Missing);
  EXPECT_FALSE(lock.isTaken());
  EXPECT_EQ(files(), QStringList{QStringLiteral("car.cld")});
}

// The lock writes nothing: a folder that cannot be written takes it (the
// data file's own check then says that it cannot be written).
TEST_F(DataFileLockTest, FolderThatCannotBeWrittenStillTakesTheLock) {
  // Root writes whatever the permission bits say; the immutable attribute
  // stops it too.
  if (QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), dir.path()}) != 0)
    GTEST_SKIP() << "chattr +i is not available here";
  logic::DataFileCheck check;
  {
    logic::DataFileLock lock(dataFile());
    check = lock.take();
  }
  QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), dir.path()});
  EXPECT_TRUE(check.ok()) << check.detail.toStdString();
  EXPECT_EQ(files(), QStringList{QStringLiteral("car.cld")});
}

}  // namespace
