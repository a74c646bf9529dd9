#include "warnings/clyjsz.h"

#include "kit/tovikDM.h"

namespace {

FormSpec warningForm() {
  FormSpec s;
  s.caption = QStringLiteral("车辆预警");
  s.window = &TclyjszForm::staticMetaObject;
  s.table = QStringLiteral("车辆预警");
  s.dataset = &TtovikDMForm::ADODS_clyj;
  FieldSpec type = describeField("预警类型", "预警类型：", "yjlx", FieldKind::LookupChoice)
                       .requiredAs("预警类型");
  type.listTable = type.listColumn = QStringLiteral("预警类型");
  s.fields = {
      type,
      describeField("车牌号码", "车牌号码：", "cphm", FieldKind::PlateList).requiredAs("车牌号码"),
      describeField("驾驶员", "驾 驶 员：", "jsy", FieldKind::DriverList),
      describeField("联系电话", "联系电话：", "lxdh").takingInputMethod(),
      describeField("提醒时间", "提醒时间：", "txsj", FieldKind::Date).startingAs(Initial::Today),
      describeField("备注", "备    注：", "bz", FieldKind::Remark).takingInputMethod()};
  return s;
}

}  // namespace

const FormSpec& TclyjszForm::description() {
  static const FormSpec spec = warningForm();
  return spec;
}

TclyjszForm::TclyjszForm(AppContext& ctx, QWidget* parent)
    : DescribedWindow(ctx, description(), parent), ctx_(ctx) {
  // The user's choice only: a warning opened for change keeps its stored
  // phone.
  form().onChange({QStringLiteral("驾驶员")}, [this] { fillPhone(); });
}

void TclyjszForm::fillPhone() {
  const QString name = form().text(QStringLiteral("驾驶员"));
  if (name.isEmpty()) return;
  // The first driver of that name; a null number counts as empty.
  const engine::ResultSet rs = ctx_.dm.mainADOC.select(
      QStringLiteral("select [联系电话],[手机] from [驾驶人员] where [姓名]=:xm"),
      {{QStringLiteral("xm"), name}});
  if (rs.rowCount() == 0) return;
  form().setValue(QStringLiteral("联系电话"),
                  QString(rs.at(0, 0).toString() + QLatin1Char(' ') + rs.at(0, 1).toString()));
}
