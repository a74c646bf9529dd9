/*
 * Maintains the five lookup lists in a modal window with one tab and grid per list. Categories
 * count from 1 and tabs from 0, and the code converts between them throughout. openFor binds and
 * opens all five datasets and remembers which category asked; the buttons then act on the tab in
 * front. The close button refills the calling list in the entry form, and each way of closing
 * handled here also closes the datasets.
 */
#include "records/jbxxsz.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "kit/datagrid.h"
#include "kit/guard.h"
#include "kit/jbxxszs.h"
#include "kit/tovikDM.h"
#include "platform/windowframe.h"
#include "records/cldasz.h"

TjbxxszForm::TjbxxszForm(AppContext& ctx, QWidget* parent)
    : QDialog(parent), ctx_(ctx), tabs_(new QTabWidget(this)) {
  setWindowTitle(QStringLiteral("基本信息设置"));
  // The frame takes its fixed size only when the window is shown, so the two resize calls below
  // still count.
  platform::setFrame(this, platform::Frame::Fixed);
  platform::centreOnScreen(this);
  resize(330, 360);
  auto* top = new QHBoxLayout;
  const QStringList captions = {QStringLiteral("增加"), QStringLiteral("修改"),
                                QStringLiteral("删除"), QStringLiteral("关闭")};
  QList<QPushButton*> buttons;
  for (const auto& c : captions) {
    auto* b = new QPushButton(c, this);
    b->setObjectName(c);
    // Otherwise Enter in the dialog could press one of these buttons.
    b->setAutoDefault(false);
    top->addWidget(b);
    buttons << b;
  }
  const QStringList tabCaptions = {QStringLiteral("车辆品牌"), QStringLiteral("车辆型号"),
                                   QStringLiteral("车辆类型"), QStringLiteral("车辆颜色"),
                                   QStringLiteral("所属部门")};
  // The captions must keep the order of the entry form's categories, since tab 0 stands for
  // category 1 and tab 4 for category 5.
  for (int i = 0; i < tabCaptions.size(); ++i) {
    auto* g = new DataGrid(tabs_);
    g->setObjectName(tabCaptions[i]);
    grids_ << g;
    tabs_->addTab(g, tabCaptions[i]);
    connect(g, &DataGrid::rowActivated, this, [this] { guarded(this, [this] { changeName(); }); });
  }
  auto* l = new QVBoxLayout(this);
  l->addLayout(top);
  l->addWidget(tabs_, 1);
  // Wide enough for every tab caption in full.
  tabs_->setUsesScrollButtons(false);
  tabs_->setElideMode(Qt::ElideNone);
  // Takes the larger of the present 330 and the tab bar's need. With a tab bar of 380 and margins
  // of 9 on either side, the width becomes 380 + 18 + 8 = 406.
  resize(std::max(width(), tabs_->tabBar()->sizeHint().width() + l->contentsMargins().left() +
                               l->contentsMargins().right() + 8),
         height());
  connect(buttons[0], &QPushButton::clicked, this,
          [this] { guarded(this, [this] { addName(); }); });
  connect(buttons[1], &QPushButton::clicked, this,
          [this] { guarded(this, [this] { changeName(); }); });
  connect(buttons[2], &QPushButton::clicked, this,
          [this] { guarded(this, [this] { deleteName(); }); });
  connect(buttons[3], &QPushButton::clicked, this,
          [this] { guarded(this, [this] { closeByButton(); }); });
}

engine::Dataset& TjbxxszForm::dataset(int category) const {
  return lookupDataset(ctx_.dm, category);
}

DataGrid* TjbxxszForm::grid(int category) const {
  // value() gives null for a category outside 1 to 5.
  return grids_.value(category - 1);
}

void TjbxxszForm::openFor(int category) {
  // All five are opened, not just the calling one, because the user can switch tabs while the
  // window is up.
  for (int c = 1; c <= 5; ++c) {
    engine::Dataset& ds = dataset(c);
    grids_[c - 1]->bind(&ds);
    ds.open();
    grids_[c - 1]->centreTitles();
    grids_[c - 1]->setColumnWidths({0, 250});
  }
  calling_ = category;
  tabs_->setCurrentIndex(category - 1);
  platform::execModal(this);
}

void TjbxxszForm::addName() {
  const int category = tabs_->currentIndex() + 1;
  if (nameDialog_) nameDialog_->openFor(category, true, QString());
}

void TjbxxszForm::changeName() {
  const int category = tabs_->currentIndex() + 1;
  engine::Dataset& ds = dataset(category);
  // An empty or closed list has no current row to rename.
  if (!ds.isOpen() || ds.isEmpty()) return;
  // Field 1 is the name, the column that openFor gives a width of 250.
  if (nameDialog_) nameDialog_->openFor(category, false, ds.field(1).toString());
}

void TjbxxszForm::deleteName() {
  engine::Dataset& ds = dataset(tabs_->currentIndex() + 1);
  if (ds.isOpen() && !ds.isEmpty()) ds.deleteCurrent();
}

void TjbxxszForm::closeByButton() {
  // The refill must come before the datasets are closed: refreshLookup reads names only from an
  // open dataset and would otherwise empty the list.
  if (entryForm_ && calling_ >= 1 && calling_ <= 5) entryForm_->refreshLookup(calling_);
  closeDatasets();
  hide();
  setResult(QDialog::Accepted);
}

void TjbxxszForm::closeDatasets() {
  for (int c = 1; c <= 5; ++c) dataset(c).close();
}

void TjbxxszForm::closeEvent(QCloseEvent* e) {
  // QDialog's own handler calls reject() for a visible dialog, so the datasets may be closed twice
  // on this path.
  closeDatasets();
  QDialog::closeEvent(e);
}

void TjbxxszForm::reject() {
  // Escape arrives here without a close event, so the datasets must be closed here as well.
  closeDatasets();
  QDialog::reject();
}
