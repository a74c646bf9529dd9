/*
 * Sets out the printed violations list with its total of fines and hands the layout to ListReport.
 */
#include "operations/wzjlreport.h"

reports::ReportLayout TwzjlreportForm::describedLayout() {
  reports::ReportLayout l = listLayout(QStringLiteral("车辆违章记录"), {10, 10, 14, 14},
                                       {{"车牌号码", 80},
                                        {"驾驶员", 80},
                                        {"违章项目", 80},
                                        {"违章日期", 80},
                                        {"罚款", 80},
                                        {"扣分", 80},
                                        {"违章地点", 200}});
  // Once after the last row, one ruled box across the table.
  l.summary.kind = reports::Summary::Kind::Box;
  // Label first, then the column to total; the second text must keep matching the 罚款 heading
  // above.
  l.summary.parts = {{QStringLiteral("罚款合计："), QStringLiteral("罚款")}};
  return l;
}

TwzjlreportForm::TwzjlreportForm(AppContext& ctx) : ListReport(ctx, describedLayout()) {}
