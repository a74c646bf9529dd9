/*
 * Builds the column layout of the printed dispatch list and leaves the rest to ListReport; the
 * layout is static, so operations::descriptions() can read it without creating a report.
 */
#include "operations/ccdjreport.h"

reports::ReportLayout TccdjreportForm::describedLayout() {
  reports::ReportLayout l = listLayout(QStringLiteral("出车统计表"), {10, 10, 10, 10},
                                       {{"派车单号", 80},
                                        {"车牌号码", 80},
                                        {"驾驶员", 80},
                                        {"出车时间", 120},
                                        {"用车人", 80},
                                        {"目的地", 120},
                                        {"出车原因", 150}});
  return l;
}

TccdjreportForm::TccdjreportForm(AppContext& ctx) : ListReport(ctx, describedLayout()) {}
