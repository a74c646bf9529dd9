// Files written for the user: the ordinary mode for new files whatever mode
// they were written with, renamed over the target, and a failed rename that
// leaves the target alone.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/userfile.h"

namespace {

// Sets the umask for one case and puts the previous one back.
class Umask {
 public:
  explicit Umask(mode_t mask) : previous_(::umask(mask)) {}
  ~Umask() { ::umask(previous_); }
  Umask(const Umask&) = delete;
  Umask& operator=(const Umask&) = delete;

 private:
  mode_t previous_;
};

unsigned modeOf(const QString& path) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return ~0u;
  return unsigned(st.st_mode & 07777);
}

bool writeFile(const QString& path, const QByteArray& bytes, mode_t mode) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return false;
  f.write(bytes);
  f.close();
  return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

QByteArray readFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class UserFileTest : public ::testing::Test {
 protected:
  QString path(const char* name) const {
    return QDir(folder.path()).filePath(QString::fromUtf8(name));
  }
  QTemporaryDir folder;
};

TEST_F(UserFileTest, FinishedFileGetsTheOrdinaryModeForNewFiles) {
  struct Case {
    const char* name;
    mode_t umask;
    unsigned expected;
    int oldTargetMode;  // -1: no target yet
  };
  for (const Case& c :
       {Case{"umask 022, new target", 022, 0644, -1}, Case{"umask 027, new target", 027, 0640, -1},
        Case{"umask 002, new target", 002, 0664, -1}, Case{"umask 077, new target", 077, 0600, -1},
        Case{"umask 022 over a private target", 022, 0644, 0600},
        Case{"umask 022 over an executable target", 022, 0644, 0755}}) {
    const Umask mask(c.umask);
    EXPECT_EQ(platform::ordinaryFileMode(), c.expected) << c.name;
    const QString target = path("车辆.xlsx");
    QFile::remove(target);
    if (c.oldTargetMode >= 0) {
      ASSERT_TRUE(writeFile(target, "old", mode_t(c.oldTargetMode)));
    }
    // Written the way temporary files are: readable by the owner only.
    const QString written = path(".车辆.tmp");
    ASSERT_TRUE(writeFile(written, "new", 0600));

    QString why;
    EXPECT_TRUE(platform::finishUserFile(written, target, &why))
        << c.name << " " << why.toStdString();
    EXPECT_EQ(modeOf(target), c.expected) << c.name;
    EXPECT_EQ(readFile(target), QByteArray("new")) << c.name;
    EXPECT_FALSE(QFile::exists(written)) << c.name;
  }
  // Reading the umask leaves it as it was.
  const Umask outer(027);
  EXPECT_EQ(platform::ordinaryFileMode(), 0640u);
  const mode_t after = ::umask(027);
  EXPECT_EQ(after, mode_t(027));
}

TEST_F(UserFileTest, FailedFinishSaysWhyAndLeavesTheTargetAlone) {
  struct Case {
    const char* name;
    const char* target;
    bool targetIsFolder;
    bool writtenExists;
  };
  for (const Case& c : {Case{"into a missing folder", "没有/车辆.xlsx", false, true},
                        Case{"over a folder", "占用.xlsx", true, true},
                        Case{"nothing written", "车辆.csv", false, false}}) {
    const QString target = path(c.target);
    if (c.targetIsFolder) {
      ASSERT_TRUE(QDir().mkpath(target));
    }
    const QString written = path(".写入.tmp");
    QFile::remove(written);
    if (c.writtenExists) {
      ASSERT_TRUE(writeFile(written, "new", 0600));
    }

    QString why;
    EXPECT_FALSE(platform::finishUserFile(written, target, &why)) << c.name;
    EXPECT_FALSE(why.isEmpty()) << c.name;
    EXPECT_EQ(QFileInfo(target).isDir(), c.targetIsFolder) << c.name;
    EXPECT_FALSE(QFileInfo(target).isFile()) << c.name;
    // What was written stays for the caller to remove.
    EXPECT_EQ(QFile::exists(written), c.writtenExists) << c.name;
  }
}

}  // namespace
