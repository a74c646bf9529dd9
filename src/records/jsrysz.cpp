#include "records/jsrysz.h"

#include "kit/tovikDM.h"

namespace {

FormSpec driverForm() {
  FormSpec s;
  s.caption = QStringLiteral("驾驶人员");
  s.window = &TjsryszForm::staticMetaObject;
  s.table = QStringLiteral("驾驶人员");
  s.dataset = &TtovikDMForm::ADODS_jsry;
  s.tabs = QStringList{QStringLiteral("基本信息"), QStringLiteral("照片")};
  // Columns 1 to 19 in table order, which is also the Enter order; every
  // text box takes the input method.
  const struct {
    const char* column;
    const char* caption;
    const char* param;
    FieldKind kind;
  } fields[] = {
      {"姓名", "姓    名：", "xm", FieldKind::Text},
      {"性别", "性    别：", "xb", FieldKind::FixedChoice},
      {"出生日期", "出生日期：", "csrq", FieldKind::Date},
      {"民族", "民    族：", "mz", FieldKind::Text},
      {"籍贯", "籍    贯：", "jg", FieldKind::Text},
      {"身份证号", "身份证号：", "sfzh", FieldKind::Text},
      {"学历", "学    历：", "xl", FieldKind::FixedChoice},
      {"毕业院校", "毕业院校：", "byyx", FieldKind::Text},
      {"联系电话", "联系电话：", "lxdh", FieldKind::Text},
      {"手机", "手    机：", "sj", FieldKind::Text},
      {"家庭住址", "家庭住址：", "jtzz", FieldKind::Text},
      {"入职时间", "入职时间：", "rzsj", FieldKind::Date},
      {"驾驶证号", "驾驶证号：", "jszh", FieldKind::Text},
      {"领证日期", "领证日期：", "lzrq", FieldKind::Date},
      {"有效期限", "有效期限：", "yxqx", FieldKind::Text},
      {"准驾车型", "准驾车型：", "zjcx", FieldKind::Text},
      {"发证机关", "发证机关：", "fzjg", FieldKind::Text},
      {"驾龄", "驾    龄：", "jl", FieldKind::Text},
      {"备注", "备    注：", "bz", FieldKind::Remark},
  };
  for (const auto& d : fields) {
    FieldSpec f;
    f.column = QString::fromUtf8(d.column);
    f.caption = QString::fromUtf8(d.caption);
    f.param = QString::fromLatin1(d.param);
    f.kind = d.kind;
    f.inputMethod = d.kind == FieldKind::Text || d.kind == FieldKind::Remark;
    f.wide = f.column == QStringLiteral("家庭住址");
    if (f.column == QStringLiteral("性别")) f.choices = TjsryszForm::sexes();
    if (f.column == QStringLiteral("学历")) f.choices = TjsryszForm::educations();
    s.fields.push_back(f);
  }
  s.fields.front().required = QStringLiteral("姓名");
  s.fields.push_back({.column = QStringLiteral("照片"),
                      .param = QStringLiteral("zp"),
                      .kind = FieldKind::Photo,
                      .page = 1});
  return s;
}

}  // namespace

const FormSpec& TjsryszForm::description() {
  static const FormSpec spec = driverForm();
  return spec;
}

const QStringList& TjsryszForm::sexes() {
  static const QStringList s = {QStringLiteral("男"), QStringLiteral("女")};
  return s;
}

const QStringList& TjsryszForm::educations() {
  static const QStringList e = {QStringLiteral("小学"),  QStringLiteral("初中"),
                                QStringLiteral("高中"),  QStringLiteral("中专"),
                                QStringLiteral("大专"),  QStringLiteral("本科"),
                                QStringLiteral("研究生")};
  return e;
}

// A driver's save leaves the register's dataset open until the row is
// written, so that a failed write keeps the register usable.
TjsryszForm::TjsryszForm(AppContext& ctx, QWidget* parent)
    : QDialog(parent), form_(ctx, description(), this) {}
