/*
 * Builds the layout of the printed accident list, with a closing total, and passes it to
 * ListReport.
 */
#include "operations/sgjlreport.h"

reports::ReportLayout TsgjlreportForm::describedLayout() {
  reports::ReportLayout l = listLayout(QStringLiteral("车辆事故记录"), {10, 10, 10, 10},
                                       {{"事故编号", 80},
                                        {"车牌号码", 80},
                                        {"驾驶员", 80},
                                        {"事故日期", 80},
                                        {"发生地点", 120},
                                        {"保险赔偿", 80, "保险赔偿金额"},
                                        {"处理结果", 190}});
  // Once after the last row, one ruled box across the table.
  l.summary.kind = reports::Summary::Kind::Box;
  // The total uses the full column name "保险赔偿金额", not the shorter heading "保险赔偿" printed above the
  // column; amounts of 1200 and 800 give 2000.
  l.summary.parts = {{QStringLiteral("保险赔偿金额合计："), QStringLiteral("保险赔偿金额")}};
  return l;
}

TsgjlreportForm::TsgjlreportForm(AppContext& ctx) : ListReport(ctx, describedLayout()) {}
