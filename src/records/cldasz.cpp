/*
 * Describes the vehicle entry form field by field and adds the behaviour a description cannot
 * hold: the duplicate-plate check, the signal with the saved values and the buttons that open the
 * lookup window. One table links a lookup category to its form column and its database table, and
 * the form, the buttons and the refills all read it. A click passes the category to the lookup
 * window, which calls refreshLookup on its way out to bring the changed names back.
 */
#include "records/cldasz.h"

#include <QComboBox>
#include <QPushButton>

#include "kit/choices.h"
#include "kit/guard.h"
#include "kit/photopane.h"
#include "kit/tovikDM.h"
#include "platform/services.h"
#include "records/jbxxsz.h"
#include "records/vehicles.h"

namespace {

// The lookup lists by category, with their tables.
struct LookupDef {
  int category;
  const char* column;
  const char* table;
};
// The rows must stay in category order without gaps, since refreshLookup takes row category - 1.
// Column and table differ only for the department: the form stores 所属部门, but its names come from
// 部门名称.
const LookupDef kLookups[] = {{TcldaszForm::Brand, "车辆品牌", "车辆品牌"},
                              {TcldaszForm::Model, "车辆型号", "车辆型号"},
                              {TcldaszForm::Type, "车辆类型", "车辆类型"},
                              {TcldaszForm::Colour, "车辆颜色", "车辆颜色"},
                              {TcldaszForm::Department, "所属部门", "部门名称"}};

// The column of a category's list; empty for none.
QString columnOf(int category) {
  for (const auto& d : kLookups)
    if (d.category == category) return QString::fromUtf8(d.column);
  return {};
}

FormSpec vehicleForm() {
  FormSpec s;
  s.caption = QStringLiteral("车辆档案");
  s.window = &TcldaszForm::staticMetaObject;
  s.table = QStringLiteral("车辆档案");
  s.dataset = &TtovikDMForm::ADODS_clda;
  s.keyColumn = QStringLiteral("车牌号码");
  s.tabs = QStringList{QStringLiteral("基本信息"), QStringLiteral("正面照片"),
                       QStringLiteral("侧面照片")};
  const auto lookup = [](const char* column, const char* caption, const char* param) {
    FieldSpec f = describeField(column, caption, param, FieldKind::LookupChoice);
    // Each lookup table's name column is named like the table.
    for (const auto& d : kLookups)
      if (f.column == QString::fromUtf8(d.column))
        f.listTable = f.listColumn = QString::fromUtf8(d.table);
    // The button's second text uses the table's name, so for 所属部门 it reads 设置部门名称.
    return f.withSideButton("...", QString(QStringLiteral("设置") + f.listTable));
  };
  // The Enter order; the typed texts take the input method.
  s.fields = {
      describeField("车牌号码", "车牌号码：", "cphm").requiredAs(QStringLiteral("车牌号码")),
      lookup("车辆品牌", "车辆品牌：", "clpp"),
      lookup("车辆型号", "车辆型号：", "clxh"),
      lookup("车辆类型", "车辆类型：", "cllx"),
      lookup("车辆颜色", "车辆颜色：", "clys"),
      describeField("载重", "载重[吨]：", "zz").named(QStringLiteral("载重[吨]")),
      describeField("座位数", "座 位 数：", "zws"),
      describeField("车辆油耗", "车辆油耗：", "clyh"),
      describeField("初始里程", "初始里程：", "cslc"),
      describeField("发动机号", "发动机号：", "fdjh"),
      describeField("车架号", "车 架 号：", "cjh"),
      describeField("供应商", "供 应 商：", "gys"),
      describeField("购入价格", "购入价格：", "grjg", FieldKind::Money).startingAs(Initial::Zero),
      describeField("购入日期", "购入日期：", "grrq", FieldKind::Date).nullable(),
      describeField("驾驶员", "驾 驶 员：", "jsy"),
      lookup("所属部门", "所属部门：", "ssbm"),
      describeField("备注", "备    注：", "bz", FieldKind::Remark),
      describeField("正面照片", "", "zmzp", FieldKind::Photo).onPage(1),
      describeField("侧面照片", "", "cmzp", FieldKind::Photo).onPage(2)};
  // Set in one pass by kind, so a field added above follows the rule by itself. It overwrites the
  // flag for the other kinds too: money, date, lookup and photo fields get false.
  for (auto& f : s.fields) f.inputMethod = f.kind == FieldKind::Text || f.kind == FieldKind::Remark;
  return s;
}

}  // namespace

const FormSpec& TcldaszForm::description() {
  // Built once at the first call. Other code keeps the address of this object, so it must remain a
  // static and not become a returned copy.
  static const FormSpec spec = vehicleForm();
  return spec;
}

TcldaszForm::TcldaszForm(AppContext& ctx, QWidget* parent)
    : DescribedWindow(ctx, description(), parent), ctx_(ctx) {
  // A plate is refused when the archive holds it already, whatever the case
  // of its Latin letters.
  form().setCheck([this](const Record& r) {
    const QString plate = r.value(QStringLiteral("车牌号码")).toString();
    // When changing a vehicle, its own unchanged plate would be found in the archive, so the
    // lookup runs only when adding.
    if (!adding() || !vehicleExists(ctx_.dm, plate)) return true;
    platform::errorBox(this, QStringLiteral("重复的车牌号码！"));
    field(QStringLiteral("车牌号码"))->setFocus();
    return false;
  });
  form().setSavedFromMainWindow([this](const Record& r, bool added) {
    Record shown = r;
    const QDate bought = r.value(QStringLiteral("购入日期")).toDate();
    // Listeners receive the purchase date as text in the engine's date format, or as empty text
    // when none was entered. The change is made on a copy because the saved record is read-only
    // here.
    shown[QStringLiteral("购入日期")] =
        bought.isValid() ? bought.toString(engine::kDateFormat) : QString();
    emit vehicleSaved(shown, added);
  });
  // The small buttons open the lookup window on their list.
  for (const auto& d : kLookups) {
    const int category = d.category;
    // The lookup window is tested at the click, not here, so setLookupWindow may be called after
    // construction; until then the button does nothing.
    connect(form().sideButton(QString::fromUtf8(d.column)), &QPushButton::clicked, this,
            [this, category] {
              guarded(this, [this, category] {
                if (lookupWindow_) lookupWindow_->openFor(category);
              });
            });
  }
}

QPushButton* TcldaszForm::lookupButton(int category) const {
  return form().sideButton(columnOf(category));
}

QComboBox* TcldaszForm::lookupList(int category) const {
  // The cast gives null when the field is not a drop-down list, which refreshLookup relies on to
  // leave early.
  return qobject_cast<QComboBox*>(field(columnOf(category)));
}

PhotoPane* TcldaszForm::frontPhoto() const {
  return form().photo(QStringLiteral("正面照片"));
}

PhotoPane* TcldaszForm::sidePhoto() const {
  return form().photo(QStringLiteral("侧面照片"));
}

void TcldaszForm::refreshLookup(int category) {
  QComboBox* box = lookupList(category);
  if (!box) return;
  engine::Dataset& ds = lookupDataset(ctx_.dm, category);
  // Category 5, for example, reads row 4 and so the column 部门名称, not the form's 所属部门.
  const QString column = QString::fromUtf8(kLookups[category - 1].table);
  QStringList names;
  // A closed dataset yields no names and the list is filled with nothing, so the caller must
  // refresh while the lookup dataset is still open.
  if (ds.isOpen())
    for (int r = 0; r < ds.recordCount(); ++r)
      names << ds.value(r, ds.fieldIndex(column)).toString();
  fillChoices(box, names);
}
