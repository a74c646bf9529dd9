// Where the program keeps its files: beside the executable when its folder
// holds a data folder (portable), else in the user's data folder, which an
// installed program's first start sets up with a copy of the package's
// fresh data file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <functional>

#include "logic/settings.h"
#include "logic/userfolder.h"
#include "support/disk.h"

// Readable QString values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) {
  *os << '"' << s.toStdString() << '"';
}

namespace {

// A file that cannot be opened and an empty file both give empty bytes, so a missing file shows up
// as a failed comparison with the expected content.
QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Makes the parent folders first, so callers may name a path in a folder that does not exist yet.
// The assertion ends only this helper: it marks the test as failed, but the caller runs on.
void writeAll(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

// Every entry under a folder with its bytes ("folder" for a folder).
QMap<QString, QByteArray> contents(const QString& folder) {
  // The map sorts its keys, so keys() can be compared with a literal list whatever order the disk
  // yields.
  QMap<QString, QByteArray> out;
  // The System filter also lists broken links, which the dangling link case needs for its
  // comparison of before and after to notice the link.
  QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    // The key is the path with the length of the folder argument cut off. A folder given with its
    // trailing separator yields "data/car.cld", one given without yields "/usr/bin/lumora".
    out[path.mid(folder.size())] = it.fileInfo().isDir() ? QByteArray("folder") : readAll(path);
  }
  return out;
}

// A prefix as a package installs it: <root>/usr/bin/lumora, with the fresh
// data file and the manual in <root>/usr/share/lumora; and a home folder.
class Installation : public ::testing::Test {
 protected:
  Installation() {
    writeAll(exe(), "program");
    writeAll(share() + QStringLiteral("car.cld"), fresh);
    writeAll(share() + QStringLiteral("readme.htm"), manual);
  }
  QString exe() const { return root.path() + QStringLiteral("/usr/bin/lumora"); }
  QString share() const { return root.path() + QStringLiteral("/usr/share/lumora/"); }
  QString home() const { return homeDir.path(); }
  // The layout is worked out from the disk at each call, so a test must arrange its files before
  // calling this. The null second argument stands for an unset XDG_DATA_HOME.
  logic::ProgramPaths installed() const {
    return logic::ProgramPaths::locate(exe(), QString(), home());
  }

  QTemporaryDir root, homeDir;
  // Must stay larger than the small disk of the full-disk test: 70000 bytes against 64 * 1024 =
  // 65536.
  const QByteArray fresh = QByteArray(70000, 'f');
  const QByteArray manual = "<html>操作手册</html>";
};

// The package's fresh data file is present in every case, so it is the entry named "data" beside
// the executable that decides for the portable layout, whatever kind of entry it is.
TEST_F(Installation, LayoutIsPortableWheneverTheProgramFolderHoldsData) {
  struct Case {
    const char* name;
    std::function<void(const QString& binFolder)> arrange;
  };
  const Case cases[] = {
      {"data folder", [](const QString& bin) { QDir().mkpath(bin + QStringLiteral("data")); }},
      {"file named data", [](const QString& bin) { writeAll(bin + QStringLiteral("data"), "x"); }},
      {"dangling link named data",
       [](const QString& bin) {
         // QFile::exists follows links and reports false for this one, so the case passes only if
         // the entry itself is looked for and not its target.
         QFile::link(bin + QStringLiteral("nowhere"), bin + QStringLiteral("data"));
       }},
  };
  const QString bin = root.path() + QStringLiteral("/usr/bin/");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange(bin);
    const logic::ProgramPaths p = logic::ProgramPaths::locate(exe(), QString(), home());
    EXPECT_FALSE(p.installed());
    EXPECT_EQ(p.folder, bin);
    EXPECT_EQ(p.dataFile(), bin + QStringLiteral("data/car.cld"));
    EXPECT_EQ(p.settingsFile(), exe() + QStringLiteral(".INI"));
    EXPECT_EQ(p.manualFile(), bin + QStringLiteral("readme.htm"));
    EXPECT_EQ(p.backupFolder(), bin + QStringLiteral("backup"));
    // Nothing set up, nothing copied.
    const auto before = contents(root.path());
    EXPECT_TRUE(logic::setUpUserFolder(p).check.ok());
    EXPECT_EQ(contents(root.path()), before);
    EXPECT_TRUE(contents(home()).isEmpty());
    // The cases share one installation, so each must take its entry away again. QFile::remove
    // handles the file and the link, removing the link itself, while the folder needs
    // removeRecursively.
    QFile::remove(bin + QStringLiteral("data"));
    QDir(bin + QStringLiteral("data")).removeRecursively();
  }
}

TEST_F(Installation, WithoutAPackagedDataFileTheLayoutStaysPortable) {
  // A program folder whose data folder went away: refused beside the
  // executable as before, not looked for elsewhere.
  QFile::remove(share() + QStringLiteral("car.cld"));
  // With neither a data folder beside the executable nor a packaged data file to copy, the layout
  // falls back to portable, and the data file it names does not exist.
  const logic::ProgramPaths p = installed();
  EXPECT_FALSE(p.installed());
  EXPECT_EQ(p.dataFile(), root.path() + QStringLiteral("/usr/bin/data/car.cld"));
}

TEST_F(Installation, InstalledFilesLieInTheUsersDataFolder) {
  struct Case {
    const char* name;
    QString xdg;
    QString folder;  // expected, without the trailing separator
  };
  // The blank and the Chinese characters check that the path passes through unharmed. The folder
  // is not created, as only the computed paths are compared.
  const QString xdg = root.path() + QStringLiteral("/xdg 数据");
  const Case cases[] = {
      {"XDG_DATA_HOME", xdg, xdg + QStringLiteral("/lumora")},
      {"XDG_DATA_HOME with a trailing separator", xdg + QLatin1Char('/'),
       xdg + QStringLiteral("/lumora")},
      {"unset", QString(), home() + QStringLiteral("/.local/share/lumora")},
      {"relative, so ignored", QStringLiteral("share"),
       home() + QStringLiteral("/.local/share/lumora")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const logic::ProgramPaths p = logic::ProgramPaths::locate(exe(), c.xdg, home());
    ASSERT_TRUE(p.installed());
    EXPECT_EQ(p.packageFolder, share());
    // Only the folder itself carries a trailing separator; dataFolder() and backupFolder() end
    // without one. A separator already present in XDG_DATA_HOME must not be doubled.
    EXPECT_EQ(p.folder, c.folder + QLatin1Char('/'));
    EXPECT_EQ(p.dataFile(), c.folder + QStringLiteral("/data/car.cld"));
    EXPECT_EQ(p.dataFolder(), c.folder + QStringLiteral("/data"));
    EXPECT_EQ(p.settingsFile(), c.folder + QStringLiteral("/lumora.INI"));
    EXPECT_EQ(p.manualFile(), c.folder + QStringLiteral("/readme.htm"));
    EXPECT_EQ(p.backupFolder(), c.folder + QStringLiteral("/backup"));
    EXPECT_EQ(p.freshDataFile(), share() + QStringLiteral("car.cld"));
    EXPECT_EQ(p.programPath, exe());
  }
}

TEST_F(Installation, FirstStartCopiesTheFreshDataFileOnceAndLeavesThePackageAlone) {
  // Taken before the first set-up and compared after the second. The home folder is a separate
  // temporary folder, so the user's copies do not disturb the comparison.
  const auto package = contents(root.path());
  const logic::ProgramPaths p = installed();
  const logic::UserFolderSetUp first = logic::setUpUserFolder(p);
  ASSERT_TRUE(first.check.ok()) << first.check.detail.toStdString();
  EXPECT_TRUE(first.copiedDataFile);
  EXPECT_EQ(readAll(p.dataFile()), fresh);
  EXPECT_EQ(readAll(p.manualFile()), manual);
  // The user's records are the user's only; no staging folder is left.
  EXPECT_EQ(QFileInfo(p.dataFile()).permissions() & (QFile::ReadOther | QFile::ReadGroup),
            QFile::Permissions());
  EXPECT_EQ(contents(p.folder).keys(),
            (QStringList{QStringLiteral("data"), QStringLiteral("data/car.cld"),
                         QStringLiteral("readme.htm")}));
  const QString notice = logic::firstStartNotice(p);
  EXPECT_TRUE(notice.contains(p.dataFile())) << notice.toStdString();
  // The folder must also be named by itself, at the end of a line or of the text. A plain search
  // would already succeed on the data file's path, which starts with the same folder.
  EXPECT_TRUE(notice.contains(home() + QStringLiteral("/.local/share/lumora\n")) ||
              notice.endsWith(home() + QStringLiteral("/.local/share/lumora")))
      << notice.toStdString();

  // Later starts use the user's file as it is.
  writeAll(p.dataFile(), "the user's records");
  const logic::UserFolderSetUp second = logic::setUpUserFolder(p);
  EXPECT_TRUE(second.check.ok());
  EXPECT_FALSE(second.copiedDataFile);
  EXPECT_EQ(readAll(p.dataFile()), QByteArray("the user's records"));
  EXPECT_EQ(contents(root.path()), package);
}

TEST_F(Installation, ADataFolderThatIsThereIsNeverFilled) {
  // Once "data" is there, a missing data file is the checks' to refuse.
  struct Case {
    const char* name;
    std::function<void(const logic::ProgramPaths&)> arrange;
  };
  const Case cases[] = {
      {"empty data folder", [](const logic::ProgramPaths& p) { QDir().mkpath(p.dataFolder()); }},
      {"file named data", [](const logic::ProgramPaths& p) { writeAll(p.dataFolder(), "x"); }},
      {"data folder with a settings file beside it",
       [](const logic::ProgramPaths& p) {
         QDir().mkpath(p.dataFolder());
         writeAll(p.settingsFile(), "[tovik]\nInput=pinyin\n");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const logic::ProgramPaths p = installed();
    c.arrange(p);
    const logic::UserFolderSetUp s = logic::setUpUserFolder(p);
    EXPECT_TRUE(s.check.ok());
    EXPECT_FALSE(s.copiedDataFile);
    EXPECT_FALSE(QFile::exists(p.dataFile()));
    // Clears the user's folder for the next case. A data folder left by the first case would keep
    // writeAll from opening a file of that name in the second.
    QDir(p.folder).removeRecursively();
  }
}

// Unlike the data file, which belongs to the user after the first copy, the manual is replaced at
// a later start when the package's differs.
TEST_F(Installation, ManualCopyFollowsThePackage) {
  const logic::ProgramPaths p = installed();
  ASSERT_TRUE(logic::setUpUserFolder(p).check.ok());
  writeAll(share() + QStringLiteral("readme.htm"), "<html>新版</html>");
  ASSERT_TRUE(logic::setUpUserFolder(p).check.ok());
  EXPECT_EQ(readAll(p.manualFile()), QByteArray("<html>新版</html>"));
}

TEST_F(Installation, FolderThatCannotBeMadeIsRefusedWithoutAnyCopy) {
  // A plain file in place of a parent folder makes creation fail even for a user whom permissions
  // would not stop.
  writeAll(home() + QStringLiteral("/.local/share"), "a file where the folder should be");
  const logic::ProgramPaths p = installed();
  const logic::UserFolderSetUp s = logic::setUpUserFolder(p);
  EXPECT_EQ(s.check.problem, logic::DataFileProblem::Other);
  EXPECT_TRUE(s.check.detail.contains(QStringLiteral("/.local/share/lumora")))
      << s.check.detail.toStdString();
  EXPECT_FALSE(s.copiedDataFile);
}

TEST_F(Installation, CopyOnAFullDiskLeavesNoDataFolderAndTheNextStartCopies) {
  testsupport::SmallDisk disk(64 * 1024);
  if (!disk.ok()) GTEST_SKIP() << "no tmpfs can be mounted here";
  // The disk is passed as XDG_DATA_HOME, so the user's folder lies on it while the package stays
  // on the ordinary disk.
  const logic::ProgramPaths p = logic::ProgramPaths::locate(exe(), disk.path(), home());
  const logic::UserFolderSetUp full = logic::setUpUserFolder(p);
  EXPECT_EQ(full.check.problem, logic::DataFileProblem::Full);
  EXPECT_FALSE(full.copiedDataFile);
  // Neither a half data file nor a staging folder stays.
  EXPECT_EQ(contents(p.folder).keys(), QStringList{QStringLiteral("readme.htm")});

  // Five bytes fit on the same disk. As the failed start left no data folder, this one counts as a
  // first start again and copies.
  writeAll(share() + QStringLiteral("car.cld"), "small");
  const logic::UserFolderSetUp next = logic::setUpUserFolder(p);
  EXPECT_TRUE(next.check.ok());
  EXPECT_TRUE(next.copiedDataFile);
  EXPECT_EQ(readAll(p.dataFile()), QByteArray("small"));
}

}  // namespace
