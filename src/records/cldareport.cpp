#include "records/cldareport.h"

namespace {

reports::ReportLayout vehicleList() {
  reports::ReportLayout l;
  l.name = QStringLiteral("车辆档案列表");
  l.margins = {10, 10, 10, 10};
  l.title.text = QStringLiteral("车辆档案列表");
  l.title.font.bold = true;
  const struct {
    const char* title;
    double px;
  } cols[] = {{"车牌号码", 80}, {"驾驶员", 80},   {"车辆品牌", 80},  {"车辆型号", 80},
              {"车辆颜色", 80}, {"所属部门", 80}, {"发动机号", 120}, {"车架号", 110}};
  for (const auto& c : cols)
    l.columns.push_back(pxColumn(QString::fromUtf8(c.title), QString::fromUtf8(c.title), c.px));
  return l;
}

}  // namespace

TcldareportForm::TcldareportForm(AppContext& ctx) : ListReport(ctx, vehicleList()) {}
