/*
 * Lays out the printed vehicle list as eight headed columns, 710 wide in total; the layout is
 * static, so it can be read without building a report.
 */
#include "records/cldareport.h"

reports::ReportLayout TcldareportForm::describedLayout() {
  return listLayout(QStringLiteral("车辆档案列表"), {10, 10, 10, 10},
                    {{"车牌号码", 80},
                     {"驾驶员", 80},
                     {"车辆品牌", 80},
                     {"车辆型号", 80},
                     {"车辆颜色", 80},
                     {"所属部门", 80},
                     {"发动机号", 120},
                     {"车架号", 110}});
}

TcldareportForm::TcldareportForm(AppContext& ctx) : ListReport(ctx, describedLayout()) {}
