#include "records/jsrysz.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "kit/choices.h"
#include "kit/guard.h"
#include "kit/photopane.h"
#include "kit/registerwindow.h"
#include "platform/windowframe.h"
#include "records/drivers.h"

namespace {

enum class Kind { Text, List, Date };
struct FieldDef {
  const char* column;
  const char* caption;
  Kind kind;
};
// Columns 1 to 19 in table order, which is also the Enter order.
const FieldDef kFields[] = {
    {"姓名", "姓    名：", Kind::Text},     {"性别", "性    别：", Kind::List},
    {"出生日期", "出生日期：", Kind::Date}, {"民族", "民    族：", Kind::Text},
    {"籍贯", "籍    贯：", Kind::Text},     {"身份证号", "身份证号：", Kind::Text},
    {"学历", "学    历：", Kind::List},     {"毕业院校", "毕业院校：", Kind::Text},
    {"联系电话", "联系电话：", Kind::Text}, {"手机", "手    机：", Kind::Text},
    {"家庭住址", "家庭住址：", Kind::Text}, {"入职时间", "入职时间：", Kind::Date},
    {"驾驶证号", "驾驶证号：", Kind::Text}, {"领证日期", "领证日期：", Kind::Date},
    {"有效期限", "有效期限：", Kind::Text}, {"准驾车型", "准驾车型：", Kind::Text},
    {"发证机关", "发证机关：", Kind::Text}, {"驾龄", "驾    龄：", Kind::Text},
    {"备注", "备    注：", Kind::Text}};

}  // namespace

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

TjsryszForm::TjsryszForm(AppContext& ctx, QWidget* parent)
    : QDialog(parent), ctx_(ctx), tabs_(new QTabWidget(this)), photo_(new PhotoPane(this)) {
  setWindowTitle(QStringLiteral("驾驶人员"));
  platform::setFrame(this, platform::Frame::Fixed);
  platform::centreOnScreen(this);
  auto* basic = new QWidget;
  FormGrid grid(basic);
  QList<QWidget*> order;
  for (const auto& f : kFields) {
    const QString column = QString::fromUtf8(f.column);
    QWidget* w = nullptr;
    if (f.kind == Kind::Text) {
      auto* e = new QLineEdit(basic);
      edits_.insert(column, e);
      w = e;
    } else if (f.kind == Kind::List) {
      auto* c = new QComboBox(basic);
      c->addItems(column == QStringLiteral("性别") ? sexes() : educations());
      c->setCurrentIndex(-1);
      lists_.insert(column, c);
      w = c;
    } else {
      auto* d = new DateBox(true, basic);
      dates_.insert(column, d);
      w = d;
    }
    w->setObjectName(column);
    if (column == QStringLiteral("家庭住址") || column == QStringLiteral("备注"))
      grid.addWide(QString::fromUtf8(f.caption), w);
    else
      grid.add(QString::fromUtf8(f.caption), w);
    order << w;
  }
  grid.finish();
  tabs_->addTab(basic, QStringLiteral("基本信息"));
  tabs_->addTab(photo_, QStringLiteral("照片"));

  finishTabbedForm(this, tabs_, order, [this] { return save(); });
}

QWidget* TjsryszForm::field(const QString& column) const {
  if (auto* e = edits_.value(column)) return e;
  if (auto* c = lists_.value(column)) return c;
  return dates_.value(column);
}

void TjsryszForm::prepareAdd(CallerMode) {
  for (auto* e : edits_) e->clear();
  for (auto* c : lists_) c->setCurrentIndex(-1);
  for (auto* d : dates_) d->setNull();
  photo_->clear();
  adding_ = true;
  id_ = 0;
  tabs_->setCurrentIndex(0);
}

void TjsryszForm::prepareChange(const Record& driver, CallerMode) {
  for (auto it = edits_.begin(); it != edits_.end(); ++it)
    it.value()->setText(driver.value(it.key()).toString());
  for (auto it = lists_.begin(); it != lists_.end(); ++it)
    selectChoice(it.value(), driver.value(it.key()).toString());
  for (auto it = dates_.begin(); it != dates_.end(); ++it)
    it.value()->setValue(driver.value(it.key()).toDate());
  photo_->setPath(driver.value(QStringLiteral("照片")).toString());
  adding_ = false;
  id_ = driver.value(QStringLiteral("编号")).toLongLong();
  tabs_->setCurrentIndex(0);
}

void TjsryszForm::showForm() {
  edits_.value(QStringLiteral("姓名"))->setFocus();
  platform::execModal(this);
}

Record TjsryszForm::record() const {
  Record r;
  for (auto it = edits_.begin(); it != edits_.end(); ++it)
    r[it.key()] = it.value()->text().trimmed();
  for (auto it = lists_.begin(); it != lists_.end(); ++it) r[it.key()] = it.value()->currentText();
  for (auto it = dates_.begin(); it != dates_.end(); ++it)
    r[it.key()] = it.value()->isNull() ? engine::Value() : engine::Value(it.value()->value());
  r[QStringLiteral("照片")] = photo_->path();
  return r;
}

bool TjsryszForm::save() {
  const Record r = record();
  if (!checkRequired(this, {{QStringLiteral("姓名"), edits_.value(QStringLiteral("姓名")),
                             r.value(QStringLiteral("姓名")).toString()}}))
    return false;
  // The register stays usable when the write fails: its dataset is only
  // reopened after the row was written.
  writeDriver(ctx_.dm, r, adding_, id_);
  if (register_) register_->refreshAfterSave();
  return true;
}
