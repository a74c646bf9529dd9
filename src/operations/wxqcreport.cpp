/*
 * Sets out the printed pick-up list, including its closing total, and hands the layout to
 * ListReport.
 */
#include "operations/wxqcreport.h"

reports::ReportLayout TwxqcreportForm::describedLayout() {
  reports::ReportLayout l = listLayout(QStringLiteral("维修取车统计表"), {10, 10, 10, 10},
                                       {{"车牌号码", 80},
                                        {"经手人", 80},
                                        {"取车日期", 80},
                                        {"维保费用", 80},
                                        {"维保里程", 80},
                                        {"维保项目", 100},
                                        {"使用材料", 210}});
  // Once after the last row, one ruled box across the table.
  l.summary.kind = reports::Summary::Kind::Box;
  // The label comes first, then the column it totals, spelled exactly as in the column list above;
  // rename both together.
  l.summary.parts = {{QStringLiteral("维保费用合计："), QStringLiteral("维保费用")}};
  return l;
}

TwxqcreportForm::TwxqcreportForm(AppContext& ctx) : ListReport(ctx, describedLayout()) {}
