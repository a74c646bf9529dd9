/*
 * Describes the dispatch form as data and adds what the data cannot express: a default return
 * date, a slip number that is locked after entry, a duplicate check and the printed slip.
 * description() supplies the specification, and the constructor passes it to DescribedWindow
 * before setting three callbacks on form(). These adjust the boxes when an entry is prepared, can
 * refuse a record before it is written, and hand the values shown to the slip report on "打单".
 */
#include "operations/ccdj.h"

#include <QTimeEdit>

#include "kit/choices.h"
#include "kit/tovikDM.h"
#include "platform/services.h"

namespace {

const QString kSlip = QStringLiteral("派车单号");
const QString kDeparture = QStringLiteral("出车时间");
const QString kExpected = QStringLiteral("预计回车");

// The longest texts are those that still read in their cells of the slip.
FormSpec dispatchForm() {
  FormSpec s;
  s.caption = QStringLiteral("出车登记");
  s.window = &TccdjForm::staticMetaObject;
  s.table = QStringLiteral("出车登记");
  s.dataset = &TtovikDMForm::ADODS_ccdj;
  s.extraButtons = {QStringLiteral("打单")};
  s.extrasBeforeSave = true;
  s.cancelCaption = QStringLiteral("退出");
  s.savedMessage = QStringLiteral("出车登记保存成功！");
  // The upper limit of the odometer reading, 2147483647, is the largest signed 32-bit number and
  // has ten digits, so the length limit of 10 still lets it be typed in full.
  s.fields = {
      describeField("车牌号码", "车牌号码：", "cphm", FieldKind::PlateList).requiredAs("车牌号码"),
      describeField("派车单号", "派车单号：", "pcdh").requiredAs("派车单号").atMost(20),
      describeField("用车部门", "用车部门：", "ycbm").atMost(40),
      describeField("出车时间", "出车时间：", "ccsj", FieldKind::DateAndTime)
          .startingAs(Initial::Today),
      describeField("用车人", "用 车 人：", "ycr").atMost(20),
      describeField("随行人员", "随行人员：", "sxry").atMost(40),
      describeField("驾驶员", "驾 驶 员：", "jsy", FieldKind::DriverList).requiredAs("驾驶员"),
      describeField("目的地", "目 的 地：", "mdd").atMost(40),
      describeField("出车原因", "出车原因：", "ccyy").across().atMost(60),
      describeField("出车里程", "出车里程：", "cclc", FieldKind::WholeNumber)
          .withRange(0, 2147483647)
          .atMost(10),
      describeField("预计回车", "预计回车：", "yjhc", FieldKind::DateAndTime)
          .startingAs(Initial::Today),
      describeField("出车备注", "出车备注：", "ccbz", FieldKind::Remark).atMost(60)};
  // Assigns the flag on every field, so a setting made on a single field above would be
  // overwritten here; lists, dates and times end up without the input method.
  for (auto& f : s.fields)
    f.inputMethod = f.kind == FieldKind::Text || f.kind == FieldKind::Remark ||
                    f.kind == FieldKind::WholeNumber;
  return s;
}

}  // namespace

// The specification is built on the first call and lives until the program ends, so
// operations::descriptions() can keep its address.
const FormSpec& TccdjForm::description() {
  static const FormSpec spec = dispatchForm();
  return spec;
}

TccdjForm::TccdjForm(AppContext& ctx, QWidget* parent)
    : DescribedWindow(ctx, description(), parent), ctx_(ctx) {
  form().setPrepared([this] {
    // A new dispatch is expected back a week after it leaves; the slip
    // number is typed only for a new dispatch.
    if (form().adding()) form().setValue(kExpected, engine::Value(platform::now().addDays(7)));
    // Locking the number for a change is what allows the check below to pass changes through: the
    // row being changed would otherwise find its own number in "出车登记" and be refused.
    form().field(kSlip)->setEnabled(form().adding());
  });
  // In the write's transaction: the slip number is free among dispatches
  // and among the returns, whose dispatch may have been deleted.
  form().setCheck([this](Record& r) { return !form().adding() || !refuseUsedSlip(r); });
  // The caption has to stay the same string as in extraButtons. Until setSlipReport() has been
  // called, the button does nothing.
  form().setButtonAction(QStringLiteral("打单"), [this] {
    if (slipReport_) slipReport_->preview(slip(), this);
  });
}

// Returns true when the record must not be written, after showing the message and putting the
// focus back in the slip box. The number is trimmed first, so " A12 " is looked up as "A12"; a
// non-null result from either table means it is taken.
bool TccdjForm::refuseUsedSlip(const Record& r) {
  const QString slip = r.value(kSlip).toString().trimmed();
  const bool used =
      !lookupEqualText(ctx_.dm, QStringLiteral("出车登记"), kSlip, kSlip, slip).isNull() ||
      !lookupEqualText(ctx_.dm, QStringLiteral("回车登记"), kSlip, kSlip, slip).isNull();
  if (!used) return false;
  platform::errorBox(this, QStringLiteral("重复的派车单号！"));
  form().field(kSlip)->setFocus();
  return true;
}

DispatchSlip TccdjForm::slip() const {
  const auto t = [this](const char* column) { return form().text(QString::fromUtf8(column)); };
  DispatchSlip s;
  s.slipNumber = t("派车单号");
  s.department = t("用车部门");
  s.plate = t("车牌号码");
  s.driver = t("驾驶员");
  s.odometer = t("出车里程");
  s.user = t("用车人");
  s.companions = t("随行人员");
  // The time of day is read from the field's own time box and joined to the field's text with a
  // space; five past two in the afternoon adds "14:05:00".
  s.departure = form().text(kDeparture) + QLatin1Char(' ') +
                form().timeBox(kDeparture)->time().toString(QStringLiteral("hh:mm:ss"));
  s.destination = t("目的地");
  s.purpose = t("出车原因");
  s.remarks = t("出车备注");
  return s;
}
