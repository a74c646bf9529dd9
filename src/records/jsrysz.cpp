/*
 * Describes the driver entry form as data: one FormSpec names the table, the dataset, the tabs and
 * the fields, and the DescribedWindow base receives it. The spec and both choice lists are
 * function-local statics, built at first use and then shared by every window. Building the spec
 * calls the two choice lists, so these must not call description() in turn.
 */
#include "records/jsrysz.h"

#include "kit/tovikDM.h"

namespace {

FormSpec driverForm() {
  FormSpec s;
  s.caption = QStringLiteral("驾驶人员");
  s.window = &TjsryszForm::staticMetaObject;
  s.table = QStringLiteral("驾驶人员");
  // A pointer to a member, not to a dataset, so the spec can be built without a data module at
  // hand.
  s.dataset = &TtovikDMForm::ADODS_jsry;
  // The photo field names page 1; the other nineteen fields name no page and stay on the default
  // one.
  s.tabs = QStringList{QStringLiteral("基本信息"), QStringLiteral("照片")};
  // Columns 1 to 19 in table order, which is also the Enter order.
  s.fields = {describeField("姓名", "姓    名：", "xm").requiredAs(QStringLiteral("姓名")),
              describeField("性别", "性    别：", "xb", FieldKind::FixedChoice)
                  .withChoices(TjsryszForm::sexes()),
              describeField("出生日期", "出生日期：", "csrq", FieldKind::Date).nullable(),
              describeField("民族", "民    族：", "mz"),
              describeField("籍贯", "籍    贯：", "jg"),
              describeField("身份证号", "身份证号：", "sfzh"),
              describeField("学历", "学    历：", "xl", FieldKind::FixedChoice)
                  .withChoices(TjsryszForm::educations()),
              describeField("毕业院校", "毕业院校：", "byyx"),
              describeField("联系电话", "联系电话：", "lxdh"),
              describeField("手机", "手    机：", "sj"),
              describeField("家庭住址", "家庭住址：", "jtzz").across(),
              describeField("入职时间", "入职时间：", "rzsj", FieldKind::Date).nullable(),
              describeField("驾驶证号", "驾驶证号：", "jszh"),
              describeField("领证日期", "领证日期：", "lzrq", FieldKind::Date).nullable(),
              describeField("有效期限", "有效期限：", "yxqx"),
              describeField("准驾车型", "准驾车型：", "zjcx"),
              describeField("发证机关", "发证机关：", "fzjg"),
              describeField("驾龄", "驾    龄：", "jl"),
              describeField("备注", "备    注：", "bz", FieldKind::Remark),
              describeField("照片", "", "zp", FieldKind::Photo).onPage(1)};
  // Every text box takes the input method.
  for (auto& f : s.fields) f.inputMethod = f.kind == FieldKind::Text || f.kind == FieldKind::Remark;
  return s;
}

}  // namespace

const FormSpec& TjsryszForm::description() {
  // Built once, at the first call; the returned reference stays valid for the windows that are
  // created later.
  static const FormSpec spec = driverForm();
  return spec;
}

const QStringList& TjsryszForm::sexes() {
  static const QStringList s = {QStringLiteral("男"), QStringLiteral("女")};
  return s;
}

const QStringList& TjsryszForm::educations() {
  // Listed from the lowest level of schooling to the highest; a new level belongs at its rank, not
  // at the end.
  static const QStringList e = {QStringLiteral("小学"),  QStringLiteral("初中"),
                                QStringLiteral("高中"),  QStringLiteral("中专"),
                                QStringLiteral("大专"),  QStringLiteral("本科"),
                                QStringLiteral("研究生")};
  return e;
}

// A driver's save leaves the register's dataset open until the row is
// written, so that a failed write keeps the register usable.
TjsryszForm::TjsryszForm(AppContext& ctx, QWidget* parent)
    : DescribedWindow(ctx, description(), parent) {}
