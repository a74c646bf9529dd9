// The main window: its menu, tool bar and navigation bar running one
// command table through the gate, the session shown in caption and status
// bar, leaving the program, the manual and the about windows.
#include <gtest/gtest.h>

#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolBox>

#include "app/app_fixture.h"
#include "app/login.h"
#include "app/mainwindow.h"
#include "app/vehiclepanel.h"
#include "engine/error.h"
#include "logic/schema.h"

// Readable QString values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) {
  *os << '"' << s.toStdString() << '"';
}

namespace {

// The literals here are narrow UTF-8 strings. The case tables below keep them as const char
// pointers, which QStringLiteral cannot take, so they are converted at run time.
QString u(const char* s) {
  return QString::fromUtf8(s);
}

// The helpers reach commands as a user would, by triggering a menu action or clicking a button or
// list item. Each lookup goes through shown(), so the window is visible before anything is
// clicked.
class MainTest : public testsupport::WindowsTest {
 protected:
  // The window is shown on first use and left alone afterwards, so helpers may call this
  // repeatedly. A call after the window has closed shows it again, which is why the exit test
  // keeps its own reference and asks that for visibility.
  TmainForm& shown() {
    TmainForm& m = *app.windows().main;
    if (!m.isVisible()) m.show();
    return m;
  }
  QToolBar* toolBar() { return shown().findChild<QToolBar*>(QStringLiteral("toolBar")); }
  // A top-level entry without a menu is itself a command and is compared by its own text. For an
  // entry with a menu only the direct children are compared, never its own caption. The first
  // match wins, and nullptr means none was found.
  QAction* menuItem(const QString& text) {
    for (QAction* top : shown().menuBar()->actions()) {
      if (!top->menu()) {
        if (top->text() == text) return top;
        continue;
      }
      for (QAction* a : top->menu()->actions())
        if (a->text() == text) return a;
    }
    return nullptr;
  }
  // Returns the first action with this caption, or nullptr. The caption need not be the function
  // name the gate checks: 加油登记 on the bar is guarded as 加油费用.
  QAction* toolBarAction(const QString& text) {
    for (QAction* a : toolBar()->actions())
      if (a->text() == text) return a;
    return nullptr;
  }
  void clickToolBar(const QString& text) {
    QAction* a = toolBarAction(text);
    // A failed assertion leaves only this helper. The calling test runs on, so a missing button
    // also shows up there as a command that did not run.
    ASSERT_NE(a, nullptr) << text.toStdString();
    // The click goes to the button the bar made for the action, so the test covers the path from
    // the mouse to the command and not just the action's signal.
    QTest::mouseClick(toolBar()->widgetForAction(a), Qt::LeftButton);
  }
  // Groups are searched from first to last for an exact caption, and the first hit is clicked. If
  // a caption ever appeared in two groups, only the earlier one could be reached from here.
  void clickNavigation(const QString& text) {
    QToolBox* nav = shown().navigationBar();
    for (int g = 0; g < nav->count(); ++g) {
      auto* list = qobject_cast<QListWidget*>(nav->widget(g));
      const auto found = list->findItems(text, Qt::MatchExactly);
      if (found.isEmpty()) continue;
      // The group has to be in front before the item's rectangle is taken, because the lists of
      // the other groups are hidden and cannot take a click.
      nav->setCurrentIndex(g);
      const QRect r = list->visualItemRect(found.first());
      // visualItemRect() answers in viewport coordinates, so the click must go to the viewport and
      // not to the list itself.
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
      return;
    }
    FAIL() << "no navigation item " << text.toStdString();
  }
  // After the windows exist: the login window signs in its first name.
  void signIn(const QString& who) {
    shown();
    app.session.setSignedInOperator(who);
  }
  // Stores an allowed permission for 张三, the operator that GuardedEntry signs in. The category
  // stays empty, so the tests expect operator and function name alone to satisfy the gate.
  void grant(const QString& function) {
    app.exec(
        QStringLiteral("insert into [工作人员操作权限] ([操作人员],[系统功能类别],"
                       "[系统功能名称],[操作权限]) values(:czry,'',:gnmc,1)"),
        {{QStringLiteral("czry"), QStringLiteral("张三")}, {QStringLiteral("gnmc"), function}});
  }
};

// The test signs nobody in, so these are the starting texts: a caption without the 用户名称 part and
// an empty operator panel. The lists are compared whole, so adding, renaming or moving a command
// means changing them here too.
TEST_F(MainTest, ShowsMenusToolBarNavigationTabsAndStatusBarBeforeLogin) {
  TmainForm& m = shown();
  EXPECT_EQ(m.windowTitle(), u("Lumora车辆管理系统V7.0版"));

  QStringList top;
  for (QAction* a : m.menuBar()->actions()) top << a->text();
  EXPECT_EQ(top, (QStringList{u("基础档案"), u("费用管理"), u("车辆管理"), u("系统维护"),
                              u("版权注册"), u("设置输入法"), u("操作手册"), u("退出系统")}));
  QStringList costs;
  for (QAction* a : m.menuBar()->actions().at(1)->menu()->actions()) costs << a->text();
  EXPECT_EQ(costs, (QStringList{u("维修费用"), u("加油费用"), u("洗车费用"), u("养路费用"),
                                u("轮胎费用"), u("保险费用"), u("年审费用"), u("过路费用"),
                                u("蓬靠费用"), u("其它费用"), u("费用合计"), u("费用图表")}));
  // Entry 5 is 设置输入法, which acts directly from the menu bar and opens no submenu.
  EXPECT_EQ(m.menuBar()->actions().at(5)->menu(), nullptr);

  QStringList buttons;
  for (QAction* a : toolBar()->actions()) {
    // A separator is recorded as a bar so that its place is compared too: five buttons, the
    // separator, then four more.
    buttons << (a->isSeparator() ? QStringLiteral("|") : a->text());
    if (!a->isSeparator()) {
      EXPECT_EQ(toolBar()->widgetForAction(a)->size(), QSize(77, 59));
    }
  }
  EXPECT_EQ(buttons,
            (QStringList{u("出车登记"), u("加油登记"), u("维修登记"), u("今日提醒"), u("预警设置"),
                         u("|"), u("更改密码"), u("用户信息"), u("重新登陆"), u("退出系统")}));
  EXPECT_EQ(toolBar()->iconSize(), QSize(70, 40));

  QToolBox* nav = m.navigationBar();
  auto* dock = m.findChild<QDockWidget*>(QStringLiteral("navigationDock"));
  ASSERT_NE(dock, nullptr);
  EXPECT_EQ(m.dockWidgetArea(dock), Qt::LeftDockWidgetArea);
  EXPECT_EQ(dock->width(), 150);
  QStringList groups;
  for (int g = 0; g < nav->count(); ++g) groups << nav->itemText(g);
  // The groups repeat the first five menu bar entries. The three remaining entries, 设置输入法, 操作手册
  // and 退出系统, have no group.
  EXPECT_EQ(groups, (QStringList{u("基础档案"), u("费用管理"), u("车辆管理"), u("系统维护"),
                                 u("版权注册")}));
  EXPECT_EQ(nav->currentIndex(), 0);
  QStringList firstGroup;
  auto* list = qobject_cast<QListWidget*>(nav->widget(0));
  for (int i = 0; i < list->count(); ++i) firstGroup << list->item(i)->text();
  EXPECT_EQ(firstGroup,
            (QStringList{u("车辆档案"), u("驾驶人员"), u("公里数登记"), u("车辆预警")}));
  EXPECT_EQ(list->iconSize(), QSize(32, 32));

  QTabWidget* tabs = m.recordTabs();
  QStringList tabTexts;
  for (int i = 0; i < tabs->count(); ++i) tabTexts << tabs->tabText(i);
  EXPECT_EQ(tabTexts, (QStringList{u("出车记录"), u("加油记录"), u("维修记录"), u("今日提醒"),
                                   u("保养记录")}));
  EXPECT_EQ(tabs->currentIndex(), 0);
  // The edit box is found by its object name, so renaming the object breaks this lookup even if
  // the panel looks the same.
  EXPECT_NE(m.vehiclePanel()->findChild<QLineEdit*>(u("输入车牌号码")), nullptr);

  // Panel 1 only has to hold some text; its content is not fixed here. Panel 2 is the operator's
  // and stays empty until somebody signs in.
  EXPECT_FALSE(m.statusPanel(1)->text().isEmpty());
  EXPECT_TRUE(m.statusPanel(2)->text().isEmpty());
  EXPECT_EQ(m.statusPanel(3)->text(), u("本软件使用单位："));
  EXPECT_EQ(m.statusPanel(1)->minimumWidth(), 370);
  EXPECT_EQ(m.statusPanel(2)->minimumWidth(), 150);
  EXPECT_EQ(m.statusPanel(3)->minimumWidth(), 50);
}

// The application's skin reaches the navigation bar: its lists are green
// with aqua captions.
TEST_F(MainTest, NavigationBarIsGreenWithAquaCaptions) {
  TmainForm& m = shown();
  auto* list = qobject_cast<QListWidget*>(m.navigationBar()->widget(0));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->objectName(), u("navigationList"));
  // The drawn pixels are examined rather than a palette or style sheet, so a rule that is set but
  // overridden elsewhere would still be noticed.
  const QImage image = list->viewport()->grab().toImage();
  ASSERT_FALSE(image.isNull());
  int green = 0, aqua = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c == QColor(0, 128, 0)) ++green;
      if (c == QColor(0, 255, 255)) ++aqua;
    }
  // The background has to fill more than half the list: of 150 by 200 pixels, 30000 in all, over
  // 15000 must be pure green. For the captions one pure aqua pixel is enough, since smoothed glyph
  // edges are blended with the background.
  EXPECT_GT(green, image.width() * image.height() / 2);
  EXPECT_GT(aqua, 0);
}

// Nothing asks the window to refresh between a session change and the checks, so the window has to
// follow the session by itself.
TEST_F(MainTest, FollowsLaterSessionChanges) {
  TmainForm& m = shown();
  app.session.setOrganisationName(u("华东运输有限公司"));
  signIn(u("张三"));
  EXPECT_EQ(m.windowTitle(), u("Lumora车辆管理系统7.0版     用户名称：华东运输有限公司"));
  EXPECT_EQ(m.statusPanel(3)->text(), u(" 本软件使用单位：华东运输有限公司"));
  EXPECT_EQ(m.statusPanel(2)->text(), u(" 操作人员：张三"));
  // Re-login and organisation edits change them again.
  signIn(u("李四"));
  app.session.setOrganisationName(QString());
  // Clearing the organisation does not bring back the starting texts. The caption keeps its 用户名称
  // label with nothing after it, and panel 3 keeps the leading space it did not have at the start.
  EXPECT_EQ(m.statusPanel(2)->text(), u(" 操作人员：李四"));
  EXPECT_EQ(m.windowTitle(), u("Lumora车辆管理系统7.0版     用户名称："));
  EXPECT_EQ(m.statusPanel(3)->text(), u(" 本软件使用单位："));
}

// Each way into a guarded command asks the gate about its function name.
struct EntryCase {
  // One way of starting a command. The name becomes the test's suffix, caption is the text that
  // gets clicked, function is what the gate looks up, and refusal is the complete message expected
  // without permission.
  const char* name;
  enum { Menu, Navigation, ToolBar } via;
  const char* caption;
  const char* function;
  const char* refusal;
};
// Without this overload gtest would print the raw bytes of the struct when a case fails.
void PrintTo(const EntryCase& c, std::ostream* os) {
  *os << c.name;
}

class GuardedEntry : public MainTest, public ::testing::WithParamInterface<EntryCase> {
 protected:
  // Starts the command the way the case says. The test calls it twice, before and after the grant,
  // so both attempts take the same path.
  void enter(const EntryCase& c) {
    const QString caption = u(c.caption);
    switch (c.via) {
      case EntryCase::Menu: {
        QAction* a = menuItem(caption);
        ASSERT_NE(a, nullptr);
        a->trigger();
        break;
      }
      case EntryCase::Navigation:
        clickNavigation(caption);
        break;
      case EntryCase::ToolBar:
        clickToolBar(caption);
        break;
    }
  }
};

// The same entry is used twice with only the grant in between and no new sign-in. The second
// attempt can pass only if the gate looks the permission up at each use.
TEST_P(GuardedEntry, RefusedWithoutPermissionAndPassesWithIt) {
  const EntryCase& c = GetParam();
  signIn(u("张三"));
  int runs = 0;
  const bool toolBar = c.via == EntryCase::ToolBar;
  // The real action is replaced by a counter, so no window opens and a run can be told from a
  // refusal. The last argument selects the tool bar's command, which can differ from the menu
  // command of the same caption.
  ASSERT_TRUE(shown().commands().setAction(
      u(c.caption), [&runs] { ++runs; }, toolBar));

  enter(c);
  ASSERT_EQ(app.doubles.messages.shown.size(), 1);
  EXPECT_EQ(app.doubles.messages.shown.first().icon, platform::Icon::Error);
  EXPECT_EQ(app.doubles.messages.lastText(), u(c.refusal));
  // The message alone would not prove a refusal; the counter shows that the action was held back
  // as well.
  EXPECT_EQ(runs, 0);

  grant(u(c.function));
  // The refusal is dropped here so that the next check sees only messages from the second attempt.
  app.doubles.messages.clear();
  enter(c);
  EXPECT_TRUE(app.doubles.messages.shown.isEmpty())
      << app.doubles.messages.lastText().toStdString();
  EXPECT_EQ(runs, 1);
}

// Some rows are pairs. 车辆档案 is entered by menu and by navigation under one function, while
// menuFuelCosts and toolBarFuel have different captions but share the function 加油费用 and its
// refusal. 操作权限 has its own wording, ending in 设置. The case names must be unique and free of
// spaces because gtest builds the test names from them.
INSTANTIATE_TEST_SUITE_P(
    Commands, GuardedEntry,
    ::testing::Values(EntryCase{"menuArchive", EntryCase::Menu, "车辆档案", "车辆档案",
                                "对不起，您无权进行车辆档案操作！"},
                      EntryCase{"navigationArchive", EntryCase::Navigation, "车辆档案", "车辆档案",
                                "对不起，您无权进行车辆档案操作！"},
                      EntryCase{"navigationMileage", EntryCase::Navigation, "公里数登记",
                                "公里数登记", "对不起，您无权进行公里数登记操作！"},
                      EntryCase{"menuFuelCosts", EntryCase::Menu, "加油费用", "加油费用",
                                "对不起，您无权进行加油费用操作！"},
                      EntryCase{"toolBarFuel", EntryCase::ToolBar, "加油登记", "加油费用",
                                "对不起，您无权进行加油费用操作！"},
                      EntryCase{"toolBarDispatch", EntryCase::ToolBar, "出车登记", "出车登记",
                                "对不起，您无权进行出车登记操作！"},
                      EntryCase{"toolBarRepair", EntryCase::ToolBar, "维修登记", "维修登记",
                                "对不起，您无权进行维修登记操作！"},
                      EntryCase{"menuPermissions", EntryCase::Menu, "操作权限", "操作权限",
                                "对不起，您无权进行操作权限设置！"},
                      EntryCase{"menuBackup", EntryCase::Menu, "数据备份", "数据备份",
                                "对不起，您无权进行数据备份操作！"}),
    [](const ::testing::TestParamInfo<EntryCase>& i) { return std::string(i.param.name); });

// 出车登记 stands for two commands. The action set without the flag runs from the menu and from the
// navigation bar, and the one set with true runs only from the tool bar, so the expected order is
// register, entry form, register.
TEST_F(MainTest, ToolBarAndMenuCommandsOfOneCaptionAreDistinctWhereTheyDiffer) {
  QStringList ran;
  CommandTable& t = shown().commands();
  t.setAction(u("出车登记"), [&ran] { ran << u("register"); });
  t.setAction(
      u("出车登记"), [&ran] { ran << u("entry form"); }, true);
  // No permission is granted here, yet all three commands are expected to run for 超级用户.
  signIn(u("超级用户"));
  menuItem(u("出车登记"))->trigger();
  clickToolBar(u("出车登记"));
  clickNavigation(u("出车登记"));
  EXPECT_EQ(ran, (QStringList{u("register"), u("entry form"), u("register")}));
}

// A function without a catalogue row can never be granted to an operator.
TEST_F(MainTest, EveryGuardedCommandHasItsCatalogueRow) {
  QStringList catalogue;
  for (const auto& e : logic::permissionCatalogue()) catalogue << e.function;
  int guarded = 0;
  for (const Command& c : shown().commands().commands()) {
    // An empty function name marks a command that does not ask the gate, so it needs no catalogue
    // row.
    if (c.functionName.isEmpty()) continue;
    ++guarded;
    EXPECT_TRUE(catalogue.contains(c.functionName))
        << c.caption.toStdString() << ": " << c.functionName.toStdString();
  }
  // The lower bound keeps the loop from passing merely because the table is empty or has lost its
  // function names.
  EXPECT_GE(guarded, 26);
  // The panel's buttons pass the gate by their captions.
  for (const auto& e : logic::functionsWithoutTable())
    if (e.category == u("车辆信息")) {
      // These functions have no entry in the command table. The ones in category 车辆信息 are reached
      // through a panel button, which must carry the function name as its caption.
      EXPECT_NE(shown().vehiclePanel()->button(e.function), nullptr) << e.function.toStdString();
    }
  // And what a fresh data file holds is that catalogue.
  const auto rows = app.rows(u("select [系统功能名称] from [操作权限集合表] order by rowid"));
  QStringList stored;
  for (int r = 0; r < rows.rowCount(); ++r) stored << rows.at(r, 0).toString();
  // This comparison includes the order, so the rows are read by rowid, the order in which they
  // were inserted.
  EXPECT_EQ(stored, catalogue);
}

TEST_F(MainTest, UnguardedCommandsReadNoPermissions) {
  // With the table gone, any attempt to read a permission would raise an engine error and leave a
  // message. The message list at the end therefore shows whether one was read.
  app.exec(QStringLiteral("drop table [工作人员操作权限]"));
  signIn(u("张三"));
  // The step is queued before the click because it runs while the dialog is open. It serves the
  // first dialog, 软件简介; the second one is only checked by its title.
  app.doubles.modal.then([](QDialog* d) {
    EXPECT_EQ(d->size(), QSize(300, 242));
    auto* text = d->findChild<QPlainTextEdit*>();
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->isReadOnly());
    EXPECT_FALSE(text->toPlainText().isEmpty());
    QStringList labels;
    for (const QLabel* l : d->findChildren<QLabel*>()) labels << l->text();
    EXPECT_TRUE(labels.contains(u("Lumora车辆管理系统介绍")));
    for (QPushButton* b : d->findChildren<QPushButton*>())
      if (b->text() == u("关闭")) QTest::mouseClick(b, Qt::LeftButton);
    // The step presses 关闭 itself, so this proves that the button closes the dialog.
    EXPECT_FALSE(d->isVisible());
  });
  clickNavigation(u("系统介绍"));
  menuItem(u("版权信息"))->trigger();
  menuItem(u("操作手册"))->trigger();
  EXPECT_EQ(app.doubles.modal.shownTitles, (QStringList{u("软件简介"), u("版权信息")}));
  // Only the manual's own message: no permission was read.
  EXPECT_EQ(app.doubles.messages.texts(), QStringList{u("操作手册不存在！")});
}

// Three states are tried in turn: no manual in the folder, a manual that the desktop opens, and a
// manual that the desktop declines to open.
TEST_F(MainTest, OperatorManualOpensThroughTheDesktopOrIsReportedMissing) {
  shown();
  menuItem(u("操作手册"))->trigger();
  EXPECT_EQ(app.doubles.messages.texts(), QStringList{u("操作手册不存在！")});
  EXPECT_EQ(app.doubles.messages.shown.first().icon, platform::Icon::Error);
  // The missing file must be noticed before the desktop is asked, so no address may have been
  // passed on.
  EXPECT_TRUE(app.doubles.desktop.opened.isEmpty());

  const QString manual = app.folder.paths.manualFile();
  QFile f(manual);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The content does not matter to the desktop double, which records only the address; the file
  // just has to exist.
  f.write("<html></html>");
  f.close();
  app.doubles.messages.clear();
  menuItem(u("操作手册"))->trigger();
  EXPECT_TRUE(app.doubles.messages.shown.isEmpty());
  EXPECT_EQ(app.doubles.desktop.opened, QList<QUrl>{QUrl::fromLocalFile(manual)});

  // No program on the desktop opens it: the message names the file.
  app.doubles.desktop.answer = false;
  menuItem(u("操作手册"))->trigger();
  ASSERT_EQ(app.doubles.messages.shown.size(), 1);
  // The message shows the path with the platform's separators, so that on Windows C:/a/b reads
  // C:\a\b, whereas the desktop is handed a file URL.
  EXPECT_EQ(app.doubles.messages.lastText(),
            u("没有可以打开操作手册的程序，请用浏览器打开：\n") + QDir::toNativeSeparators(manual));
  EXPECT_EQ(app.doubles.messages.shown.first().icon, platform::Icon::Error);
}

// The action runs inside a mouse event, and Qt does not support exceptions leaving an event
// handler. The error therefore has to be caught around the command and shown, with the engine's
// text unchanged.
TEST_F(MainTest, EngineErrorInACommandIsShownAndTheWindowStays) {
  signIn(u("超级用户"));
  shown().commands().setAction(
      u("车辆档案"), [] { throw engine::EngineError(QStringLiteral("no such table: 车辆档案")); });
  clickNavigation(u("车辆档案"));
  EXPECT_EQ(app.doubles.messages.texts(), QStringList{u("no such table: 车辆档案")});
  EXPECT_EQ(app.doubles.messages.shown.first().icon, platform::Icon::Error);
  EXPECT_TRUE(shown().isVisible());
}

// One way of leaving the program together with the answer to the question: ok true confirms, false
// cancels.
struct ExitCase {
  const char* name;
  enum { Menu, ToolBar, TitleBar } via;
  bool ok;
};
void PrintTo(const ExitCase& c, std::ostream* os) {
  *os << c.name;
}

class ExitTest : public MainTest, public ::testing::WithParamInterface<ExitCase> {};

// Menu, tool bar and title bar must all end in the same single question. Cancelling changes
// nothing: the window stays visible, the database connected and the login window open.
TEST_P(ExitTest, AsksOnceAndOnOkDisconnectsAndClosesTheLoginWindow) {
  const ExitCase& c = GetParam();
  TmainForm& m = shown();
  // The spy has to exist before the exit starts, because it counts only signals sent after its
  // creation.
  QSignalSpy loginClosed(app.windows().login, &TLoginForm::closed);
  // The answer is set first, as the question is asked and answered within the trigger, click or
  // close below.
  app.doubles.messages.answerNext(c.ok);
  switch (c.via) {
    case ExitCase::Menu:
      menuItem(u("退出系统"))->trigger();
      break;
    case ExitCase::ToolBar:
      clickToolBar(u("退出系统"));
      break;
    case ExitCase::TitleBar:
      m.close();
      break;
  }
  ASSERT_EQ(app.doubles.messages.shown.size(), 1);
  const auto& q = app.doubles.messages.shown.first();
  EXPECT_TRUE(q.question);
  EXPECT_EQ(q.icon, platform::Icon::Question);
  EXPECT_EQ(q.caption, u("提示信息"));
  EXPECT_EQ(q.text, u("您确定退出本系统吗？"));

  EXPECT_EQ(m.isVisible(), !c.ok);
  EXPECT_EQ(app.dm.mainADOC.isConnected(), !c.ok);
  // The login window's closed signal is expected exactly once after OK and not at all after a
  // cancel.
  EXPECT_EQ(loginClosed.count(), c.ok ? 1 : 0);
  if (c.ok) {
    // Closing again does not ask again.
    m.close();
    EXPECT_EQ(app.doubles.messages.shown.size(), 1);
  }
}

// Three ways times two answers gives the six cases.
INSTANTIATE_TEST_SUITE_P(Leave, ExitTest,
                         ::testing::Values(ExitCase{"menuOk", ExitCase::Menu, true},
                                           ExitCase{"menuCancel", ExitCase::Menu, false},
                                           ExitCase{"toolBarOk", ExitCase::ToolBar, true},
                                           ExitCase{"toolBarCancel", ExitCase::ToolBar, false},
                                           ExitCase{"titleBarOk", ExitCase::TitleBar, true},
                                           ExitCase{"titleBarCancel", ExitCase::TitleBar, false}),
                         [](const ::testing::TestParamInfo<ExitCase>& i) {
                           return std::string(i.param.name);
                         });

}  // namespace
