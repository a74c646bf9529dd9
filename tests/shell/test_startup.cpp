// Start-up: the program finds its data file and settings beside the
// executable, and refuses to run on a missing, foreign or wrongly keyed
// data file without touching it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "app/login.h"
#include "kit/tovikDM.h"
#include "platform/testing.h"
#include "shell/program.h"
#include "shell/shell_fixture.h"
#include "support/fixture.h"

namespace {

QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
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

TEST(StartUp, BadDataFileShowsTheEngineMessageAndLeavesTheFileAlone) {
  enum class Kind { Missing, WrongKey, NotADatabase };
  for (const Kind kind : {Kind::Missing, Kind::WrongKey, Kind::NotADatabase}) {
    SCOPED_TRACE(int(kind));
    platform::testing::Doubles doubles;
    testsupport::ProgramFolder folder;
    const QString data = folder.paths.dataFile();
    if (kind == Kind::Missing) QFile::remove(data);
    if (kind == Kind::WrongKey) {
      QSettings ini(folder.paths.settingsFile(), QSettings::IniFormat);
      ini.setValue(QStringLiteral("database/Password"), QStringLiteral("not-the-key"));
    }
    if (kind == Kind::NotADatabase) {
      QFile f(data);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write("plain text, not a data file");
    }
    const QByteArray before = readAll(data);
    Program program(folder.paths);
    EXPECT_FALSE(program.start());
    EXPECT_EQ(program.windows(), nullptr);
    EXPECT_FALSE(program.dm().mainADOC.isConnected());
    ASSERT_EQ(doubles.messages.shown.size(), 1);
    const auto& m = doubles.messages.shown.first();
    EXPECT_EQ(m.icon, platform::Icon::Error);
    EXPECT_EQ(m.caption, QStringLiteral("提示信息"));
    EXPECT_TRUE(m.text.contains(data)) << m.text.toStdString();
    EXPECT_FALSE(m.text.contains(QStringLiteral("not-the-key")));
    EXPECT_FALSE(m.text.contains(logic::Settings::defaultDatabaseKey()));
    EXPECT_EQ(QFile::exists(data), kind != Kind::Missing);
    EXPECT_EQ(readAll(data), before);
  }
}

}  // namespace
