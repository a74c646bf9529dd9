/*
 * Builds the layout of the printed return list, columns first and then a closing box of totals,
 * and passes it to ListReport.
 */
#include "operations/hcdjreport.h"

reports::ReportLayout ThcdjreportForm::describedLayout() {
  reports::ReportLayout l = listLayout(QStringLiteral("回车统计表"), {10, 10, 14, 14},
                                       {{"派车单号", 80},
                                        {"车牌号码", 80},
                                        {"驾驶员", 80},
                                        {"回车时间", 120},
                                        {"回车里程", 80},
                                        {"本次行程", 80},
                                        {"出车天数", 80},
                                        {"费用总额", 80}});
  // Once after the last row, one ruled box across the table.
  l.summary.kind = reports::Summary::Kind::Box;
  // Each part pairs a caption with the column it totals, named as in the table above: trips of 120
  // and 80 give a "行程合计：" of 200.
  l.summary.parts = {{QStringLiteral("行程合计："), QStringLiteral("本次行程")},
                     {QStringLiteral("费用合计："), QStringLiteral("费用总额")}};
  return l;
}

ThcdjreportForm::ThcdjreportForm(AppContext& ctx) : ListReport(ctx, describedLayout()) {}
