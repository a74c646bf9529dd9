/*
 * Describes the printed warnings list as a static layout, used by the constructor and by the
 * descriptions table without creating a report.
 */
#include "warnings/clyjreport.h"

reports::ReportLayout TclyjreportForm::describedLayout() {
  // The last heading is padded with blanks, so its plain name 备注 is given separately.
  reports::ReportLayout l = listLayout(QStringLiteral("车辆预警列表"), {10, 10, 10, 10},
                                       {{"车牌号码", 100},
                                        {"驾驶员", 100},
                                        {"联系电话", 120},
                                        {"提醒时间", 100},
                                        {"预警类型", 100},
                                        {"备    注", 190, "备注"}});
  l.title.font.bold = false;
  return l;
}

TclyjreportForm::TclyjreportForm(AppContext& ctx) : ListReport(ctx, describedLayout()) {}
