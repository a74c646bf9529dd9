/*
 * Supplies the fixed nine-column layout of the printed drivers' list; the layout function is
 * static because the constructor calls it before the ListReport base exists.
 */
#include "records/jsryreport.h"

reports::ReportLayout TjsryreportForm::describedLayout() {
  return listLayout(QStringLiteral("驾驶人员档案"), {10, 10, 9, 9},
                    {{"姓名", 80},
                     {"性别", 60},
                     {"出生日期", 80},
                     {"民族", 70},
                     {"身份证号", 120},
                     {"学历", 70},
                     {"联系电话", 80},
                     {"手机", 80},
                     {"入职时间", 80}});
}

TjsryreportForm::TjsryreportForm(AppContext& ctx) : ListReport(ctx, describedLayout()) {}
