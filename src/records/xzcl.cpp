/*
 * Lets the user pick a vehicle from a searchable list and returns its plate. A run starts in
 * pick(), which opens the shared dataset and blocks in the modal dialog; typing refilters that
 * dataset. Choosing stores the plate and accepts, while other exits leave the stored plate empty.
 * Each exit goes through leave(), so the dataset is closed and unfiltered afterwards.
 */
#include "records/xzcl.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "kit/datagrid.h"
#include "kit/entryform.h"
#include "kit/guard.h"
#include "kit/tovikDM.h"
#include "platform/windowframe.h"

TxzclForm::TxzclForm(AppContext& ctx, QWidget* parent)
    : QDialog(parent),
      ctx_(ctx),
      grid_(new DataGrid(this)),
      search_(new QLineEdit(this)),
      choose_(new QPushButton(QStringLiteral("选中"), this)) {
  setWindowTitle(QStringLiteral("选择车辆"));
  resize(480, 360);
  platform::setFrame(this, platform::Frame::Fixed);
  platform::centreOnScreen(this);
  search_->setObjectName(QStringLiteral("搜索"));
  choose_->setObjectName(QStringLiteral("选中"));
  auto* quit = new QPushButton(QStringLiteral("退出"), this);
  quit->setObjectName(QStringLiteral("退出"));
  // In a QDialog, Enter would otherwise press an auto-default button while the user is still
  // typing in the search box.
  for (auto* b : {choose_, quit}) b->setAutoDefault(false);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(captionFor(search_, QStringLiteral("输入车牌号码或驾驶员："), this));
  bottom->addWidget(search_, 1);
  bottom->addWidget(choose_);
  bottom->addWidget(quit);
  auto* l = new QVBoxLayout(this);
  l->addWidget(grid_, 1);
  l->addLayout(bottom);
  connect(search_, &QLineEdit::textChanged, this,
          [this](const QString& t) { guarded(this, [this, t] { search(t); }); });
  connect(choose_, &QPushButton::clicked, this, [this] { guarded(this, [this] { choose(); }); });
  connect(grid_, &DataGrid::rowActivated, this, [this] { guarded(this, [this] { choose(); }); });
  connect(quit, &QPushButton::clicked, this, &QDialog::reject);
}

QString TxzclForm::pick() {
  engine::Dataset& ds = ctx_.dm.ADODS_xzcl;
  // Clears the last run's plate, so that leaving the picker returns an empty text.
  picked_.clear();
  ds.setFiltered(false);
  grid_->bind(&ds);
  ds.open();
  grid_->centreTitles();
  grid_->setColumnWidths({90, 90, 80, 80, 100});
  {
    // Without the blocker, clearing the old text would emit textChanged and run search().
    const QSignalBlocker block(search_);
    search_->clear();
  }
  search_->setFocus();
  platform::execModal(this);
  return picked_;
}

void TxzclForm::search(const QString& text) {
  engine::Dataset& ds = ctx_.dm.ADODS_xzcl;
  if (!ds.isOpen()) return;
  // The old filter goes first, so an emptied search box shows all vehicles again.
  ds.setFiltered(false);
  const QString t = text.trimmed();
  if (t.isEmpty()) return;
  ds.setFilter(
      engine::Filter::containsAny({QStringLiteral("车牌号码"), QStringLiteral("驾驶员")}, t));
  ds.setFiltered(true);
}

void TxzclForm::choose() {
  engine::Dataset& ds = ctx_.dm.ADODS_xzcl;
  if (!ds.isOpen() || ds.isEmpty()) return;
  // The plate must be read before leave() closes the dataset.
  picked_ = ds.field(QStringLiteral("车牌号码")).toString();
  leave();
  accept();
  // Emitted after the dataset is closed and the dialog accepted, but still inside the click
  // handler, so receivers run before pick() returns.
  emit chosen(picked_);
}

// Can run twice for one exit: closing the visible window calls it from closeEvent(), and
// QDialog::closeEvent() then calls reject(). It must therefore accept a dataset that is already
// closed.
void TxzclForm::leave() {
  engine::Dataset& ds = ctx_.dm.ADODS_xzcl;
  ds.setFiltered(false);
  ds.close();
}

void TxzclForm::closeEvent(QCloseEvent* e) {
  leave();
  QDialog::closeEvent(e);
}

void TxzclForm::reject() {
  leave();
  QDialog::reject();
}
