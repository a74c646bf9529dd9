// Every wired command of the main window reaches its window, after the gate;
// every command does something the user sees.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "app/login.h"
#include "app/mainwindow.h"
#include "app/vehiclepanel.h"
#include "kit/entryform.h"
#include "kit/photopane.h"
#include "logic/datafile.h"
#include "logic/replacement.h"
#include "operations/operationswindows.h"
#include "operations/sgdj.h"
#include "operations/sgjl.h"
#include "shell/shell_fixture.h"
#include "support/fixture.h"
#include "support/ui.h"

namespace {

// Runs main-window commands by caption and tool-bar flag, then reads what the doubles for dialogs,
// messages, file choice and desktop recorded. A test builds a WindowsApp, signs an operator in on
// the session or through the login window, queues with modal.then what should happen in the next
// dialog, and then calls runCommand. The callback has to be queued first, because the dialog opens
// and closes inside runCommand. Refusals are recognised by their message text and by the absence
// of window titles; successes by the titles, the stored rows or the message shown.
TEST(Commands, WiredCommandsOpenTheirWindows) {
  // A caption alone does not identify a command. 出车登记 from the menu opens 出车记录, while the same
  // caption from the tool bar opens 出车登记, so the flag belongs to the key.
  const struct {
    const char* caption;
    bool toolBar;
    const char* title;
  } cases[] = {{"车辆档案", false, "车辆档案"},         {"驾驶人员", false, "驾驶人员"},
               {"操作权限", false, "操作人员权限设置"}, {"更改密码", true, "更改密码"},
               {"用户信息", true, "用户信息设置"},      {"重新登陆", true, "重新登陆"},
               {"设置输入法", false, "设置输入法"},     {"维修费用", false, "维修费用"},
               {"加油费用", false, "加油费用"},         {"洗车费用", false, "洗车费用"},
               {"养路费用", false, "养路费用"},         {"轮胎费用", false, "轮胎费用"},
               {"保险费用", false, "保险费用"},         {"年审费用", false, "年审费用"},
               {"过路费用", false, "过路费用"},         {"蓬靠费用", false, "蓬靠费用"},
               {"其它费用", false, "其它费用"},         {"加油登记", true, "加油费用"},
               {"车辆预警", false, "车辆预警"},         {"今日提醒", true, "每日提醒"},
               {"预警设置", true, "预警类型设置"},      {"出车登记", false, "出车记录"},
               {"费用合计", false, "费用合计"},         {"出车登记", true, "出车登记"},
               {"回车登记", false, "回车记录"},         {"维修登记", false, "维修登记"},
               {"维修登记", true, "维修登记"},          {"维修取车", false, "维修取车"},
               {"数据备份", false, "数据备份"},         {"数据恢复", false, "数据恢复"},
               {"数据压缩", false, "数据压缩"},         {"数据清理", false, "数据清理"},
               {"违章登记", false, "违章登记"},         {"事故登记", false, "事故登记"},
               {"费用图表", false, "费用图表"}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.caption);
    // A fresh program for each case keeps the recorded titles and messages of one command out of
    // the checks of the next.
    testsupport::WindowsApp app;
    Windows& w = app.windows();
    // This operator passes the gate although no permission rows are inserted.
    app.session.setSignedInOperator(QStringLiteral("超级用户"));
    // 操作权限 with no ordinary operator still shows its window.
    app.doubles.modal.then([](QDialog*) {});
    w.main->runCommand(QString::fromUtf8(k.caption), k.toolBar);
    // Stops the test here when nothing opened, because first() on an empty list is not allowed.
    ASSERT_FALSE(app.doubles.modal.shownTitles.isEmpty());
    // Only the first title is compared, so a command that opens a second window from its first
    // still fits.
    EXPECT_EQ(app.doubles.modal.shownTitles.first(), QString::fromUtf8(k.title));
    EXPECT_TRUE(app.doubles.messages.shown.isEmpty())
        << app.doubles.messages.lastText().toStdString();
  }
}

// The accident form reached from the main window shows its photo in the
// program's photo viewer.
TEST(Commands, TheAccidentPhotoZoomsIntoThePhotoViewer) {
  testsupport::WindowsApp app;
  Windows& w = app.windows();
  app.session.setSignedInOperator(QStringLiteral("超级用户"));
  // The double only hands back a path, so a real image has to be on disk before the photo pane is
  // told to choose it.
  const QString photo = app.folder.paths.folder + QStringLiteral("现场.png");
  QImage image(30, 20, QImage::Format_RGB32);
  image.fill(Qt::red);
  ASSERT_TRUE(image.save(photo));
  // The dialogs nest, and so do the callbacks. The outer one runs in the register and queues the
  // inner one before it clicks 增加登记, which opens the form; the inner one then runs in that form.
  app.doubles.modal.then([&](QDialog*) {
    app.doubles.modal.then([&](QDialog*) {
      // The answer of the file chooser must be waiting before the choose button is clicked, and
      // the photo must be chosen before there is anything to zoom.
      app.doubles.files.next.push_back(photo);
      PhotoPane* pane = w.operations().sgdj->photo();
      QTest::mouseClick(pane->chooseButton(), Qt::LeftButton);
      QTest::mouseClick(pane->zoomButton(), Qt::LeftButton);
    });
    QTest::mouseClick(w.operations().sgjl->button(QStringLiteral("增加登记")), Qt::LeftButton);
  });
  w.main->runCommand(QStringLiteral("事故登记"));
  // Register, entry form and viewer in the order they opened. The register and the form share one
  // title, which is why it appears twice.
  EXPECT_EQ(app.doubles.modal.shownTitles,
            (QStringList{QStringLiteral("事故登记"), QStringLiteral("事故登记"),
                         QStringLiteral("查看照片")}));
  EXPECT_TRUE(app.doubles.messages.shown.isEmpty())
      << app.doubles.messages.lastText().toStdString();
}

TEST(Commands, ARefusedRegisterCommandOpensNothing) {
  testsupport::WindowsApp app;
  Windows& w = app.windows();
  // The operator exists but has no row in 工作人员操作权限, so the gate refuses the register commands.
  app.exec(QStringLiteral("insert into [操作人员] values('张三','x')"));
  app.session.setSignedInOperator(QStringLiteral("张三"));
  w.main->runCommand(QStringLiteral("车辆档案"));
  EXPECT_TRUE(app.doubles.modal.shownTitles.isEmpty());
  EXPECT_EQ(app.doubles.messages.lastText(), QStringLiteral("对不起，您无权进行车辆档案操作！"));
  // The refusal comes before the register's data is opened: a dataset left open here would mean
  // that the gate was asked too late.
  EXPECT_FALSE(app.dm.ADODS_clda.isOpen());
  w.main->runCommand(QStringLiteral("车辆预警"));
  EXPECT_EQ(app.doubles.messages.lastText(), QStringLiteral("对不起，您无权进行车辆预警操作！"));
  EXPECT_FALSE(app.dm.ADODS_clyj.isOpen());
  // The reminder commands pass no gate.
  app.doubles.modal.then([](QDialog*) {});
  w.main->runCommand(QStringLiteral("今日提醒"), true);
  // The list holds every title since the start of the test, so this also confirms that neither
  // refused command opened a window.
  EXPECT_EQ(app.doubles.modal.shownTitles, QStringList{QStringLiteral("每日提醒")});
}

// A login shows the daily reminders once the main window is on screen.
TEST(Commands, LoginShowsTheDueRemindersOverTheMainWindow) {
  testsupport::WindowsApp app;
  Windows& w = app.windows();
  // This row is what makes the daily window appear; the next test shows that a login without it
  // opens no dialog.
  app.exec(QStringLiteral("insert into [车辆预警] ([车牌号码],[提醒时间]) values('京A1',:d)"),
           {{QStringLiteral("d"), QDate(2026, 12, 17)}});
  // No operator is set on the session here, since the real login window has to do the signing in.
  w.login->show();
  w.login->passwordBox()->setText(QStringLiteral("9735"));
  // Visibility is recorded inside the callback, because after the click it would no longer tell
  // whether the main window was there while the reminders were open. The value stays false if no
  // dialog opens at all.
  bool mainShown = false;
  app.doubles.modal.then([&](QDialog*) { mainShown = w.main->isVisible(); });
  QTest::mouseClick(w.login->loginButton(), Qt::LeftButton);
  EXPECT_EQ(app.doubles.modal.shownTitles, QStringList{QStringLiteral("每日提醒")});
  EXPECT_TRUE(mainShown);
  // The one warning row has become one row in the table of daily reminders.
  EXPECT_EQ(app.count(QStringLiteral("每日提醒")), 1);
  EXPECT_TRUE(app.doubles.messages.shown.isEmpty())
      << app.doubles.messages.lastText().toStdString();
}

// After login, with or without the daily reminders, and after the
// reminders of the tool bar, the focus is in the panel's plate box.
TEST(Commands, ThePlateBoxHasTheFocusAfterLoginAndAfterTheDailyReminders) {
  // Without a due row the login goes straight to the main window; with one, a dialog comes in
  // between and could keep the focus. Both ways must end in the plate box.
  for (bool due : {false, true}) {
    SCOPED_TRACE(due);
    testsupport::WindowsApp app;
    Windows& w = app.windows();
    if (due)
      app.exec(QStringLiteral("insert into [车辆预警] ([车牌号码],[提醒时间]) values('京A1',:d)"),
               {{QStringLiteral("d"), QDate(2026, 12, 17)}});
    QWidget* plateBox = w.main->vehiclePanel()->plateBox();
    w.login->show();
    w.login->passwordBox()->setText(QStringLiteral("9735"));
    // The daily window takes the focus while it is open.
    if (due)
      app.doubles.modal.then([&](QDialog* d) {
        // The dialog is really shown and its button focused, so that the focus has a chance to
        // leave the main window. Hiding it and activating the main window again imitates the user
        // closing it.
        d->show();
        QApplication::setActiveWindow(d);
        d->findChild<QPushButton*>(QStringLiteral("关闭"))->setFocus();
        d->hide();
        QApplication::setActiveWindow(w.main);
      });
    QTest::mouseClick(w.login->loginButton(), Qt::LeftButton);
    ASSERT_TRUE(w.main->isVisible());
    EXPECT_EQ(app.doubles.modal.shownTitles.size(), due ? 1 : 0);
    QApplication::setActiveWindow(w.main);
    // QWidget::focusWidget gives the child of this window that last received the focus, so the
    // check does not depend on which window the desktop has made active.
    EXPECT_EQ(w.main->focusWidget(), plateBox)
        << (w.main->focusWidget() ? w.main->focusWidget()->objectName().toStdString() : "none");
    // Elsewhere, then the tool bar's reminders: back in the plate box.
    w.main->vehiclePanel()->startDate()->setFocus();
    app.doubles.modal.then([](QDialog*) {});
    // The focus was moved to the start date just before. Had it stayed in the plate box, the next
    // check would pass even if the command restored nothing.
    w.main->runCommand(QStringLiteral("今日提醒"), true);
    EXPECT_EQ(w.main->focusWidget(), plateBox);
    w.main->hide();
  }
}

// The commands whose windows are not built yet: each says so. A command
// whose window arrives leaves this list; then it must do something else
// that the user sees.
TEST(Commands, EveryCommandDoesSomethingTheUserSees) {
  const QString notYet = QStringLiteral("此功能尚未完成。");
  // A caption listed here reverses the expectation: the notice must be its only message and no
  // window may open. With both lists empty, each command has to show a real effect.
  const QStringList menuNotBuilt = {};
  const QStringList toolBarNotBuilt = {};
  // One program serves the whole walk, so a command is run in the state that the commands before
  // it left behind.
  testsupport::WindowsApp app;
  Windows& w = app.windows();
  app.session.setSignedInOperator(QStringLiteral("超级用户"));
  int walked = 0;
  for (const Command& c : w.main->commands().commands()) {
    SCOPED_TRACE((c.toolBar ? "tool bar " : "") + c.caption.toStdString());
    ++walked;
    // The three records are emptied in each round; otherwise the window of an earlier command
    // would count as the effect of a later one that did nothing.
    app.doubles.messages.clear();
    app.doubles.modal.shownTitles.clear();
    app.doubles.desktop.opened.clear();
    // Leaving asks for confirmation. The answer no is queued for this command alone, so that the
    // walk can go on to the commands after it.
    if (c.caption == QStringLiteral("退出系统")) app.doubles.messages.answerNext(false);
    // No callback is queued for the dialogs, since their recorded titles are all that is needed
    // here.
    w.main->runCommand(c.caption, c.toolBar);
    // The list is picked by the place of the command, because menu and tool bar can carry the same
    // caption.
    const bool pending = (c.toolBar ? toolBarNotBuilt : menuNotBuilt).contains(c.caption);
    if (pending) {
      EXPECT_EQ(app.doubles.messages.texts(), QStringList{notYet});
      EXPECT_TRUE(app.doubles.modal.shownTitles.isEmpty());
      continue;
    }
    EXPECT_FALSE(app.doubles.messages.texts().contains(notYet));
    // A message, a window or something opened on the desktop each counts as an effect that the
    // user sees.
    EXPECT_TRUE(!app.doubles.messages.shown.isEmpty() || !app.doubles.modal.shownTitles.isEmpty() ||
                !app.doubles.desktop.opened.isEmpty());
  }
  EXPECT_EQ(walked, int(w.main->commands().commands().size()));
  // Keeps the test from passing on an empty or nearly empty command list, for which the loop would
  // check next to nothing.
  EXPECT_GT(walked, 30);
}

// The cost commands pass the gate with their own function name; the
// fuel button with "加油费用", and its save is confirmed.
TEST(Commands, CostCommandsAreGatedByTheirFunctionNames) {
  testsupport::WindowsApp app;
  Windows& w = app.windows();
  app.exec(QStringLiteral("insert into [操作人员] values('张三','x')"));
  // The fuel form needs a vehicle to choose; this one becomes entry 0 of its plate list further
  // down.
  app.exec(QStringLiteral("insert into [车辆档案] ([车牌号码]) values('京A1')"));
  app.session.setSignedInOperator(QStringLiteral("张三"));
  // The function is the name that the gate looks up and puts in its refusal. It equals the caption
  // except for 加油登记, which is refused as 加油费用.
  const struct {
    const char* caption;
    bool toolBar;
    const char* function;
  } cases[] = {{"维修费用", false, "维修费用"}, {"加油费用", false, "加油费用"},
               {"洗车费用", false, "洗车费用"}, {"养路费用", false, "养路费用"},
               {"轮胎费用", false, "轮胎费用"}, {"保险费用", false, "保险费用"},
               {"年审费用", false, "年审费用"}, {"过路费用", false, "过路费用"},
               {"蓬靠费用", false, "蓬靠费用"}, {"其它费用", false, "其它费用"},
               {"加油登记", true, "加油费用"}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.caption);
    w.main->runCommand(QString::fromUtf8(k.caption), k.toolBar);
    EXPECT_TRUE(app.doubles.modal.shownTitles.isEmpty());
    EXPECT_EQ(app.doubles.messages.lastText(),
              QStringLiteral("对不起，您无权进行%1操作！").arg(QString::fromUtf8(k.function)));
  }
  // The operator changes within the running program, and the next command is judged by the new
  // one.
  app.session.setSignedInOperator(QStringLiteral("超级用户"));
  // Drops the eleven refusals above, so that the confirmation of the save can be checked as the
  // only message.
  app.doubles.messages.clear();
  // Entry 0 is the vehicle inserted above. The other fields keep the values the form opened with,
  // which are enough for it to save.
  app.doubles.modal.then([](QDialog* d) {
    auto* plate = d->findChild<QComboBox*>(QStringLiteral("车牌号码"));
    plate->setCurrentIndex(0);
    d->findChild<QPushButton*>(QStringLiteral("确定"))->click();
  });
  w.main->runCommand(QStringLiteral("加油登记"), true);
  EXPECT_EQ(app.doubles.messages.texts(), QStringList{QStringLiteral("加油费用保存成功！")});
  EXPECT_EQ(app.count(QStringLiteral("燃料费用")), 1);
  // The dataset is closed again by the time the command returns, although a row was saved through
  // the form.
  EXPECT_FALSE(app.dm.ADODS_rlfy.isOpen());
}

// 费用图表 has no function of its own: the permission of 费用合计 opens it.
TEST(Commands, TheCostChartsPassTheGateOfTheCostTotals) {
  testsupport::WindowsApp app;
  Windows& w = app.windows();
  app.exec(QStringLiteral("insert into [操作人员] values('张三','x')"));
  app.session.setSignedInOperator(QStringLiteral("张三"));
  w.main->runCommand(QStringLiteral("费用图表"));
  EXPECT_TRUE(app.doubles.modal.shownTitles.isEmpty());
  // The refusal names 费用合计 and not the caption that was run, which shows which permission was
  // asked for.
  EXPECT_EQ(app.doubles.messages.lastText(), QStringLiteral("对不起，您无权进行费用合计操作！"));
  // The permission is added while the operator stays signed in. The second run passes, so the gate
  // takes account of the table as it is at each command and needs no new login.
  app.exec(
      QStringLiteral("insert into [工作人员操作权限] ([操作人员],[系统功能类别],"
                     "[系统功能名称],[操作权限]) values('张三','费用管理','费用合计',1)"));
  app.doubles.messages.clear();
  app.doubles.modal.then([](QDialog*) {});
  w.main->runCommand(QStringLiteral("费用图表"));
  EXPECT_EQ(app.doubles.modal.shownTitles, QStringList{QStringLiteral("费用图表")});
  EXPECT_TRUE(app.doubles.messages.shown.isEmpty());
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
    // Exactly one message must be there before first() is read; a second would mean that the
    // command went on after its refusal.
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
    // The restore case reads this backup; the other two cases do not need it. It is made before
    // the rows below are inserted, so the restored file does not contain them.
    ASSERT_TRUE(logic::backupTo(app.dm.mainADOC, app.folder.paths.backupFolder(),
                                app.folder.paths.backupFolder(), app.folder.key())
                    .ok);
    // The first row is the reminder that has to be gone at the end; the second gives the cleanup a
    // record to delete.
    app.exec(QStringLiteral("insert into [车辆今日提醒] ([车牌号码]) values('京A1')"));
    app.exec(QStringLiteral("insert into [出车登记] ([车牌号码]) values('京A1')"));
    const QString button =
        QString::fromUtf8(caption) == QStringLiteral("数据清理")   ? QStringLiteral("开始清理")
        : QString::fromUtf8(caption) == QStringLiteral("数据压缩") ? QStringLiteral("开始压缩")
                                                                   : QStringLiteral("恢复");
    // Only the restore dialog needs a path before its button is clicked. The search without a name
    // takes the first line edit found in the dialog.
    app.doubles.modal.then([&](QDialog* d) {
      if (button == QStringLiteral("恢复"))
        d->findChild<QLineEdit*>()->setText(app.folder.paths.backupFolder() +
                                            QStringLiteral("/car.clb"));
      testsupport::clickButton(d, button);
    });
    w.main->runCommand(QString::fromUtf8(caption));
    EXPECT_EQ(app.doubles.messages.shown.size(), 1);
    // A finished run reports with the warning icon, while a refusal at the gate carries the error
    // icon.
    EXPECT_EQ(app.doubles.messages.shown.first().icon, platform::Icon::Warning);
    EXPECT_EQ(app.count(QStringLiteral("车辆今日提醒")), 0);
    // The connection is usable: a register opens.
    app.doubles.modal.then([](QDialog*) {});
    w.main->runCommand(QStringLiteral("车辆档案"));
    // Still one message, the report of the maintenance command, so opening the register added no
    // error.
    EXPECT_EQ(app.doubles.messages.shown.size(), 1)
        << app.doubles.messages.lastText().toStdString();
  }
}

// After each failed maintenance command the connection is usable: the
// vehicle register opens and shows its row.
TEST(Commands, ARegisterOpensAfterEveryFailedMaintenanceCommand) {
  // A step receives the open dialog, sets up one particular cause of failure and then clicks the
  // start button. It must do so in that order, as the work begins with the click.
  struct Case {
    const char* caption;
    std::function<void(testsupport::WindowsApp&, QDialog*)> step;
  };
  const Case cases[] = {
      {"数据备份",
       [](testsupport::WindowsApp& app, QDialog* d) {
         // The folder was never created, so the backup has no place to write to.
         d->findChild<QLineEdit*>()->setText(app.folder.paths.folder + QStringLiteral("nowhere"));
         testsupport::clickButton(d, QStringLiteral("备份"));
       }},
      {"数据恢复",
       [](testsupport::WindowsApp& app, QDialog* d) {
         d->findChild<QLineEdit*>()->setText(app.folder.paths.settingsFile());
         QFile f(app.folder.paths.settingsFile());
         f.open(QIODevice::WriteOnly);
         // Plain settings text stands where a backup is expected, so the restore has a file that
         // exists but cannot be used.
         f.write("[tovik]\n");
         f.close();
         testsupport::clickButton(d, QStringLiteral("恢复"));
       }},
      {"数据压缩",
       [](testsupport::WindowsApp& app, QDialog* d) {
         // A folder occupies the path where the compacted file would be written, which makes the
         // compaction fail.
         QDir().mkpath(logic::compactedFile(app.folder.paths.dataFile()));
         testsupport::clickButton(d, QStringLiteral("开始压缩"));
       }},
      {"数据清理",
       [](testsupport::WindowsApp& app, QDialog* d) {
         // The trigger fires once for each deleted row. Without this row nothing would be deleted,
         // the trigger would stay silent and the cleanup would succeed.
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
    // The success messages either begin with 恭喜 or are exactly 数据清理完毕！, so a text that is neither
    // is taken as the report of a failure.
    EXPECT_FALSE(said.startsWith(QStringLiteral("恭喜")) ||
                 said == QStringLiteral("数据清理完毕！"))
        << said.toStdString();
    app.doubles.messages.clear();
    // Minus one stands for a register that never opened, which differs from 0 for one that opened
    // without rows. The expected 1 is the vehicle inserted above.
    int rows = -1;
    app.doubles.modal.then([&](QDialog*) { rows = app.dm.ADODS_clda.recordCount(); });
    w.main->runCommand(QStringLiteral("车辆档案"));
    EXPECT_TRUE(app.doubles.messages.shown.isEmpty())
        << app.doubles.messages.lastText().toStdString();
    EXPECT_EQ(rows, 1);
  }
}

}  // namespace
