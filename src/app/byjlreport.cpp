/*
 * Hands ListReport a fixed layout of six columns; the heading written with inner spaces also
 * carries its plain name 备注 as a third value.
 */
#include "app/byjlreport.h"

reports::ReportLayout TbyjlreportForm::describedLayout() {
  return listLayout(QStringLiteral("车辆保养记录表"), {10, 10, 10, 10},
                    {{"车牌号码", 100},
                     {"预警类型", 110},
                     {"完成日期", 100},
                     {"完成里程", 100},
                     {"备    注", 200, "备注"},
                     {"操作人员", 100}});
}

TbyjlreportForm::TbyjlreportForm(AppContext& ctx) : ListReport(ctx, describedLayout()) {}
