/*
 * Builds the workspace window and sends its commands to one command table. Menu entries, tool bar
 * buttons and navigation items all call runCommand() with their caption, so the caption is the key
 * that ties them to an action; only the tool bar also passes a flag. The session's signals carry
 * the organisation and operator names into the title and the status bar. Leaving asks once, ends
 * the database connection and closes the login window.
 */
#include "app/mainwindow.h"

#include <algorithm>

#include <QCloseEvent>
#include <QDockWidget>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimeLine>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/appicons.h"
#include "app/vehiclepanel.h"
#include "kit/tovikDM.h"
#include "platform/services.h"

namespace {

// Stands only until the session announces an organisation; showOrganisation() then replaces it.
const QString kTitleBeforeLogin = QStringLiteral("Lumora车辆管理系统V7.0版");
const QSize kToolButton(77, 59);
const QSize kToolPicture(70, 40);
const QSize kNavigationPicture(32, 32);
constexpr int kNavigationWidth = 150;

}  // namespace

TmainForm::TmainForm(AppContext& ctx, QWidget* parent)
    : QMainWindow(parent), ctx_(ctx), commands_(ctx) {
  setWindowTitle(kTitleBeforeLogin);
  QFont f = font();
  f.setPixelSize(12);
  setFont(f);
  commands_.setAction(QStringLiteral("退出系统"), [this] { close(); });
  commands_.setAction(QStringLiteral("操作手册"), [this] { openOperatorManual(ctx_, this); });

  buildMenu();
  buildToolBar();
  buildNavigationBar();
  buildWorkArea();
  buildStatusBar();

  // Connected after buildStatusBar(), because both slots write to status labels that are null
  // until then.
  connect(&ctx_.session, &Session::organisationChanged, this, &TmainForm::showOrganisation);
  connect(&ctx_.session, &Session::operatorChanged, this, &TmainForm::showOperator);
}

void TmainForm::runCommand(const QString& caption, bool fromToolBar) {
  commands_.run(caption, fromToolBar, this);
}

void TmainForm::buildMenu() {
  QMenuBar* bar = menuBar();
  for (const CommandGroup& g : commandGroups()) {
    QMenu* menu = bar->addMenu(g.caption);
    // The caption is captured by value, since the lambda runs long after the loop variable is
    // gone.
    for (const QString& item : g.items)
      connect(menu->addAction(item), &QAction::triggered, this, [this, item] { runCommand(item); });
  }
  for (const QString& item : topLevelCommands())
    connect(bar->addAction(item), &QAction::triggered, this, [this, item] { runCommand(item); });
}

void TmainForm::buildToolBar() {
  auto* tb = new QToolBar(QStringLiteral("工具栏"));
  tb->setObjectName(QStringLiteral("toolBar"));  // named before it is styled
  addToolBar(tb);
  tb->setMovable(false);
  tb->setFloatable(false);
  tb->setIconSize(kToolPicture);
  tb->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  for (const QString& caption : toolBarCommands()) {
    // An empty caption in the list stands for a separator, not for a command.
    if (caption.isEmpty()) {
      tb->addSeparator();
      continue;
    }
    QAction* a = tb->addAction(icons::commandIcon(caption, kToolPicture), caption);
    connect(a, &QAction::triggered, this, [this, caption] { runCommand(caption, true); });
    // The button exists only once the tool bar has made one for the action, so its size is set
    // after addAction().
    if (QWidget* button = tb->widgetForAction(a)) button->setFixedSize(kToolButton);
  }
}

void TmainForm::buildNavigationBar() {
  // Each widget takes its name before it gets a parent: the application's
  // style sheet, which selects the bar and its lists by name, styles a
  // widget as it enters the window and not again when its name changes
  // later. The bar is in its dock, and each list in the bar, before they
  // are filled: moving a filled widget into the window styles all of it
  // again.
  auto* dock = new QDockWidget(this);
  dock->setObjectName(QStringLiteral("navigationDock"));
  navigation_ = new QToolBox;
  navigation_->setObjectName(QStringLiteral("navigationBar"));
  dock->setWidget(navigation_);
  for (const CommandGroup& g : commandGroups()) {
    auto* list = new QListWidget;
    list->setObjectName(QStringLiteral("navigationList"));
    navigation_->addItem(list, g.caption);
    list->setAccessibleName(g.caption);
    list->setViewMode(QListView::IconMode);
    list->setFlow(QListView::TopToBottom);
    list->setWrapping(false);
    list->setMovement(QListView::Static);
    list->setResizeMode(QListView::Adjust);
    list->setIconSize(kNavigationPicture);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setMouseTracking(true);
    // Clicking an entry leaves the keyboard focus where it was in the work area.
    list->setFocusPolicy(Qt::NoFocus);
    for (const QString& item : g.items) {
      auto* entry = new QListWidgetItem(icons::commandIcon(item, kNavigationPicture), item, list);
      entry->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
      // The whole width, so that picture and caption are centred; the
      // height holds the 20 px item spacing.
      entry->setSizeHint(QSize(kNavigationWidth - 6, kNavigationPicture.height() + 18 + 20));
    }
    connect(list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { runCommand(item->text()); });
  }
  // Set before the connection below, so choosing the first group does not start the opening
  // animation.
  navigation_->setCurrentIndex(0);
  // A group opens in seven steps, growing from its button downwards.
  connect(navigation_, &QToolBox::currentChanged, this, [this](int index) {
    QWidget* page = navigation_->widget(index);
    // An index of -1 has no page, and a hidden window has nothing to animate.
    if (!page || !isVisible()) return;
    // 140 ms over seven frames is 20 ms a step. With a full height of 700, the limit grows from
    // 100 in frame 1 to 700 in frame 7. The time line belongs to the page and so cannot outlive
    // it.
    auto* steps = new QTimeLine(140, page);
    steps->setFrameRange(1, 7);
    steps->setUpdateInterval(20);
    const int full = std::max(page->height(), navigation_->height());
    page->setMaximumHeight(0);
    connect(steps, &QTimeLine::frameChanged, page,
            [page, full](int frame) { page->setMaximumHeight(full * frame / 7); });
    connect(steps, &QTimeLine::finished, page, [page, steps] {
      // The limit is lifted at the end; otherwise the page could not grow when the window is later
      // enlarged.
      page->setMaximumHeight(QWIDGETSIZE_MAX);
      steps->deleteLater();
    });
    steps->start();
  });

  dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
  // An empty widget in place of the title bar hides the dock's own caption.
  dock->setTitleBarWidget(new QWidget(dock));
  dock->setFixedWidth(kNavigationWidth);
  addDockWidget(Qt::LeftDockWidgetArea, dock);
}

void TmainForm::buildWorkArea() {
  auto* central = new QWidget(this);
  workLayout_ = new QVBoxLayout(central);
  workLayout_->setContentsMargins(2, 2, 2, 2);

  tabs_ = new QTabWidget(central);
  tabs_->setObjectName(QStringLiteral("recordTabs"));
  for (const char* caption : {"出车记录", "加油记录", "维修记录", "今日提醒", "保养记录"})
    tabs_->addTab(new QWidget, QString::fromUtf8(caption));
  tabs_->setCurrentIndex(0);
  // The tabs are created first because the panel takes them as an argument; the layout order below
  // still puts the panel on top.
  vehiclePanel_ = new VehiclePanel(ctx_, tabs_, central);
  workLayout_->addWidget(vehiclePanel_);
  workLayout_->addWidget(tabs_, 1);
  setCentralWidget(central);
}

void TmainForm::resetPanel() {
  vehiclePanel_->reset();
}

void TmainForm::buildStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setSizeGripEnabled(false);
  // These are minimum widths; the third label has the stretch factor and takes the remaining
  // space.
  const int widths[3] = {370, 150, 50};
  for (int i = 0; i < 3; ++i) {
    auto* label = new QLabel(bar);
    label->setObjectName(QStringLiteral("statusPanel%1").arg(i + 1));
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setMinimumWidth(widths[i]);
    bar->addWidget(label, i == 2 ? 1 : 0);
    panels_[i] = label;
  }
  panels_[0]->setText(QStringLiteral(" 车辆档案 · 出车维修 · 费用统计 · 到期提醒"));
  panels_[2]->setText(QStringLiteral("本软件使用单位："));
}

QLabel* TmainForm::statusPanel(int number) const {
  // Panels are numbered from 1: number 3 gives panels_[2], while 0 or 4 gives null.
  return number >= 1 && number <= 3 ? panels_[number - 1] : nullptr;
}

void TmainForm::showOrganisation(const QString& name) {
  setWindowTitle(QStringLiteral("Lumora车辆管理系统7.0版     用户名称：") + name);
  panels_[2]->setText(QStringLiteral(" 本软件使用单位：") + name);
}

void TmainForm::showOperator(const QString& name) {
  panels_[1]->setText(QStringLiteral(" 操作人员：") + name);
}

void TmainForm::closeEvent(QCloseEvent* event) {
  // Answering no leaves leaving_ false, so the next attempt asks again.
  if (!leaving_) {
    if (!platform::questionBox(this, QStringLiteral("您确定退出本系统吗？"))) {
      event->ignore();
      return;
    }
    // Asked once: the closes that follow pass straight through.
    leaving_ = true;
    ctx_.dm.mainADOC.disconnect();
    // Comes after leaving_ is set, so that a close of this window set off from here does not ask
    // again. With a TLoginForm, its closeEvent() runs even though it is hidden, and emits
    // closed().
    if (login_) login_->close();
  }
  event->accept();
}
