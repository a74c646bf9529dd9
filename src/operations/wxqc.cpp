/*
 * Describes the window for collecting a repaired vehicle as one FormSpec and passes it to
 * DescribedWindow. Only the plate is marked as required; the date starts as today and the cost as
 * zero.
 */
#include "operations/wxqc.h"

#include "kit/tovikDM.h"

namespace {

FormSpec pickUpForm() {
  FormSpec s;
  s.caption = QStringLiteral("维修取车");
  s.window = &TwxqcForm::staticMetaObject;
  s.table = QStringLiteral("维修取车");
  s.dataset = &TtovikDMForm::ADODS_wxqc;
  // Unlike repairForm(), no savedMessage is set here, so FormSpec's own default stands.
  s.saveCaption = QStringLiteral("确定");
  // The odometer reading is a text as typed ("约12万km").
  s.fields = {
      describeField("车牌号码", "车牌号码：", "cphm", FieldKind::PlateList).requiredAs("车牌号码"),
      describeField("经手人", "经 手 人：", "jsr").atMost(20).takingInputMethod(),
      describeField("取车日期", "取车日期：", "qcrq", FieldKind::Date).startingAs(Initial::Today),
      describeField("维保费用", "维保费用：", "wbfy", FieldKind::Money).startingAs(Initial::Zero),
      describeField("维保里程", "维保里程：", "wblc").atMost(20).takingInputMethod(),
      describeField("维保项目", "维保项目：", "wbxm").across().atMost(100).takingInputMethod(),
      describeField("使用材料", "使用材料：", "sycl").across().atMost(100).takingInputMethod(),
      describeField("取车备注", "取车备注：", "qcbz", FieldKind::Remark)
          .atMost(100)
          .takingInputMethod()};
  return s;
}

}  // namespace

const FormSpec& TwxqcForm::description() {
  // One spec serves each window of this class; it is built on first use and must not be changed
  // per window.
  static const FormSpec spec = pickUpForm();
  return spec;
}

TwxqcForm::TwxqcForm(AppContext& ctx, QWidget* parent)
    : DescribedWindow(ctx, description(), parent) {}
