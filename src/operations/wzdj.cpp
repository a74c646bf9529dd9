/*
 * Describes the traffic violation window as one FormSpec and passes it to DescribedWindow. Both
 * the plate and the driver are marked as required. The dataset is the one violationRegister()
 * lists.
 */
#include "operations/wzdj.h"

#include "kit/tovikDM.h"

namespace {

FormSpec violationForm() {
  FormSpec s;
  s.caption = QStringLiteral("违章登记");
  s.window = &TwzdjForm::staticMetaObject;
  // The table is 违章记录 while the caption is 违章登记; the two strings are not interchangeable.
  s.table = QStringLiteral("违章记录");
  s.dataset = &TtovikDMForm::ADODS_wzjl;
  // The Enter order; typed texts take the input method.
  s.fields = {
      describeField("车牌号码", "车牌号码：", "cphm", FieldKind::PlateList).requiredAs("车牌号码"),
      describeField("驾驶员", "驾 驶 员：", "jsy", FieldKind::DriverList).requiredAs("驾驶员"),
      describeField("违章项目", "违章项目：", "wzxm").takingInputMethod(),
      describeField("违章日期", "违章日期：", "wzrq", FieldKind::Date).startingAs(Initial::Today),
      describeField("罚款", "罚    款：", "fk", FieldKind::Money).startingAs(Initial::Zero),
      describeField("扣分", "扣    分：", "kf").takingInputMethod(),
      describeField("违章地点", "违章地点：", "wzdd").takingInputMethod(),
      describeField("备注", "备    注：", "bz", FieldKind::Remark).takingInputMethod()};
  return s;
}

}  // namespace

const FormSpec& TwzdjForm::description() {
  // Built once, on the first call, and shared by later windows.
  static const FormSpec spec = violationForm();
  return spec;
}

TwzdjForm::TwzdjForm(AppContext& ctx, QWidget* parent)
    : DescribedWindow(ctx, description(), parent) {}
