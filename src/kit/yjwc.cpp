/*
 * Lets the user mark one open warning as done. completeWarning() looks the warning up, fills the
 * fields and runs the dialog modally; the confirm button calls save(), which checks the fields and
 * hands a logic::Completion to the logic layer for writing. warning_, needsReading_ and written_
 * carry the state between the two, and written_ becomes the result for the caller.
 */
#include "kit/yjwc.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "kit/entryform.h"
#include "kit/tovikDM.h"
#include "logic/reminders.h"
#include "platform/services.h"
#include "platform/windowframe.h"

namespace {

// Ten digits, the same as the box's length limit, so 9999999999 can still be typed and has to be
// refused in save().
constexpr qint64 kMostReading = 2147483647;

}  // namespace

TyjwcForm::TyjwcForm(AppContext& ctx, QWidget* parent)
    : QDialog(parent),
      ctx_(ctx),
      what_(new QLabel(this)),
      date_(new DateBox(false, this)),
      reading_(new QLineEdit(this)),
      remark_(new QLineEdit(this)) {
  setWindowTitle(QStringLiteral("预警完成"));
  platform::setFrame(this, platform::Frame::Fixed);
  platform::centreOnScreen(this);
  what_->setObjectName(QStringLiteral("预警"));
  what_->setStyleSheet(QStringLiteral("font-weight: bold; color: blue;"));
  date_->setObjectName(QStringLiteral("完成日期"));
  reading_->setObjectName(QStringLiteral("完成里程"));
  reading_->setMaxLength(10);
  makeIntegerBox(reading_);
  remark_->setObjectName(QStringLiteral("备注"));
  remark_->setMinimumWidth(220);
  auto* g = new QGridLayout(this);
  g->addWidget(what_, 0, 0, 1, 2);
  int row = 1;
  for (const auto& [caption, box] : {std::pair<const char*, QWidget*>{"完成日期：", date_},
                                     {"完成里程：", reading_},
                                     {"备    注：", remark_}}) {
    auto* label = new QLabel(QString::fromUtf8(caption), this);
    label->setBuddy(box);
    g->addWidget(label, row, 0);
    g->addWidget(box, row, 1);
    ++row;
  }
  QList<QPushButton*> buttons;
  g->addLayout(buttonRow(this, {QStringLiteral("确定"), QStringLiteral("取消")}, &buttons), row, 0,
               1, 2);
  chainEnter(this, {date_, reading_, remark_, buttons[0]});
  connectSaveCancel(this, buttons[0], buttons[1], [this] { return save(); });
}

bool TyjwcForm::completeWarning(qint64 warning, QWidget* parent) {
  if (gate_ && !gate_(QStringLiteral("预警完成"), parent)) return false;
  // A deleted warning and a finished one both give no row here, hence the one shared message.
  const engine::ResultSet rs = ctx_.dm.mainADOC.select(
      QStringLiteral("select [车牌号码],[预警类型],[间隔里程] from [车辆预警] "
                     "where [编号]=:bh and [完成日期] is null"),
      {{QStringLiteral("bh"), warning}});
  if (rs.rowCount() == 0) {
    platform::warningBox(parent, QStringLiteral("该预警已不存在或已完成！"));
    return false;
  }
  const QString plate = rs.at(0, 0).toString();
  warning_ = warning;
  // An interval in distance makes the reading mandatory, because the next reminder is counted from
  // it: done at 42000 with an interval of 5000 gives 47000. Without a reading the moved-on warning
  // would lose its reminder reading.
  needsReading_ = logic::readingValue(rs.at(0, 2)).has_value();
  // The dialog object is reused, so the result of the previous run is cleared; cancelling then
  // leaves it false.
  written_ = false;
  what_->setText(plate + QStringLiteral("  ") + rs.at(0, 1).toString());
  date_->setValue(platform::today());
  // Empty when no usable reading is stored for the plate; the box then starts blank rather than at
  // 0.
  const std::optional<qint64> now = logic::currentReading(ctx_.dm.mainADOC, plate);
  reading_->setText(now ? QString::number(*now) : QString());
  remark_->clear();
  date_->setFocus();
  platform::execModal(this);
  return written_;
}

bool TyjwcForm::save() {
  if (!date_->value().isValid()) {
    platform::errorBox(this, QStringLiteral("完成日期不能为空！"));
    date_->setFocus();
    return false;
  }
  const QString text = reading_->text().trimmed();
  if (text.isEmpty() && needsReading_) {
    platform::errorBox(this, QStringLiteral("完成里程不能为空！"));
    reading_->setFocus();
    return false;
  }
  bool ok = true;
  // A blank box counts as 0 just to get through the range check; ok turns false for text that is
  // no number or overflows 64 bits.
  const qint64 reading = text.isEmpty() ? 0 : text.toLongLong(&ok);
  if (!ok || reading < 0 || reading > kMostReading) {
    platform::errorBox(this, QStringLiteral("完成里程必须在0到%1之间！").arg(kMostReading));
    reading_->setFocus();
    return false;
  }
  logic::Completion done;
  done.warning = warning_;
  done.date = date_->value();
  // Left unset for a blank box, so the record stores null, which stays distinct from a typed 0.
  if (!text.isEmpty()) done.reading = reading;
  done.remark = remark_->text();
  done.operatorName = ctx_.session.signedInOperator();
  // The logic layer checks the warning again inside its transaction, since it may have been
  // finished while the dialog was open. In that case save() returns true although nothing was
  // written, and written_ stays false.
  if (logic::completeWarning(ctx_.dm.mainADOC, done) == logic::Completed::Gone) {
    platform::warningBox(this, QStringLiteral("该预警已不存在或已完成！"));
    return true;
  }
  written_ = true;
  return true;
}
