#include "warnings/mrtx.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "kit/datagrid.h"
#include "kit/guard.h"
#include "kit/tovikDM.h"
#include "logic/reminders.h"
#include "platform/windowframe.h"

TmrtxForm::TmrtxForm(AppContext& ctx, QWidget* parent)
    : QDialog(parent),
      ctx_(ctx),
      icon_(new QLabel(this)),
      blink_(new QTimer(this)),
      grid_(new DataGrid(this)),
      daily_(new QCheckBox(QStringLiteral("系统运行时显示每日提醒窗口"), this)),
      count_(new QLabel(this)) {
  setWindowTitle(QStringLiteral("每日提醒"));
  resize(560, 320);
  // At its first size, and larger when dragged or maximised.
  platform::setFrame(this, platform::Frame::Maximisable);
  platform::centreOnScreen(this);
  grid_->setObjectName(QStringLiteral("每日提醒"));
  grid_->setAccessibleName(QStringLiteral("每日提醒"));
  icon_->setAccessibleName(QStringLiteral("提醒"));
  daily_->setObjectName(QStringLiteral("每日提醒窗口"));

  auto* strip = new QFrame(this);
  strip->setObjectName(QStringLiteral("提醒条"));
  strip->setAutoFillBackground(true);
  strip->setStyleSheet(QStringLiteral("#提醒条 { background: #c0c0c0; }"));
  strip->setFixedWidth(64);
  icon_->setObjectName(QStringLiteral("提醒图标"));
  icon_->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
  icon_->setAlignment(Qt::AlignCenter);
  auto* s = new QVBoxLayout(strip);
  s->addWidget(icon_);
  s->addStretch();

  auto* close = new QPushButton(QStringLiteral("关闭"), this);
  close->setObjectName(QStringLiteral("关闭"));
  close->setAutoDefault(false);
  count_->setObjectName(QStringLiteral("提醒条数"));
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(daily_);
  bottom->addStretch();
  bottom->addWidget(count_);
  bottom->addSpacing(12);
  bottom->addWidget(close);

  auto* right = new QVBoxLayout;
  right->addWidget(grid_, 1);
  right->addLayout(bottom);
  auto* l = new QHBoxLayout(this);
  l->setContentsMargins(0, 0, 8, 8);
  l->addWidget(strip);
  l->addLayout(right, 1);

  blink_->setInterval(600);
  connect(blink_, &QTimer::timeout, this, [this] { icon_->setVisible(!icon_->isVisible()); });
  connect(close, &QPushButton::clicked, this,
          [this] { guarded(this, [this] { closeByButton(); }); });
}

bool TmrtxForm::build(qint64 advanceDays) {
  ctx_.dm.ADODS_mrtx.close();
  return guarded(this,
                 [&] { logic::buildDailyList(ctx_.dm.mainADOC, platform::today(), advanceDays); });
}

void TmrtxForm::remindAtLogin() {
  const logic::ReminderSettings s = logic::readReminderSettings(ctx_.dm.mainADOC);
  if (!s.dailyWindow || !build(s.advanceDays)) return;
  grid_->bind(&ctx_.dm.ADODS_mrtx);
  ctx_.dm.ADODS_mrtx.open();
  if (ctx_.dm.ADODS_mrtx.isEmpty()) {
    ctx_.dm.ADODS_mrtx.close();
    return;
  }
  showList(true);
}

void TmrtxForm::remindFromToolBar() {
  const logic::ReminderSettings s = logic::readReminderSettings(ctx_.dm.mainADOC);
  if (!build(s.advanceDays)) return;
  grid_->bind(&ctx_.dm.ADODS_mrtx);
  ctx_.dm.ADODS_mrtx.open();
  showList(s.dailyWindow);
}

void TmrtxForm::showList(bool dailyWindow) {
  grid_->centreTitles();
  grid_->setColumnWidths({80, 80, 110, 80, 80});
  daily_->setChecked(dailyWindow);
  count_->setText(QStringLiteral("共 %1 条").arg(ctx_.dm.ADODS_mrtx.recordCount()));
  platform::execModal(this);
}

void TmrtxForm::closeByButton() {
  logic::saveDailyWindow(ctx_.dm.mainADOC, daily_->isChecked());
  ctx_.dm.ADODS_mrtx.close();
  hide();
  setResult(QDialog::Accepted);
}

void TmrtxForm::showEvent(QShowEvent* e) {
  icon_->setVisible(true);
  blink_->start();
  QDialog::showEvent(e);
}

void TmrtxForm::hideEvent(QHideEvent* e) {
  blink_->stop();
  QDialog::hideEvent(e);
}

void TmrtxForm::closeEvent(QCloseEvent* e) {
  ctx_.dm.ADODS_mrtx.close();
  QDialog::closeEvent(e);
}

void TmrtxForm::reject() {
  ctx_.dm.ADODS_mrtx.close();
  QDialog::reject();
}
