/*
 * Shows the due reminders in a modal window, after login or from the tool bar. Both entries read
 * the settings, rebuild the list with build(), bind the grid, open ADODS_mrtx and end in
 * showList(), which sets up the display and runs the window. The dataset is shared through the
 * context: build() closes it before each rebuild, and the close button, the title bar and Escape
 * each close it again. Completing a row rebuilds the list while the window stays open.
 */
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
#include <algorithm>

#include "kit/datagrid.h"
#include "kit/guard.h"
#include "kit/links.h"
#include "kit/tovikDM.h"
#include "logic/reminders.h"
#include "platform/services.h"
#include "platform/windowframe.h"

namespace {

// The five columns, why each is due; 排序 and 预警编号 hidden.
const QVector<int> kWidths = {80, 80, 110, 80, 80, 200, 0, 0};

}  // namespace

TmrtxForm::TmrtxForm(AppContext& ctx, QWidget* parent)
    : QDialog(parent),
      ctx_(ctx),
      icon_(new QLabel(this)),
      blink_(new QTimer(this)),
      grid_(new DataGrid(this)),
      daily_(new QCheckBox(QStringLiteral("系统运行时显示每日提醒窗口"), this)),
      count_(new QLabel(this)) {
  setWindowTitle(QStringLiteral("每日提醒"));
  resize(740, 320);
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
  // The selector matches the object name set above, so the grey applies to the strip and not to
  // the icon label inside it.
  strip->setStyleSheet(QStringLiteral("#提醒条 { background: #c0c0c0; }"));
  // With a fixed width the grid stays in place while the blinking icon is hidden and shown.
  strip->setFixedWidth(64);
  icon_->setObjectName(QStringLiteral("提醒图标"));
  icon_->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
  icon_->setAlignment(Qt::AlignCenter);
  auto* s = new QVBoxLayout(strip);
  s->addWidget(icon_);
  s->addStretch();

  auto* done = new QPushButton(QStringLiteral("已完成"), this);
  done->setObjectName(QStringLiteral("已完成"));
  // Buttons in a QDialog are auto-default unless told otherwise, and Enter could then complete a
  // warning by accident.
  done->setAutoDefault(false);
  done->setToolTip(
      QStringLiteral("记录当前提醒已完成：重复的预警顺延到下一次，一次性的预警不再提醒"));
  auto* close = new QPushButton(QStringLiteral("关闭"), this);
  close->setObjectName(QStringLiteral("关闭"));
  close->setAutoDefault(false);
  count_->setObjectName(QStringLiteral("提醒条数"));
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(daily_);
  bottom->addStretch();
  bottom->addWidget(count_);
  bottom->addSpacing(12);
  bottom->addWidget(done);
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
  connect(done, &QPushButton::clicked, this,
          [this] { guarded(this, [this] { completeCurrent(); }); });
  // A warning of a date alone leaves its 状态 to the list's reader.
  grid_->datasetModel()->setDerivedText(QStringLiteral("状态"), [](const engine::Dataset& ds,
                                                                   int row) {
    // The value is taken from the row asked for, because field() would read the current record
    // instead.
    return logic::dateStatus(
        ds.value(row, int(ds.fieldNames().indexOf(QStringLiteral("提醒时间")))), platform::today());
  });
}

bool TmrtxForm::build(const logic::ReminderSettings& s) {
  // The list must not be held open while it is rebuilt; callers open the dataset again after a
  // true result.
  ctx_.dm.ADODS_mrtx.close();
  return guarded(this, [&] { logic::buildDailyList(ctx_.dm.mainADOC, platform::today(), s); });
}

bool TmrtxForm::completeCurrent() {
  engine::Dataset& ds = ctx_.dm.ADODS_mrtx;
  if (!completion_ || !ds.isOpen() || ds.isEmpty()) return false;
  // The row goes along with its number and its shown values, from which listedWarning() finds the
  // stored warning, or nothing if it has gone since the list was built.
  const logic::ListedRow row{
      ds.field(QStringLiteral("预警编号")), ds.field(QStringLiteral("车牌号码")),
      ds.field(QStringLiteral("驾驶员")),   ds.field(QStringLiteral("联系电话")),
      ds.field(QStringLiteral("提醒时间")), ds.field(QStringLiteral("预警类型"))};
  const std::optional<qint64> key = logic::listedWarning(ctx_.dm.mainADOC, row);
  if (!key) {
    platform::warningBox(this, QStringLiteral("该预警已不存在或已完成！"));
    return false;
  }
  if (!completion_()->completeWarning(*key, this)) return false;
  // Taken now because build() closes the dataset and the position is needed after reopening.
  const int at = ds.recNo();
  // The warning is already completed at this point, so the result is true even if the rebuild
  // fails.
  if (!build(logic::readReminderSettings(ctx_.dm.mainADOC))) return true;
  ds.open();
  grid_->centreTitles();
  grid_->setColumnWidths(kWidths);
  // Keeps the user near the old place: completing the last of five rows (position 4) leaves four,
  // and min(4, 3) selects position 3.
  if (!ds.isEmpty()) ds.setRecNo(std::max(0, std::min(at, ds.recordCount() - 1)));
  showCount();
  return true;
}

void TmrtxForm::showCount() {
  count_->setText(QStringLiteral("共 %1 条").arg(ctx_.dm.ADODS_mrtx.recordCount()));
}

void TmrtxForm::remindAtLogin() {
  const logic::ReminderSettings s = logic::readReminderSettings(ctx_.dm.mainADOC);
  if (!s.dailyWindow || !build(s)) return;
  grid_->bind(&ctx_.dm.ADODS_mrtx);
  ctx_.dm.ADODS_mrtx.open();
  // After login an empty list shows no window, whereas the tool bar entry shows it anyway.
  if (ctx_.dm.ADODS_mrtx.isEmpty()) {
    ctx_.dm.ADODS_mrtx.close();
    return;
  }
  // The box is ticked without asking again, since a switched-off setting returned above.
  showList(true);
}

void TmrtxForm::remindFromToolBar() {
  const logic::ReminderSettings s = logic::readReminderSettings(ctx_.dm.mainADOC);
  if (!build(s)) return;
  grid_->bind(&ctx_.dm.ADODS_mrtx);
  ctx_.dm.ADODS_mrtx.open();
  showList(s.dailyWindow);
}

void TmrtxForm::showList(bool dailyWindow) {
  grid_->centreTitles();
  grid_->setColumnWidths(kWidths);
  daily_->setChecked(dailyWindow);
  showCount();
  platform::execModal(this);
}

void TmrtxForm::closeByButton() {
  // The tick is stored on this path only; leaving by the title bar or Escape drops a change to it.
  logic::saveDailyWindow(ctx_.dm.mainADOC, daily_->isChecked());
  ctx_.dm.ADODS_mrtx.close();
  hide();
  setResult(QDialog::Accepted);
}

void TmrtxForm::showEvent(QShowEvent* e) {
  // The last blink before hiding may have left the icon invisible, so each showing starts with it
  // visible.
  icon_->setVisible(true);
  blink_->start();
  QDialog::showEvent(e);
}

void TmrtxForm::hideEvent(QHideEvent* e) {
  blink_->stop();
  QDialog::hideEvent(e);
}

// QDialog's own closeEvent() calls reject() for a visible window, so on this path the dataset is
// told to close twice.
void TmrtxForm::closeEvent(QCloseEvent* e) {
  ctx_.dm.ADODS_mrtx.close();
  QDialog::closeEvent(e);
}

// Escape arrives here without a close event, hence the separate close.
void TmrtxForm::reject() {
  ctx_.dm.ADODS_mrtx.close();
  QDialog::reject();
}
