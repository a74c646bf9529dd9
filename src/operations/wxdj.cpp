/*
 * Describes the repair registration window as data: its captions, the table and dataset, and the
 * fields with their limits and start values. The constructor only hands this description to
 * DescribedWindow, so changing the form means changing the spec. repairRegister() names the same
 * dataset for its list.
 */
#include "operations/wxdj.h"

#include "kit/tovikDM.h"

namespace {

FormSpec repairForm() {
  FormSpec s;
  s.caption = QStringLiteral("维修登记");
  s.window = &TwxdjForm::staticMetaObject;
  s.table = QStringLiteral("维修登记");
  s.dataset = &TtovikDMForm::ADODS_wxdj;
  s.saveCaption = QStringLiteral("确定");
  s.savedMessage = QStringLiteral("维修登记保存成功！");
  // The Enter order; typed texts take the input method.
  s.fields = {
      describeField("车牌号码", "车牌号码：", "cphm", FieldKind::PlateList).requiredAs("车牌号码"),
      describeField("例行保养", "例行保养", "lxby", FieldKind::Check).storedAs("是", "否"),
      describeField("修理厂", "修 理 厂：", "xlc").atMost(40).takingInputMethod(),
      describeField("联系电话", "联系电话：", "lxdh").atMost(30).takingInputMethod(),
      describeField("送修日期", "送修日期：", "sxrq", FieldKind::Date).startingAs(Initial::Today),
      describeField("经手人", "经 手 人：", "jsr").atMost(20).takingInputMethod(),
      describeField("预计取车", "预计取车：", "yjqc", FieldKind::Date).startingAs(Initial::Today),
      describeField("预计费用", "预计费用：", "yjfy", FieldKind::Money).startingAs(Initial::Zero),
      describeField("送修原因", "送修原因：", "sxyy").across().atMost(100).takingInputMethod(),
      describeField("送修备注", "送修备注：", "sxbz", FieldKind::Remark)
          .atMost(100)
          .takingInputMethod()};
  return s;
}

}  // namespace

const FormSpec& TwxdjForm::description() {
  // Built on the first call and kept until the program ends, so the reference handed to the base
  // class stays valid however long a window lives.
  static const FormSpec spec = repairForm();
  return spec;
}

TwxdjForm::TwxdjForm(AppContext& ctx, QWidget* parent)
    : DescribedWindow(ctx, description(), parent) {}
