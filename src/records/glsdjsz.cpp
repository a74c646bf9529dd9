#include "records/glsdjsz.h"

#include "kit/choices.h"
#include "kit/tovikDM.h"
#include "platform/services.h"

namespace {

const QString kStart = QStringLiteral("月初里程数");
const QString kEnd = QStringLiteral("月末里程数");
const QString kDistance = QStringLiteral("本月里程");
// Readings are stored as 32-bit whole numbers.
constexpr qint64 kMaxReading = 2147483647;

FormSpec mileageForm() {
  FormSpec s;
  s.caption = QStringLiteral("公里数登记");
  s.window = &TglsdjszForm::staticMetaObject;
  s.table = QStringLiteral("公里数登记");
  s.dataset = &TtovikDMForm::ADODS_glsdj;
  s.fields = {
      describeField("登记日期", "登记日期：", "djrq", FieldKind::Date).startingAs(Initial::Today),
      describeField("车牌号码", "车牌号码：", "cphm", FieldKind::PlateList).requiredAs("车牌号码"),
      describeField("月初里程数", "月初里程数：", "yclc", FieldKind::WholeNumber)
          .withRange(0, kMaxReading)
          .withHint("月初里程数由系统自动产生，请尽量不要更改！"),
      describeField("月末里程数", "月末里程数：", "ymlc", FieldKind::WholeNumber)
          .withRange(0, kMaxReading),
      describeField("本月里程", "本月里程：", "bylc", FieldKind::WholeNumber).computed(),
      describeField("备注", "备    注：", "bz", FieldKind::Remark).takingInputMethod()};
  return s;
}

qint64 reading(const Record& r, const QString& column) {
  return r.value(column).toString().trimmed().toLongLong();
}

}  // namespace

engine::Value startReadingFor(TtovikDMForm& dm, const QString& plate, const engine::Value& date) {
  return lookupValue(
      dm,
      QStringLiteral("select [月末里程数] from [公里数登记] where [车牌号码]=:cphm and "
                     "[登记日期]<=:djrq order by [登记日期] DESC, [编号] DESC"),
      {{QStringLiteral("cphm"), plate}, {QStringLiteral("djrq"), date}});
}

QString settleReadings(Record& r) {
  const qint64 start = reading(r, kStart), end = reading(r, kEnd);
  r[kStart] = start;
  r[kEnd] = end;
  if (end < start) return QStringLiteral("月末里程数不能小于月初里程数！");
  r[kDistance] = end - start;
  return QString();
}

const FormSpec& TglsdjszForm::description() {
  static const FormSpec spec = mileageForm();
  return spec;
}

TglsdjszForm::TglsdjszForm(AppContext& ctx, QWidget* parent)
    : DescribedWindow(ctx, description(), parent), ctx_(ctx) {
  form().onChange({QStringLiteral("车牌号码"), QStringLiteral("登记日期")}, [this] {
    deriveStartReading();
    showDistance();
  });
  // A reading box left empty counts as 0.
  for (const QString& c : {kStart, kEnd})
    form().onLeave(c, [this, c] {
      if (form().text(c).isEmpty()) form().setValue(c, QStringLiteral("0"));
      showDistance();
    });
  form().setCheck([this](Record& r) { return checkReadings(r); });
}

// The start reading is the end reading of the vehicle's latest registration
// on or before the date (of two on one date, the later entered); when
// changing a registration it is typed.
void TglsdjszForm::deriveStartReading() {
  form().setValue(kStart, QStringLiteral("0"));
  const QString plate = form().text(QStringLiteral("车牌号码"));
  if (!form().adding() || plate.isEmpty()) return;
  const engine::Value latest =
      startReadingFor(ctx_.dm, plate, form().value(QStringLiteral("登记日期")));
  if (!latest.isNull()) form().setValue(kStart, QString::number(latest.toLongLong()));
}

// The distance of the two readings, once there is an end reading: a start
// reading alone shows none.
void TglsdjszForm::showDistance() {
  if (form().text(kEnd).isEmpty()) return;
  const qint64 distance = form().text(kEnd).toLongLong() - form().text(kStart).toLongLong();
  form().setValue(kDistance, QString::number(distance));
}

// Empty readings become 0 and the distance is the one of the values
// written; a distance below 0 is refused.
bool TglsdjszForm::checkReadings(Record& r) {
  const QString refused = settleReadings(r);
  if (refused.isEmpty()) return true;
  platform::errorBox(this, refused);
  form().field(kEnd)->setFocus();
  return false;
}
