#include "records/jsryreport.h"

namespace {

reports::ReportLayout driverList() {
  reports::ReportLayout l;
  l.name = QStringLiteral("驾驶人员档案");
  l.margins = {10, 10, 9, 9};
  l.title.text = QStringLiteral("驾驶人员档案");
  l.title.font.bold = true;
  const struct {
    const char* title;
    double px;
  } cols[] = {{"姓名", 80}, {"性别", 60},     {"出生日期", 80}, {"民族", 70},    {"身份证号", 120},
              {"学历", 70}, {"联系电话", 80}, {"手机", 80},     {"入职时间", 80}};
  for (const auto& c : cols)
    l.columns.push_back(pxColumn(QString::fromUtf8(c.title), QString::fromUtf8(c.title), c.px));
  return l;
}

}  // namespace

TjsryreportForm::TjsryreportForm(AppContext& ctx) : ListReport(ctx, driverList()) {}
