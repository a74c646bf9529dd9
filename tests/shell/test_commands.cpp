// Every wired command of the main window reaches its window, after the gate.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <functional>

#include "app/mainwindow.h"
#include "logic/datafile.h"
#include "logic/replacement.h"
#include "shell/shell_fixture.h"
#include "support/fixture.h"
#include "support/ui.h"

namespace {

TEST(Commands, WiredCommandsOpenTheirWindows) {
  const struct {
    const char* caption;
    bool toolBar;
    const char* title;
  } cases[] = {{"车辆档案", false, "车辆档案"},         {"驾驶人员", false, "驾驶人员"},
               {"操作权限", false, "操作人员权限设置"}, {"更改密码", true, "更改密码"},
               {"用户信息", true, "用户信息设置"},      {"重新登陆", true, "重新登陆"},
               {"设置输入法", false, "设置输入法"},     {"数据备份", false, "数据备份"},
               {"数据恢复", false, "数据恢复"},         {"数据压缩", false, "数据压缩"},
               {"数据清理", false, "数据清理"}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.caption);
    testsupport::WindowsApp app;
    Windows& w = app.windows();
    app.session.setSignedInOperator(QStringLiteral("超级用户"));
    // 操作权限 with no ordinary operator still shows its window.
    app.doubles.modal.then([](QDialog*) {});
    w.main->runCommand(QString::fromUtf8(k.caption), k.toolBar);
    ASSERT_FALSE(app.doubles.modal.shownTitles.isEmpty());
    EXPECT_EQ(app.doubles.modal.shownTitles.first(), QString::fromUtf8(k.title));
    EXPECT_TRUE(app.doubles.messages.shown.isEmpty())
        << app.doubles.messages.lastText().toStdString();
  }
}

TEST(Commands, ARefusedRegisterCommandOpensNothing) {
  testsupport::WindowsApp app;
  Windows& w = app.windows();
  app.exec(QStringLiteral("insert into [操作人员] values('张三','x')"));
  app.session.setSignedInOperator(QStringLiteral("张三"));
  w.main->runCommand(QStringLiteral("车辆档案"));
  EXPECT_TRUE(app.doubles.modal.shownTitles.isEmpty());
  EXPECT_EQ(app.doubles.messages.lastText(), QStringLiteral("对不起，您无权进行车辆档案操作！"));
  EXPECT_FALSE(app.dm.ADODS_clda.isOpen());
}

TEST(Commands, MaintenanceCommandsPassTheirGate) {
  for (const char* caption : {"数据备份", "数据恢复", "数据压缩", "数据清理"}) {
    SCOPED_TRACE(caption);
    testsupport::WindowsApp app;
    Windows& w = app.windows();
    app.exec(QStringLiteral("insert into [操作人员] values('张三','x')"));
    app.session.setSignedInOperator(QStringLiteral("张三"));
    w.main->runCommand(QString::fromUtf8(caption));
    EXPECT_TRUE(app.doubles.modal.shownTitles.isEmpty());
    ASSERT_EQ(app.doubles.messages.shown.size(), 1);
    EXPECT_EQ(app.doubles.messages.shown.first().icon, platform::Icon::Error);
    EXPECT_EQ(app.doubles.messages.lastText(),
              QStringLiteral("对不起，您无权进行%1操作！").arg(QString::fromUtf8(caption)));
  }
}

// The main window's panel reset empties today's vehicle reminders after
// cleanup, compaction and restore.
TEST(Commands, MaintenanceCommandsResetThePanel) {
  for (const char* caption : {"数据清理", "数据压缩", "数据恢复"}) {
    SCOPED_TRACE(caption);
    testsupport::WindowsApp app;
    Windows& w = app.windows();
    logic::DataFileLock lock(app.folder.paths.dataFile());
    ASSERT_TRUE(lock.take().ok());
    app.session.setSignedInOperator(QStringLiteral("超级用户"));
    ASSERT_TRUE(logic::backupTo(app.dm.mainADOC, app.folder.paths.backupFolder(),
                                app.folder.paths.backupFolder(), app.folder.key())
                    .ok);
    app.exec(QStringLiteral("insert into [车辆今日提醒] ([车牌号码]) values('京A1')"));
    app.exec(QStringLiteral("insert into [出车登记] ([车牌号码]) values('京A1')"));
    const QString button =
        QString::fromUtf8(caption) == QStringLiteral("数据清理")   ? QStringLiteral("开始清理")
        : QString::fromUtf8(caption) == QStringLiteral("数据压缩") ? QStringLiteral("开始压缩")
                                                                   : QStringLiteral("恢复");
    app.doubles.modal.then([&](QDialog* d) {
      if (button == QStringLiteral("恢复"))
        d->findChild<QLineEdit*>()->setText(app.folder.paths.backupFolder() +
                                            QStringLiteral("/car.clb"));
      testsupport::clickButton(d, button);
    });
    w.main->runCommand(QString::fromUtf8(caption));
    EXPECT_EQ(app.doubles.messages.shown.size(), 1);
    EXPECT_EQ(app.doubles.messages.shown.first().icon, platform::Icon::Warning);
    EXPECT_EQ(app.count(QStringLiteral("车辆今日提醒")), 0);
    // The connection is usable: a register opens.
    app.doubles.modal.then([](QDialog*) {});
    w.main->runCommand(QStringLiteral("车辆档案"));
    EXPECT_EQ(app.doubles.messages.shown.size(), 1)
        << app.doubles.messages.lastText().toStdString();
  }
}

// After each failed maintenance command the connection is usable: the
// vehicle register opens and shows its row.
TEST(Commands, ARegisterOpensAfterEveryFailedMaintenanceCommand) {
  struct Case {
    const char* caption;
    std::function<void(testsupport::WindowsApp&, QDialog*)> step;
  };
  const Case cases[] = {
      {"数据备份",
       [](testsupport::WindowsApp& app, QDialog* d) {
         d->findChild<QLineEdit*>()->setText(app.folder.paths.folder + QStringLiteral("nowhere"));
         testsupport::clickButton(d, QStringLiteral("备份"));
       }},
      {"数据恢复",
       [](testsupport::WindowsApp& app, QDialog* d) {
         d->findChild<QLineEdit*>()->setText(app.folder.paths.settingsFile());
         QFile f(app.folder.paths.settingsFile());
         f.open(QIODevice::WriteOnly);
         f.write("[tovik]\n");
         f.close();
         testsupport::clickButton(d, QStringLiteral("恢复"));
       }},
      {"数据压缩",
       [](testsupport::WindowsApp& app, QDialog* d) {
         QDir().mkpath(logic::compactedFile(app.folder.paths.dataFile()));
         testsupport::clickButton(d, QStringLiteral("开始压缩"));
       }},
      {"数据清理",
       [](testsupport::WindowsApp& app, QDialog* d) {
         app.exec(QStringLiteral("insert into [出车登记] ([车牌号码]) values('京A1')"));
         app.exec(
             QStringLiteral("create trigger [refuse] before delete on [出车登记] "
                            "begin select raise(abort, 'refused'); end"));
         testsupport::clickButton(d, QStringLiteral("开始清理"));
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.caption);
    testsupport::WindowsApp app;
    Windows& w = app.windows();
    app.session.setSignedInOperator(QStringLiteral("超级用户"));
    app.exec(QStringLiteral("insert into [车辆档案] ([车牌号码]) values('京A1')"));
    app.doubles.modal.then([&](QDialog* d) { k.step(app, d); });
    w.main->runCommand(QString::fromUtf8(k.caption));
    ASSERT_EQ(app.doubles.messages.shown.size(), 1);
    const QString said = app.doubles.messages.lastText();
    EXPECT_FALSE(said.startsWith(QStringLiteral("恭喜")) ||
                 said == QStringLiteral("数据清理完毕！"))
        << said.toStdString();
    app.doubles.messages.clear();
    int rows = -1;
    app.doubles.modal.then([&](QDialog*) { rows = app.dm.ADODS_clda.recordCount(); });
    w.main->runCommand(QStringLiteral("车辆档案"));
    EXPECT_TRUE(app.doubles.messages.shown.isEmpty())
        << app.doubles.messages.lastText().toStdString();
    EXPECT_EQ(rows, 1);
  }
}

}  // namespace
