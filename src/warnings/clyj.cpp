/*
 * Builds the list window for vehicle warnings from a descriptor and puts a label under it with the
 * current vehicle's reading. The label is worked out again when the current row changes, when the
 * dataset opens or reloads, and when the window is shown. Completing a row passes its key to the
 * object that completion_ supplies and refreshes the list only if that succeeded.
 */
#include "warnings/clyj.h"

#include <QLabel>
#include <QVBoxLayout>

#include "kit/choices.h"
#include "kit/links.h"
#include "kit/registericons.h"
#include "logic/reminders.h"
#include "warnings/yjlxsz.h"

RegisterDescriptor warningRegister() {
  RegisterDescriptor d;
  d.caption = QStringLiteral("车辆预警");
  d.dataset = &TtovikDMForm::ADODS_clyj;
  // The reading, the intervals and the date a one-off warning was done.
  d.widths = {0, 100, 100, 120, 100, 100, 150, 80, 70, 80, 100};
  d.dateColumn = QStringLiteral("提醒时间");
  d.dateCaption = QStringLiteral("提醒时间：");
  d.queryLists = {{QStringLiteral("预警类型："), QStringLiteral("所有类型"),
                   QStringLiteral("预警类型"), [](TtovikDMForm& dm) {
                     return columnValues(dm, QStringLiteral("预警类型"),
                                         QStringLiteral("预警类型"));
                   }}};
  d.queryOrder = {RegisterDescriptor::QueryPart::Lists, RegisterDescriptor::QueryPart::Plate,
                  RegisterDescriptor::QueryPart::Dates};
  d.extraButtons = {{QStringLiteral("预警类型设置"),
                     [](RegisterWindow& w) {
                       // The cast holds only while this descriptor is used to construct a
                       // TclyjForm, so no other window may be built from it.
                       if (TyjlxszForm* types = static_cast<TclyjForm&>(w).typesWindow())
                         types->openWindow();
                     },
                     toolButtonPicture(QStringLiteral("settings"))},
                    {QStringLiteral("已完成"),
                     [](RegisterWindow& w) { static_cast<TclyjForm&>(w).completeCurrent(); }}};
  return d;
}

TclyjForm::TclyjForm(AppContext& ctx, QWidget* parent)
    : RegisterWindow(ctx, warningRegister(), parent), reading_(new QLabel(this)) {
  reading_->setObjectName(QStringLiteral("当前里程"));
  // Relies on the base constructor having installed a QVBoxLayout.
  static_cast<QVBoxLayout*>(layout())->addWidget(reading_);
  connect(&dataset(), &engine::Dataset::currentChanged, this, [this] {
    // Moving through rows of a hidden window costs no reading lookup; showEvent() catches up.
    if (isVisible()) showReading();
  });
  for (auto signal : {&engine::Dataset::opened, &engine::Dataset::reloaded})
    connect(&dataset(), signal, this, [this] { showReading(); });
}

void TclyjForm::showEvent(QShowEvent* e) {
  RegisterWindow::showEvent(e);
  showReading();
}

void TclyjForm::showReading() {
  engine::Dataset& ds = dataset();
  QString text;
  // In every other state the text stays empty, which wipes the reading of an earlier row.
  if (isVisible() && ds.isOpen() && !ds.isEmpty() && ds.recNo() >= 0) {
    const QString plate = ds.field(QStringLiteral("车牌号码")).toString();
    // Being optional, a reading of 0 prints as 0, and only a missing one prints 无里程记录.
    const std::optional<qint64> now = logic::currentReading(ctx_.dm.mainADOC, plate);
    text = QStringLiteral("当前里程：%1（%2）")
               .arg(now ? QString::number(*now) : QStringLiteral("无里程记录"), plate);
  }
  reading_->setText(text);
}

bool TclyjForm::completeCurrent() {
  engine::Dataset& ds = dataset();
  if (!completion_ || !ds.isOpen() || ds.isEmpty()) return false;
  const qint64 key = ds.field(QStringLiteral("编号")).toLongLong();
  if (!completion_()->completeWarning(key, this)) return false;
  refreshAfterSave();
  return true;
}
