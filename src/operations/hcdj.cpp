#include "operations/hcdj.h"

#include <QLineEdit>

#include "kit/choices.h"
#include "kit/tovikDM.h"
#include "platform/services.h"

namespace {

const QString kSlip = QStringLiteral("派车单号");
const QString kPlate = QStringLiteral("车牌号码");
const QString kDriver = QStringLiteral("驾驶员");
const QString kLeft = QStringLiteral("出车时间");
const QString kLeftReading = QStringLiteral("出车里程");
const QString kReading = QStringLiteral("回车里程");
const QString kDistance = QStringLiteral("本次行程");
const QString kDispatches = QStringLiteral("出车登记");
const QString kReturns = QStringLiteral("回车登记");

FormSpec returnForm() {
  FormSpec s;
  s.caption = QStringLiteral("回车登记");
  s.window = &ThcdjForm::staticMetaObject;
  s.table = QStringLiteral("回车登记");
  s.dataset = &TtovikDMForm::ADODS_hcdj;
  s.saveCaption = QStringLiteral("确定");
  s.fields = {
      describeField("派车单号", "派车单号：", "pcdh").requiredAs("派车单号").atMost(20),
      describeField("车牌号码", "车牌号码：", "cphm", FieldKind::Label),
      describeField("驾驶员", "驾 驶 员：", "jsy", FieldKind::Label),
      describeDisplay("出车时间", "出车时间："),
      describeDisplay("出车里程", "出车里程：").startingAs("0"),
      describeField("回车时间", "回车时间：", "hcsj", FieldKind::DateAndTime)
          .startingAs(Initial::Today),
      describeField("回车里程", "回车里程：", "hclc", FieldKind::WholeNumber)
          .withRange(0, 2147483647)
          .atMost(10),
      describeField("本次行程", "本次行程：", "bcxc", FieldKind::WholeNumber).computed(),
      describeField("出车天数", "出车天数：", "ccts").atMost(10).takingInputMethod(),
      describeField("费用总额", "费用总额：", "fyze", FieldKind::Money).startingAs(Initial::Zero),
      describeField("停放位置", "停放位置：", "tfwz").atMost(40).takingInputMethod(),
      describeField("回车备注", "回车备注：", "hcbz", FieldKind::Remark)
          .atMost(100)
          .takingInputMethod()};
  return s;
}

}  // namespace

const FormSpec& ThcdjForm::description() {
  static const FormSpec spec = returnForm();
  return spec;
}

ThcdjForm::ThcdjForm(AppContext& ctx, QWidget* parent)
    : DescribedWindow(ctx, description(), parent), ctx_(ctx) {
  // The distance follows the readings once the departure reading is known;
  // until then (a return whose dispatch is gone) it keeps what it holds.
  form().setComputation(kDistance, [this]() -> engine::Value {
    if (!found_) return form().value(kDistance);
    if (form().text(kReading).isEmpty()) return engine::Value();
    return form().text(kReading).toLongLong() - form().text(kLeftReading).toLongLong();
  });
  form().onLeave(kSlip, [this] {
    if (form().adding() && !found_ && !form().text(kSlip).isEmpty()) lookUp();
  });
  form().onLeave(kReading, [this] {
    if (form().text(kReading).isEmpty()) form().setValue(kReading, QStringLiteral("0"));
    form().recompute();
  });
  form().setCheck([this](Record& r) { return check(r); });
}

void ThcdjForm::prepareAdd(CallerMode mode) {
  found_ = false;
  form().prepareAdd(mode);
  form().field(kSlip)->setEnabled(true);
}

void ThcdjForm::prepareChange(const Record& row, CallerMode mode) {
  found_ = false;
  storedReading_ = row.value(kReading).toLongLong();
  form().prepareChange(row, mode);
  // Plate and driver stay the return's own; the departure is the
  // dispatch's while it exists.
  const engine::Value slip =
      lookupEqualText(ctx_.dm, kDispatches, kSlip, kSlip, row.value(kSlip).toString().trimmed());
  form().setValue(kLeft, QString());
  form().setValue(kLeftReading, QStringLiteral("0"));
  if (!slip.isNull()) {
    engine::Dataset& q = ctx_.dm.ADOQ_pcdhxx;
    q.close();
    q.setParam(QStringLiteral("pcdh"), slip);
    q.open();
    if (!q.isEmpty()) {
      found_ = true;
      showDispatch(true);
    }
    q.close();
  }
  form().field(kSlip)->setEnabled(false);
  form().recompute();
}

void ThcdjForm::showDispatch(bool withTime) {
  engine::Dataset& q = ctx_.dm.ADOQ_pcdhxx;
  const QDateTime left = q.field(kLeft).toDateTime();
  form().setValue(kLeft, left.isValid()
                             ? left.toString(withTime ? QStringLiteral("yyyy-MM-dd hh:mm:ss")
                                                      : QStringLiteral("yyyy-MM-dd"))
                             : q.fieldText(kLeft));
  form().setValue(kLeftReading, QString::number(q.field(kLeftReading).toLongLong()));
}

bool ThcdjForm::lookUp() {
  QWidget* box = form().field(kSlip);
  const QString typed = form().text(kSlip);
  // The slip as the dispatch stores it: the lookup compares as every
  // duplicate check of the program does.
  const engine::Value slip = lookupEqualText(ctx_.dm, kDispatches, kSlip, kSlip, typed);
  // The focus is back in the box before the message shows: it returns
  // there when the message closes, also when the box was left for a button.
  if (slip.isNull()) {
    box->setFocus();
    platform::warningBox(this, QStringLiteral("该派车单不存在，请重新输入！"));
    return false;
  }
  if (!lookupEqualText(ctx_.dm, kReturns, kSlip, kSlip, typed).isNull()) {
    box->setFocus();
    platform::errorBox(this, QStringLiteral("该派车单已经回车登记，不能重复登记！"));
    return false;
  }
  engine::Dataset& q = ctx_.dm.ADOQ_pcdhxx;
  q.close();
  q.setParam(QStringLiteral("pcdh"), slip);
  q.open();
  if (q.isEmpty()) {  // gone between the two reads
    q.close();
    box->setFocus();
    platform::warningBox(this, QStringLiteral("该派车单不存在，请重新输入！"));
    return false;
  }
  form().setValue(kSlip, slip);
  form().setValue(kPlate, q.field(kPlate));
  form().setValue(kDriver, q.field(kDriver));
  showDispatch(false);
  q.close();
  found_ = true;
  box->setEnabled(false);
  form().recompute();
  return true;
}

// In the write's transaction: a new return needs its dispatch, and the
// slip may have no other return; the distance is the readings' difference.
// A reading typed (for a new return, or changed from the one stored) is
// never below the departure's; a stored one below it (kept by older files)
// does not hold the rest of its row.
bool ThcdjForm::check(Record& r) {
  if (form().adding()) {
    // The lookup checks for an earlier return itself.
    if (!found_) {
      if (!lookUp()) return false;
    } else if (!lookupEqualText(ctx_.dm, kReturns, kSlip, kSlip, form().text(kSlip)).isNull()) {
      platform::errorBox(this, QStringLiteral("该派车单已经回车登记，不能重复登记！"));
      return false;
    }
  }
  if (found_) {
    const qint64 back = form().text(kReading).toLongLong();
    const qint64 left = form().text(kLeftReading).toLongLong();
    const bool typed = form().adding() || back != storedReading_;
    if (typed && back < left) {
      platform::errorBox(this, QStringLiteral("回车里程不能小于出车里程！"));
      form().field(kReading)->setFocus();
      return false;
    }
    form().recompute();
  }
  r = form().record();
  return true;
}
