// Window frames as the windows are drawn: title-bar buttons, fixed or
// resizable borders, centred on the screen; the lookup window's tabs whole.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <functional>

#include "app/about.h"
#include "app/changemm.h"
#include "app/czsz.h"
#include "app/gzrysingle.h"
#include "app/login.h"
#include "app/relogin.h"
#include "app/srf.h"
#include "app/userinfo.h"
#include "app/xtjs.h"
#include "kit/jbxxszs.h"
#include "maintenance/databackup.h"
#include "maintenance/datarestore.h"
#include "maintenance/maintenancewindows.h"
#include "maintenance/selectdirectory.h"
#include "maintenance/sjql.h"
#include "maintenance/sjys.h"
#include "platform/windowframe.h"
#include "records/clda.h"
#include "records/cldasz.h"
#include "records/jbxxsz.h"
#include "records/jsry.h"
#include "records/jsrysz.h"
#include "records/xzcl.h"
#include "reports/mypreview.h"
#include "shell/shell_fixture.h"
#include "warnings/clyj.h"
#include "warnings/clyjsz.h"
#include "warnings/mrtx.h"
#include "warnings/warningswindows.h"
#include "warnings/yjlxsz.h"

namespace {

// Shows real windows and compares their flags, size limits and position with the kind of frame
// each should have. Fixed means equal minimum and maximum sizes and no maximise button.
// Maximisable windows have the button and may grow, but not shrink below their designed size; for
// Resizable ones the minimum is left unchecked. The main test walks a table of cases, opening each
// window twice, and the last two look at the tab captions of the lookup window and at a bare
// message box.
enum class Kind { Fixed, Maximisable, Resizable };

// The window is given as a function because the windows belong to the program of the fixture, so
// the table can name them before they are fetched. It also lets forms of different classes be
// handled as plain widgets.
struct Case {
  const char* name;
  std::function<QWidget*(Windows&)> window;
  Kind kind;
};

class FrameTest : public testsupport::WindowsTest {
 protected:
  // Compares the centre of the window, title bar included, with that of the screen area left free
  // by task bars. One pixel is allowed for integer halving: an area 801 wide has its centre at
  // 400, while a frame 300 wide placed at 250 ends at 549 and has its centre at 399.
  static void expectCentred(QWidget* w) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint d = w->frameGeometry().center() - area.center();
    EXPECT_LE(std::abs(d.x()), 1) << w->windowTitle().toStdString();
    EXPECT_LE(std::abs(d.y()), 1) << w->windowTitle().toStdString();
  }
};

TEST_F(FrameTest, EachWindowHasItsFrameAndOpensCentred) {
  const std::vector<Case> cases = {
      {"login", [](Windows& w) { return w.login; }, Kind::Fixed},
      {"intro", [](Windows& w) { return w.dialogs().xtjs; }, Kind::Fixed},
      {"about", [](Windows& w) { return w.dialogs().bqxx; }, Kind::Fixed},
      {"organisation", [](Windows& w) { return w.dialogs().userinfo; }, Kind::Fixed},
      {"permissions", [](Windows& w) { return w.dialogs().czsz; }, Kind::Fixed},
      {"add operator", [](Windows& w) { return w.dialogs().gzrysingle; }, Kind::Fixed},
      {"relogin", [](Windows& w) { return w.dialogs().relogin; }, Kind::Fixed},
      {"password", [](Windows& w) { return w.dialogs().changemm; }, Kind::Fixed},
      {"input method", [](Windows& w) { return w.dialogs().srf; }, Kind::Fixed},
      {"vehicle form", [](Windows& w) { return w.records().cldasz; }, Kind::Fixed},
      {"lookup lists", [](Windows& w) { return w.records().jbxxsz; }, Kind::Fixed},
      {"lookup name", [](Windows& w) { return w.records().jbxxszs; }, Kind::Fixed},
      {"driver form", [](Windows& w) { return w.records().jsrysz; }, Kind::Fixed},
      {"picker", [](Windows& w) { return w.records().xzcl; }, Kind::Fixed},
      {"vehicle register", [](Windows& w) { return w.records().clda; }, Kind::Maximisable},
      {"driver register", [](Windows& w) { return w.records().jsry; }, Kind::Maximisable},
      {"warning types", [](Windows& w) { return w.warnings().yjlxsz; }, Kind::Fixed},
      {"warning form", [](Windows& w) { return w.warnings().clyjsz; }, Kind::Fixed},
      {"daily reminders", [](Windows& w) { return w.warnings().mrtx; }, Kind::Maximisable},
      {"warnings register", [](Windows& w) { return w.warnings().clyj; }, Kind::Maximisable},
      {"preview", [](Windows& w) { return w.kit().preview; }, Kind::Resizable},
      {"backup", [](Windows& w) { return w.maintenance().databackup; }, Kind::Fixed},
      {"folder chooser", [](Windows& w) { return w.maintenance().selectdirectory; }, Kind::Fixed},
      {"restore", [](Windows& w) { return w.maintenance().datarestore; }, Kind::Fixed},
      {"compaction", [](Windows& w) { return w.maintenance().sjys; }, Kind::Fixed},
      {"cleanup", [](Windows& w) { return w.maintenance().sjql; }, Kind::Fixed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget* w = c.window(app.windows());
    ASSERT_NE(w, nullptr);
    const Qt::WindowFlags f = w->windowFlags();
    // With this hint Qt gives the title bar only the buttons asked for, instead of its default
    // set.
    EXPECT_TRUE(f & Qt::CustomizeWindowHint);
    EXPECT_TRUE(f & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(f & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(bool(f & Qt::WindowMaximizeButtonHint), c.kind != Kind::Fixed);
    // Taken before the first show, so that it is the size the window was built with; the minimum
    // of a maximisable window is compared with it below.
    const QSize designed = w->size();
    w->show();
    // Showing only queues part of the work. The pending events have to be handled before sizes and
    // positions can be read.
    QApplication::processEvents();
    if (c.kind == Kind::Fixed) {
      EXPECT_EQ(w->minimumSize(), w->maximumSize());
    } else {
      // Room to grow is judged by the width alone.
      EXPECT_GT(w->maximumSize().width(), w->size().width());
      if (c.kind == Kind::Maximisable) {
        EXPECT_EQ(w->minimumSize(), designed);
      }
    }
    expectCentred(w);
    // Centred again at the next opening, wherever it was moved.
    w->hide();
    // Moved away while hidden, for otherwise the second check would pass on the position left over
    // from the first opening.
    w->move(0, 0);
    w->show();
    QApplication::processEvents();
    expectCentred(w);
    w->hide();
  }
}

TEST_F(FrameTest, LookupWindowShowsEveryTabCaptionWhole) {
  TjbxxszForm* w = app.windows().records().jbxxsz;
  w->show();
  QApplication::processEvents();
  QTabBar* bar = w->tabs()->tabBar();
  // The exact count also keeps the loop below from passing without a single tab.
  ASSERT_EQ(bar->count(), 5);
  for (int i = 0; i < bar->count(); ++i) {
    SCOPED_TRACE(bar->tabText(i).toStdString());
    // The rectangle is in the coordinates of the tab bar, so its right edge is mapped to the
    // window before it is compared with the window's width.
    const QRect tab = bar->tabRect(i);
    // A tab narrower than its text would show the caption cut short.
    EXPECT_GE(tab.width(), bar->fontMetrics().horizontalAdvance(bar->tabText(i)));
    // Inside the visible bar, not behind scroll arrows.
    EXPECT_LE(bar->mapTo(w, tab.topRight()).x(), w->width());
  }
  w->hide();
}

TEST(MessageBoxFrame, FixedWithTheCloseButtonOnly) {
  QMessageBox box;
  platform::setFrame(&box, platform::Frame::Fixed);
  const Qt::WindowFlags f = box.windowFlags();
  // The mask joins both flags, so the result is false only if neither button is set.
  EXPECT_FALSE(f & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  EXPECT_TRUE(f & Qt::WindowCloseButtonHint);
}

}  // namespace
