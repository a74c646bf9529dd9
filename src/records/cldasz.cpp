#include "records/cldasz.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "kit/choices.h"
#include "kit/guard.h"
#include "kit/photopane.h"
#include "kit/registerwindow.h"
#include "kit/tovikDM.h"
#include "platform/windowframe.h"
#include "records/jbxxsz.h"
#include "records/vehicles.h"

namespace {

struct LookupDef {
  int category;
  const char* column;
  const char* caption;
};
const LookupDef kLookups[] = {{TcldaszForm::Brand, "车辆品牌", "车辆品牌："},
                              {TcldaszForm::Model, "车辆型号", "车辆型号："},
                              {TcldaszForm::Type, "车辆类型", "车辆类型："},
                              {TcldaszForm::Colour, "车辆颜色", "车辆颜色："},
                              {TcldaszForm::Department, "所属部门", "所属部门："}};

QString lookupTable(int category) {
  static const char* tables[] = {"", "车辆品牌", "车辆型号", "车辆类型", "车辆颜色", "部门名称"};
  return QString::fromUtf8(tables[category]);
}

}  // namespace

TcldaszForm::TcldaszForm(AppContext& ctx, QWidget* parent)
    : QDialog(parent),
      ctx_(ctx),
      tabs_(new QTabWidget(this)),
      price_(new MoneyEdit(this)),
      bought_(new DateBox(true, this)),
      front_(new PhotoPane(this)),
      side_(new PhotoPane(this)) {
  setWindowTitle(QStringLiteral("车辆档案"));
  platform::setFrame(this, platform::Frame::Fixed);
  platform::centreOnScreen(this);

  auto* basic = new QWidget;
  FormGrid grid(basic);
  // Fields in the order of the Enter chain.
  QList<QWidget*> order;
  auto edit = [&](const char* column, const char* objectName, const char* caption) {
    auto* e = new QLineEdit(basic);
    e->setObjectName(QString::fromUtf8(objectName));
    edits_.insert(QString::fromUtf8(column), e);
    grid.add(QString::fromUtf8(caption), e);
    order << e;
  };
  auto lookup = [&](const LookupDef& d) {
    auto* box = new QComboBox(basic);
    box->setObjectName(QString::fromUtf8(d.column));
    auto* b = new QPushButton(QStringLiteral("..."), basic);
    b->setObjectName(QString::fromUtf8(d.column) + QStringLiteral("按钮"));
    b->setFixedWidth(30);
    b->setAutoDefault(false);
    b->setToolTip(QStringLiteral("设置") + lookupTable(d.category));
    lookups_.insert(d.category, box);
    lookupButtons_.insert(d.category, b);
    grid.add(QString::fromUtf8(d.caption), box, b);
    order << box;
  };
  edit("车牌号码", "车牌号码", "车牌号码：");
  for (const auto& d : kLookups)
    if (d.category != Department) lookup(d);
  edit("载重", "载重[吨]", "载重[吨]：");
  edit("座位数", "座位数", "座 位 数：");
  edit("车辆油耗", "车辆油耗", "车辆油耗：");
  edit("初始里程", "初始里程", "初始里程：");
  edit("发动机号", "发动机号", "发动机号：");
  edit("车架号", "车架号", "车 架 号：");
  edit("供应商", "供应商", "供 应 商：");
  price_->setObjectName(QStringLiteral("购入价格"));
  grid.add(QStringLiteral("购入价格："), price_);
  bought_->setObjectName(QStringLiteral("购入日期"));
  grid.add(QStringLiteral("购入日期："), bought_);
  order << price_ << bought_;
  edit("驾驶员", "驾驶员", "驾 驶 员：");
  lookup(kLookups[4]);
  auto* remarks = new QLineEdit(basic);
  remarks->setObjectName(QStringLiteral("备注"));
  edits_.insert(QStringLiteral("备注"), remarks);
  grid.addWide(QStringLiteral("备    注："), remarks);
  order << remarks;
  grid.finish();

  tabs_->addTab(basic, QStringLiteral("基本信息"));
  tabs_->addTab(front_, QStringLiteral("正面照片"));
  tabs_->addTab(side_, QStringLiteral("侧面照片"));

  finishTabbedForm(this, tabs_, order, [this] { return save(); });
  for (auto it = lookupButtons_.begin(); it != lookupButtons_.end(); ++it) {
    const int category = it.key();
    connect(it.value(), &QPushButton::clicked, this,
            [this, category] { guarded(this, [this, category] { openLookupWindow(category); }); });
  }
}

QWidget* TcldaszForm::field(const QString& column) const {
  if (auto* e = edits_.value(column)) return e;
  if (column == QStringLiteral("购入价格")) return price_;
  if (column == QStringLiteral("购入日期")) return bought_;
  for (const auto& d : kLookups)
    if (column == QString::fromUtf8(d.column)) return lookups_.value(d.category);
  return nullptr;
}

void TcldaszForm::loadLookups() {
  for (const auto& d : kLookups)
    fillChoices(lookups_.value(d.category),
                // Each lookup table's name column is named like the table.
                columnValues(ctx_.dm, lookupTable(d.category), lookupTable(d.category)));
}

void TcldaszForm::prepareAdd(CallerMode mode) {
  loadLookups();
  for (auto* e : edits_) e->clear();
  price_->setCents(0);
  bought_->setNull();
  edits_.value(QStringLiteral("车牌号码"))->setEnabled(true);
  front_->clear();
  side_->clear();
  adding_ = true;
  tabs_->setCurrentIndex(0);
  mode_ = mode;
}

void TcldaszForm::prepareChange(const Record& vehicle, CallerMode mode) {
  loadLookups();
  for (const auto& d : kLookups)
    selectChoice(lookups_.value(d.category), vehicle.value(QString::fromUtf8(d.column)).toString());
  for (auto it = edits_.begin(); it != edits_.end(); ++it)
    it.value()->setText(vehicle.value(it.key()).toString());
  price_->setCents(money::fromDouble(vehicle.value(QStringLiteral("购入价格")).toDouble()));
  bought_->setValue(vehicle.value(QStringLiteral("购入日期")).toDate());
  front_->setPath(vehicle.value(QStringLiteral("正面照片")).toString());
  side_->setPath(vehicle.value(QStringLiteral("侧面照片")).toString());
  edits_.value(QStringLiteral("车牌号码"))->setEnabled(false);
  adding_ = false;
  tabs_->setCurrentIndex(0);
  mode_ = mode;
}

void TcldaszForm::showForm() {
  edits_.value(QStringLiteral("车牌号码"))->setFocus();
  platform::execModal(this);
}

Record TcldaszForm::record() const {
  Record r;
  for (auto it = edits_.begin(); it != edits_.end(); ++it)
    r[it.key()] = it.value()->text().trimmed();
  for (const auto& d : kLookups)
    r[QString::fromUtf8(d.column)] = lookups_.value(d.category)->currentText().trimmed();
  r[QStringLiteral("购入价格")] = price_->value();
  r[QStringLiteral("购入日期")] =
      bought_->isNull() ? engine::Value() : engine::Value(bought_->value());
  r[QStringLiteral("正面照片")] = front_->path();
  r[QStringLiteral("侧面照片")] = side_->path();
  return r;
}

bool TcldaszForm::save() {
  QLineEdit* plate = edits_.value(QStringLiteral("车牌号码"));
  const Record r = record();
  const QString p = r.value(QStringLiteral("车牌号码")).toString();
  if (!checkRequired(this, {{QStringLiteral("车牌号码"), plate, p}})) return false;
  if (adding_ && vehicleExists(ctx_.dm, p)) {
    platform::errorBox(this, QStringLiteral("重复的车牌号码！"));
    plate->setFocus();
    return false;
  }
  writeVehicle(ctx_.dm, r, adding_);
  if (mode_ == CallerMode::Register) {
    if (register_) register_->refreshAfterSave();
  } else if (mode_ == CallerMode::MainWindow) {
    Record shown = r;
    shown[QStringLiteral("购入日期")] = bought_->isNull() ? QString() : bought_->text();
    emit vehicleSaved(shown, adding_);
  }
  return true;
}

void TcldaszForm::refreshLookup(int category) {
  QComboBox* box = lookups_.value(category);
  if (!box) return;
  engine::Dataset& ds = lookupDataset(ctx_.dm, category);
  QStringList names;
  if (ds.isOpen())
    for (int r = 0; r < ds.recordCount(); ++r)
      names << ds.value(r, ds.fieldIndex(lookupTable(category))).toString();
  fillChoices(box, names);
}

void TcldaszForm::openLookupWindow(int category) {
  if (lookupWindow_) lookupWindow_->openFor(category);
}
