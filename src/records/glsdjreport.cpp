/*
 * Lays out the printed mileage list with a total of the monthly distance below it.
 */
#include "records/glsdjreport.h"

// The remark's heading is spaced out, so its real column name is given separately. The alignment
// loop below goes by position, so a column inserted before the distance shifts its range.
reports::ReportLayout TglsdjreportForm::describedLayout() {
  reports::ReportLayout l = listLayout(QStringLiteral("车辆里程登记表"), {10, 10, 10, 10},
                                       {{"登记日期", 100},
                                        {"车牌号码", 100},
                                        {"月初里程数", 100},
                                        {"月末里程数", 100},
                                        {"本月里程", 100},
                                        {"备      注", 210, "备注"}},
                                       {{"里程合计：", "本月里程"}});
  // The readings and the distance align right, as does their sum.
  for (size_t c = 2; c <= 4; ++c) l.columns[c].alignment = Qt::AlignRight | Qt::AlignVCenter;
  return l;
}

TglsdjreportForm::TglsdjreportForm(AppContext& ctx) : ListReport(ctx, describedLayout()) {}
