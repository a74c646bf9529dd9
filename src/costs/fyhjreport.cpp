/*
 * Describes a printed table as a static layout, columns and summary cells together, and hands it
 * to the list report base at construction. Only the two lines under the title vary: setLines
 * writes them into the layout the object already holds, so they have to be set before printing.
 */
#include "costs/fyhjreport.h"

namespace {

// Heading and column of the money columns, 14.6 mm each.
const struct {
  const char* heading;
  const char* column;
} kMoney[] = {{"维修费", "维修费用"},   {"加油费", "加油费用"},  {"洗车费", "洗车费用"},
              {"养路费", "养路费用"},   {"轮胎费", "轮胎费用"},  {"保险费", "保险费用"},
              {"年审费", "年审费用"},   {"过路费", "过路费用"},  {"蓬靠费", "蓬靠费用"},
              {"其它费用", "其它费用"}, {"费用合计", "费用合计"}};

}  // namespace

reports::ReportLayout TfyhjreportForm::describedLayout() {
  reports::ReportLayout l;
  l.name = QStringLiteral("车辆费用汇总表");
  l.margins = {10, 10, 7, 5};
  l.title.text = l.name;
  l.title.heightMm = 15.9;
  l.columns.push_back({QStringLiteral("车牌号码"), QStringLiteral("车牌号码"), 18.5});
  l.summary.kind = reports::Summary::Kind::Row;
  l.summary.cells.push_back(reports::SummaryCell::fixed(QStringLiteral("合计")));
  for (const auto& m : kMoney) {
    l.columns.push_back({QString::fromUtf8(m.heading), QString::fromUtf8(m.column), 14.6});
    // Cells are pushed in step with the columns: one label, eleven sums and one hyphen cell for
    // thirteen columns.
    l.summary.cells.push_back(reports::SummaryCell::sum(QString::fromUtf8(m.column)));
  }
  l.columns.push_back({QStringLiteral("百公里油耗"), QStringLiteral("百公里油耗"), 18.5});
  // Consumption figures are not added up.
  l.summary.cells.push_back(reports::SummaryCell::hyphens());
  return l;
}

TfyhjreportForm::TfyhjreportForm(AppContext& ctx) : ListReport(ctx, describedLayout()) {}

void TfyhjreportForm::setLines(const QString& period, const QString& printTime) {
  layout().title.leftLine = period;
  layout().title.rightLine = printTime;
}
