/*
 * Sets out the printed list of repair registrations and hands that layout to ListReport.
 */
#include "operations/wxdjreport.h"

reports::ReportLayout TwxdjreportForm::describedLayout() {
  // Eight of the form's ten fields: 例行保养 and 送修备注 are not printed. The column figures add up to
  // 710.
  reports::ReportLayout l = listLayout(QStringLiteral("车辆送修统计表"), {10, 10, 10, 10},
                                       {{"车牌号码", 80},
                                        {"修理厂", 100},
                                        {"联系电话", 80},
                                        {"送修日期", 80},
                                        {"经手人", 80},
                                        {"预计取车", 80},
                                        {"预计费用", 80},
                                        {"送修原因", 130}});
  return l;
}

TwxdjreportForm::TwxdjreportForm(AppContext& ctx) : ListReport(ctx, describedLayout()) {}
