/*
 * Shows the cost totals of the vehicles for a chosen period, and prints or exports them. The grid
 * is bound to a dataset over a stored table: opening the window empties that table, and "统计" has
 * rebuildCostTotals fill it again. The dataset is closed around each of these changes and reopened
 * to show the result. The period of the last successful computation is remembered for the printed
 * heading.
 */
#include "costs/fyhj.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>

#include "costs/costtotals.h"
#include "costs/fyhjreport.h"
#include "kit/datagrid.h"
#include "kit/entryform.h"
#include "kit/export.h"
#include "kit/guard.h"
#include "kit/listwindow.h"
#include "kit/tovikDM.h"
#include "kit/ysgc.h"
#include "platform/services.h"
#include "platform/windowframe.h"

namespace {

// Thirteen widths, as many as the columns rebuildCostTotals fills: the plate, ten costs, the total
// and the consumption.
const QVector<int> kWidths = {100, 80, 80, 80, 80, 80, 80, 80, 80, 80, 80, 90, 90};

}  // namespace

TfyhjForm::TfyhjForm(AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
  QVBoxLayout* layout = setUpListWindow(this, QStringLiteral("费用合计"), QSize(752, 486));
  layout->addWidget(registerToolBar(
      this, {QStringLiteral("打印"), QStringLiteral("导出"), QStringLiteral("退出")}, &buttons_));

  auto* row = new QWidget(this);
  row->setFixedHeight(40);
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(12, 4, 12, 4);
  auto* l1 = new QLabel(QStringLiteral("查询日期："), row);
  start_ = new DateBox(false, row);
  start_->setObjectName(QStringLiteral("开始日期"));
  auto* l2 = new QLabel(QStringLiteral("至"), row);
  end_ = new DateBox(false, row);
  end_->setObjectName(QStringLiteral("结束日期"));
  l1->setBuddy(start_);
  l2->setBuddy(end_);
  compute_ = new QPushButton(QStringLiteral("统计"), row);
  compute_->setObjectName(QStringLiteral("统计"));
  // Otherwise Enter in a date box could press this button and start a computation.
  compute_->setAutoDefault(false);
  for (QWidget* w :
       {static_cast<QWidget*>(l1), static_cast<QWidget*>(start_), static_cast<QWidget*>(l2),
        static_cast<QWidget*>(end_), static_cast<QWidget*>(compute_)})
    h->addWidget(w);
  h->addStretch(1);
  layout->addWidget(row);

  grid_ = new DataGrid(this);
  grid_->setObjectName(QStringLiteral("grid"));
  grid_->bind(&ctx_.dm.ADODS_fyhj);
  layout->addWidget(grid_, 1);

  connect(compute_, &QPushButton::clicked, this, [this] { guarded(this, [this] { compute(); }); });
  connect(buttons_[0], &QToolButton::clicked, this, [this] { guarded(this, [this] { print(); }); });
  connect(buttons_[1], &QToolButton::clicked, this,
          [this] { guarded(this, [this] { exportRows(); }); });
  connect(buttons_[2], &QToolButton::clicked, this, [this] { close(); });
}

QToolButton* TfyhjForm::button(const QString& caption) const {
  for (QToolButton* b : buttons_)
    if (b->text() == caption) return b;
  return nullptr;
}

void TfyhjForm::applyLayout() {
  grid_->centreTitles();
  grid_->setColumnWidths(kWidths);
}

void TfyhjForm::openWindow() {
  engine::Dataset& ds = ctx_.dm.ADODS_fyhj;
  ds.close();
  // Figures left from an earlier opening go, so the grid starts empty until "统计" is pressed.
  ctx_.dm.mainADOC.execute(QStringLiteral("delete from [费用合计]"));
  ds.open();
  applyLayout();
  const QDate today = platform::today();
  // Opened on the 17th, the boxes offer the 1st to the 17th of that month.
  start_->setValue(QDate(today.year(), today.month(), 1));
  end_->setValue(today);
  // Null dates mean that nothing has been computed since opening; print() then falls back to the
  // boxes.
  from_ = to_ = QDate();
  platform::execModal(this);
}

void TfyhjForm::compute() {
  // A refused period returns before the dataset is touched, so the listed rows stay.
  if (!checkPeriod(this, start_, end_)) return;
  const QDate from = start_->value(), to = end_->value();
  BusyScope busy(progress_ ? progress_() : nullptr, QStringLiteral("统计数据"),
                 QStringLiteral("正在统计，请稍候......"));
  engine::Dataset& ds = ctx_.dm.ADODS_fyhj;
  ds.close();
  try {
    costs::rebuildCostTotals(ctx_.dm.mainADOC, from, to);
  } catch (...) {
    // The rows before "统计" are listed again.
    ds.open();
    applyLayout();
    throw;
  }
  // Set only after the rebuild succeeded: a failed run keeps the earlier period, which still
  // matches the rows listed again.
  from_ = from;
  to_ = to;
  ds.open();
  applyLayout();
}

void TfyhjForm::print() {
  if (!report_) return;
  // The period of the figures listed; before any computation the boxes'.
  const QDate from = from_.isValid() ? from_ : start_->value();
  const QDate to = to_.isValid() ? to_ : end_->value();
  report_->setTitle(ctx_.session.organisationName() + QStringLiteral("车辆费用汇总表"));
  report_->setLines(QStringLiteral("统计时间：") + from.toString(engine::kDateFormat) +
                        QStringLiteral(" 至 ") + to.toString(engine::kDateFormat),
                    QStringLiteral("打印时间：") +
                        platform::now().toString(engine::kDateTimeFormat) + QStringLiteral("    "));
  engine::Dataset& ds = ctx_.dm.ADODS_fyhj;
  if (!ds.isOpen()) ds.open();
  report_->preview(ds, this);
}

void TfyhjForm::exportRows() {
  if (ctx_.dm.ADODS_fyhj.isOpen()) exportGrid(this, *grid_);
}

void TfyhjForm::closeEvent(QCloseEvent* event) {
  ctx_.dm.ADODS_fyhj.close();
  QDialog::closeEvent(event);
}

// Escape reaches reject() without a close event, so the dataset is closed here too.
void TfyhjForm::reject() {
  ctx_.dm.ADODS_fyhj.close();
  QDialog::reject();
}
