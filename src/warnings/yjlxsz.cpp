/*
 * Edits the warning types and the reminder settings in one modal window. Types are changed at
 * once, through the name dialog or by deleting the current row of ADODS_yjlx, while the days, the
 * kilometres and the tick are written together by saveSettings(). openWindow() must be the way in,
 * since it binds and opens the shared dataset and loads the stored settings. The close button,
 * closeEvent() and reject() close the dataset again.
 */
#include "warnings/yjlxsz.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "kit/datagrid.h"
#include "kit/entryform.h"
#include "kit/guard.h"
#include "kit/jbxxszs.h"
#include "kit/tovikDM.h"
#include "logic/reminders.h"
#include "platform/windowframe.h"

namespace {

constexpr int kTypes = 6;  // the name dialog's category of warning types
// Equals 2^31 - 1 and bounds the kilometres as well as the days.
constexpr qint64 kMostDays = 2147483647;

// The caption doubles as the object name. Auto-default is off so that Enter in a number box does
// not press a button.
QPushButton* plainButton(const QString& caption, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(caption);
  b->setAutoDefault(false);
  return b;
}

}  // namespace

TyjlxszForm::TyjlxszForm(AppContext& ctx, QWidget* parent)
    : QDialog(parent),
      ctx_(ctx),
      grid_(new DataGrid(this)),
      advance_(new QLineEdit(this)),
      distance_(new QLineEdit(this)),
      daily_(new QCheckBox(QStringLiteral("系统运行时显示每日提醒窗口"), this)) {
  setWindowTitle(QStringLiteral("预警类型设置"));
  platform::setFrame(this, platform::Frame::Fixed);
  platform::centreOnScreen(this);
  resize(380, 380);
  grid_->setObjectName(QStringLiteral("预警类型"));
  grid_->setAccessibleName(QStringLiteral("预警类型"));
  advance_->setObjectName(QStringLiteral("提前提醒"));
  // This 1, like the 500 below, stands only until openWindow() loads the stored settings.
  advance_->setText(QStringLiteral("1"));
  advance_->setMaximumWidth(60);
  makeIntegerBox(advance_);
  distance_->setObjectName(QStringLiteral("提前里程"));
  distance_->setText(QStringLiteral("500"));
  distance_->setMaximumWidth(70);
  makeIntegerBox(distance_);
  daily_->setObjectName(QStringLiteral("每日提醒"));

  auto* top = new QHBoxLayout;
  QPushButton* add = plainButton(QStringLiteral("增加"), this);
  QPushButton* change = plainButton(QStringLiteral("修改"), this);
  QPushButton* remove = plainButton(QStringLiteral("删除"), this);
  for (QPushButton* b : {add, change, remove}) top->addWidget(b);
  top->addStretch();

  auto* days = new QHBoxLayout;
  auto* before = new QLabel(QStringLiteral("车辆预警提前"), this);
  before->setBuddy(advance_);
  days->addWidget(before);
  days->addWidget(advance_);
  days->addWidget(new QLabel(QStringLiteral("天提醒"), this));
  // Warnings with a reading: this many kilometres before it.
  auto* ahead = new QLabel(QStringLiteral("提前"), this);
  ahead->setBuddy(distance_);
  days->addSpacing(8);
  days->addWidget(ahead);
  days->addWidget(distance_);
  days->addWidget(new QLabel(QStringLiteral("公里提醒"), this));
  days->addStretch();

  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  QPushButton* save = plainButton(QStringLiteral("保存"), this);
  QPushButton* close = plainButton(QStringLiteral("关闭"), this);
  bottom->addWidget(save);
  bottom->addWidget(close);

  auto* l = new QVBoxLayout(this);
  l->addLayout(top);
  l->addWidget(grid_, 1);
  l->addLayout(days);
  l->addWidget(daily_);
  l->addLayout(bottom);

  connect(add, &QPushButton::clicked, this, [this] { guarded(this, [this] { addType(); }); });
  connect(change, &QPushButton::clicked, this, [this] { guarded(this, [this] { changeType(); }); });
  // Activating a row does the same as pressing 修改.
  connect(grid_, &DataGrid::rowActivated, this,
          [this] { guarded(this, [this] { changeType(); }); });
  connect(remove, &QPushButton::clicked, this, [this] { guarded(this, [this] { deleteType(); }); });
  connect(save, &QPushButton::clicked, this, [this] { guarded(this, [this] { saveSettings(); }); });
  // Closing does not save: edits in the boxes are lost, and the next openWindow() overwrites them
  // with the stored values.
  connect(close, &QPushButton::clicked, this, [this] {
    ctx_.dm.ADODS_yjlx.close();
    hide();
    setResult(QDialog::Accepted);
  });
}

void TyjlxszForm::openWindow() {
  engine::Dataset& types = ctx_.dm.ADODS_yjlx;
  grid_->bind(&types);
  types.open();
  grid_->centreTitles();
  // The first column gets no width, and the second shows the name that changeType() reads as field
  // 1.
  grid_->setColumnWidths({0, 200});
  // Read at each opening, because the daily reminder window can store the tick too.
  const logic::ReminderSettings s = logic::readReminderSettings(ctx_.dm.mainADOC);
  advance_->setText(QString::number(s.advanceDays));
  distance_->setText(QString::number(s.advanceDistance));
  daily_->setChecked(s.dailyWindow);
  platform::execModal(this);
}

bool TyjlxszForm::saveSettings() {
  // An empty box means 0, and the 0 is put into the box so that the user sees what gets stored.
  if (advance_->text().isEmpty()) advance_->setText(QStringLiteral("0"));
  bool ok = false;
  const qint64 days = advance_->text().toLongLong(&ok);
  // The parse fails on text that is no number or exceeds 64 bits. A value such as 2147483648 does
  // parse and is turned away by the upper bound.
  if (!ok || days < 0 || days > kMostDays) {
    platform::errorBox(this, QStringLiteral("车辆预警提前天数必须在0到%1之间！").arg(kMostDays));
    advance_->setFocus();
    return false;
  }
  if (distance_->text().isEmpty()) distance_->setText(QStringLiteral("0"));
  const qint64 km = distance_->text().toLongLong(&ok);
  // Checked before anything is written, so a bad distance also keeps valid days from being stored.
  if (!ok || km < 0 || km > kMostDays) {
    platform::errorBox(this, QStringLiteral("提前提醒公里数必须在0到%1之间！").arg(kMostDays));
    distance_->setFocus();
    return false;
  }
  // The tick stands between the two numbers, so the days and the kilometres must not be swapped.
  logic::saveReminderSettings(ctx_.dm.mainADOC, days, daily_->isChecked(), km);
  platform::warningBox(this, QStringLiteral("设置保存成功！"));
  return true;
}

// Opens the name dialog for a new type, with the flag true and no name to start from. Without a
// linked dialog nothing happens.
void TyjlxszForm::addType() {
  if (nameDialog_) nameDialog_->openFor(kTypes, true, QString());
}

void TyjlxszForm::changeType() {
  engine::Dataset& types = ctx_.dm.ADODS_yjlx;
  if (!types.isOpen() || types.isEmpty()) return;
  // The flag false marks a change, and the current row's name goes along as the one to edit.
  if (nameDialog_) nameDialog_->openFor(kTypes, false, types.field(1).toString());
}

void TyjlxszForm::deleteType() {
  engine::Dataset& types = ctx_.dm.ADODS_yjlx;
  // Deletes without a question from this method; a closed or empty list has no current row and is
  // left alone.
  if (types.isOpen() && !types.isEmpty()) types.deleteCurrent();
}

// QDialog::closeEvent() calls reject() while the window is visible, so the dataset may be told to
// close twice.
void TyjlxszForm::closeEvent(QCloseEvent* e) {
  ctx_.dm.ADODS_yjlx.close();
  QDialog::closeEvent(e);
}

// Covers Escape, which sends no close event.
void TyjlxszForm::reject() {
  ctx_.dm.ADODS_yjlx.close();
  QDialog::reject();
}
