/*
 * Describes the entry form for one warning and adds two behaviours: choosing a driver looks up the
 * phone numbers, and a check refuses a record with neither a date nor a reading. The description
 * is built once and shared by the windows and the descriptions table.
 */
#include "warnings/clyjsz.h"

#include "kit/tovikDM.h"
#include "platform/services.h"

namespace {

// Equals 2^31 - 1 and caps both kilometre fields.
constexpr qint64 kMostReading = 2147483647;

FormSpec warningForm() {
  FormSpec s;
  s.caption = QStringLiteral("车辆预警");
  s.window = &TclyjszForm::staticMetaObject;
  s.table = QStringLiteral("车辆预警");
  s.dataset = &TtovikDMForm::ADODS_clyj;
  FieldSpec type = describeField("预警类型", "预警类型：", "yjlx", FieldKind::LookupChoice)
                       .requiredAs("预警类型");
  // One string names both the table and the column that the choices come from.
  type.listTable = type.listColumn = QStringLiteral("预警类型");
  s.fields = {
      type,
      describeField("车牌号码", "车牌号码：", "cphm", FieldKind::PlateList).requiredAs("车牌号码"),
      describeField("驾驶员", "驾 驶 员：", "jsy", FieldKind::DriverList),
      describeField("联系电话", "联系电话：", "lxdh").takingInputMethod(),
      describeField("提醒时间", "提醒时间：", "txsj", FieldKind::Date)
          .startingAs(Initial::Today)
          .nullable(),
      describeField("备注", "备    注：", "bz", FieldKind::Remark).takingInputMethod(),
      // Empty: no reading, and no interval (the warning is due once).
      describeField("提醒里程", "提醒里程：", "txlc", FieldKind::WholeNumber)
          .withRange(0, kMostReading)
          .nullable()
          .withHint("到达此里程（减去提前公里数）时提醒；空表示不按里程提醒"),
      describeField("间隔月数", "间隔月数：", "jgys", FieldKind::WholeNumber)
          .withRange(1, 1200)
          .nullable()
          .withHint("完成后从完成日期起再隔几个月提醒；空表示不重复"),
      describeField("间隔里程", "间隔里程：", "jglc", FieldKind::WholeNumber)
          .withRange(1, kMostReading)
          .nullable()
          .withHint("完成后从完成里程起再隔多少公里提醒；空表示不重复")};
  return s;
}

}  // namespace

const FormSpec& TclyjszForm::description() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const FormSpec spec = warningForm();
  return spec;
}

TclyjszForm::TclyjszForm(AppContext& ctx, QWidget* parent)
    : DescribedWindow(ctx, description(), parent), ctx_(ctx) {
  // The user's choice only: a warning opened for change keeps its stored
  // phone.
  form().onChange({QStringLiteral("驾驶员")}, [this] { fillPhone(); });
  // A date, a reading, or both.
  form().setCheck([this](Record& r) {
    // The reading is tested as text, so "0" counts as given and passes without a date, while an
    // empty box does not.
    if (!r.value(QStringLiteral("提醒时间")).toDate().isValid() &&
        form().text(QStringLiteral("提醒里程")).isEmpty()) {
      platform::errorBox(this, QStringLiteral("提醒时间和提醒里程不能都为空！"));
      form().field(QStringLiteral("提醒时间"))->setFocus();
      return false;
    }
    return true;
  });
}

void TclyjszForm::fillPhone() {
  const QString name = form().text(QStringLiteral("驾驶员"));
  // Clearing the driver leaves the phone box as it is, and so does a name that finds no row below.
  if (name.isEmpty()) return;
  // The first driver of that name; a null number counts as empty.
  const engine::ResultSet rs = ctx_.dm.mainADOC.select(
      QStringLiteral("select [联系电话],[手机] from [驾驶人员] where [姓名]=:xm"),
      {{QStringLiteral("xm"), name}});
  if (rs.rowCount() == 0) return;
  // The two numbers are joined by one blank: "1234" and "5678" give "1234 5678".
  form().setValue(QStringLiteral("联系电话"),
                  QString(rs.at(0, 0).toString() + QLatin1Char(' ') + rs.at(0, 1).toString()));
}
