// The program installed from the package: the user's first start copies
// the package's fresh data file into the user's data folder and says once
// where it is; later starts use that file and refuse a missing one as the
// portable layout does. Every window carries the program's icon.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "app/login.h"
#include "app/mainwindow.h"
#include "kit/svgpicture.h"
#include "kit/tovikDM.h"
#include "logic/userfolder.h"
#include "platform/testing.h"
#include "shell/program.h"
#include "shell/windows.h"
#include "support/fixture.h"

// Readable QString values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) {
  *os << '"' << s.toStdString() << '"';
}

namespace {

QStringList entries(const QString& folder) {
  QStringList out;
  QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) out << it.next().mid(folder.size());
  out.sort();
  return out;
}

// <root>/usr/bin/lumora with its package's folder, and a user's home.
class Installed : public ::testing::Test {
 protected:
  Installed() {
    QDir().mkpath(root.path() + QStringLiteral("/usr/bin"));
    testsupport::copyFreshDataFile(root.path() + QStringLiteral("/usr/share/lumora/car.cld"));
    paths = logic::ProgramPaths::locate(root.path() + QStringLiteral("/usr/bin/lumora"), QString(),
                                        home.path());
  }
  QTemporaryDir root, home;
  logic::ProgramPaths paths;
};

TEST_F(Installed, FirstStartSaysOnceWhereTheDataFileIsAndLaterStartsUseIt) {
  ASSERT_TRUE(paths.installed());
  const QStringList package = entries(root.path());
  {
    platform::testing::Doubles doubles;
    Program program(paths);
    ASSERT_TRUE(program.start()) << doubles.messages.lastText().toStdString();
    EXPECT_EQ(program.dm().mainADOC.path(), paths.dataFile());
    ASSERT_EQ(doubles.messages.shown.size(), 1);
    const auto& m = doubles.messages.shown.first();
    EXPECT_EQ(m.icon, platform::Icon::Warning);
    EXPECT_EQ(m.caption, QStringLiteral("提示信息"));
    EXPECT_EQ(m.text, logic::firstStartNotice(paths));
  }
  {
    platform::testing::Doubles doubles;
    Program program(paths);
    ASSERT_TRUE(program.start()) << doubles.messages.lastText().toStdString();
    EXPECT_EQ(program.dm().mainADOC.path(), paths.dataFile());
    EXPECT_TRUE(doubles.messages.shown.isEmpty()) << doubles.messages.lastText().toStdString();
  }
  EXPECT_EQ(entries(root.path()), package);

  // A data file gone later is refused, never made anew.
  ASSERT_TRUE(QFile::remove(paths.dataFile()));
  const QStringList user = entries(paths.folder);
  {
    platform::testing::Doubles doubles;
    Program program(paths);
    EXPECT_FALSE(program.start());
    EXPECT_EQ(doubles.messages.texts(),
              QStringList{QStringLiteral("数据文件不存在：\n") + paths.dataFile()});
  }
  EXPECT_EQ(entries(paths.folder), user);
}

TEST_F(Installed, UserFolderThatCannotBeMadeIsRefusedBeforeAnyWindow) {
  QFile f(home.path() + QStringLiteral("/.local"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  platform::testing::Doubles doubles;
  Program program(paths);
  EXPECT_FALSE(program.start());
  EXPECT_EQ(program.windows(), nullptr);
  EXPECT_EQ(doubles.messages.texts(),
            QStringList{QStringLiteral("无法打开数据文件：\n") + paths.dataFile() +
                        QStringLiteral("\n无法建立文件夹：") + paths.folder});
}

TEST(ProgramIcon, EveryWindowCarriesTheProgramsIcon) {
  platform::testing::Doubles doubles;
  testsupport::ProgramFolder folder;
  Program program(folder.paths);
  ASSERT_TRUE(program.start());
  const QImage emblem = svgPicture(QStringLiteral(":/icons/lumora.svg"), QSize(64, 64)).toImage();
  ASSERT_FALSE(emblem.isNull());
  for (QWidget* w : {static_cast<QWidget*>(program.windows()->login),
                     static_cast<QWidget*>(program.windows()->main)}) {
    SCOPED_TRACE(w->metaObject()->className());
    EXPECT_EQ(w->windowIcon().pixmap(QSize(64, 64), 1.0).toImage().convertToFormat(emblem.format()),
              emblem);
    // Drawn afresh with every device pixel on a denser screen.
    EXPECT_EQ(w->windowIcon().pixmap(QSize(32, 32), 2.0).size(), QSize(64, 64));
  }
  // The desktop entry's name, for the task bars that find the icon by it.
  EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("example.lumora.Lumora"));
}

}  // namespace
