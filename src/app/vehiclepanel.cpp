/*
 * Shows one vehicle at a time and keeps its details, record tabs, reminders and history in step. A
 * plate arrives by typing, from the picker or from a saved form, and is kept in shown_, which the
 * requerying methods read; it must therefore be set before they are called. The grids are bound
 * once to datasets of the data module, and each refresh closes those datasets, sets their
 * parameters and opens them again. Button clicks pass gate() before their action runs.
 */
#include "app/vehiclepanel.h"

#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolTip>
#include <QVBoxLayout>

#include "app/byjlreport.h"
#include "app/gate.h"
#include "engine/filter.h"
#include "kit/choices.h"
#include "kit/datagrid.h"
#include "kit/entryform.h"
#include "kit/guard.h"
#include "kit/links.h"
#include "kit/periodrow.h"
#include "kit/photo.h"
#include "kit/tovikDM.h"
#include "logic/reminders.h"
#include "platform/services.h"

namespace {

// A record tab over one vehicle's rows of a table within the range.
struct RecordTab {
  // Names a dataset within the data module without holding one; it is applied to ctx_.dm when a
  // tab is bound or opened.
  engine::Dataset TtovikDMForm::*query;
  const char* dateColumn;
  bool dateTime;  // the column holds times of day
  QVector<int> widths;
};

// The position here is the tab's index, and the loops over the record tabs run from 0 to 2. Widths
// go by column position, so a change in a query's columns needs the same change here.
const RecordTab kTabs[] = {
    {&TtovikDMForm::ADOQ_clccjl,
     "出车时间",
     true,
     {0, 80, 80, 80, 120, 80, 120, 80, 100, 120, 80, 120, 150}},
    {&TtovikDMForm::ADOQ_cljyjl, "日期", false, {0, 100, 100, 100, 100, 200}},
    {&TtovikDMForm::ADOQ_clwxjl,
     "送修日期",
     false,
     {0, 80, 60, 100, 100, 80, 80, 80, 80, 150, 150}},
};
// The five columns and why each is due; 排序 and 预警编号 hidden.
const QVector<int> kReminderWidths = {100, 100, 150, 100, 100, 200, 0, 0};
constexpr int kReminderTab = 3;
// What was done on the vehicle's warnings, all of it, newest first.
const QVector<int> kHistoryWidths = {0, 0, 100, 100, 100, 100, 200, 100};
constexpr int kHistoryTab = 4;

// The details: caption and column, four to a line.
const struct {
  const char* caption;
  // Also the key in values_, by which showValues() finds the field in the record.
  const char* column;
} kDetails[] = {{"车牌号码：", "车牌号码"}, {"驾驶人员：", "驾驶员"},   {"车辆品牌：", "车辆品牌"},
                {"车辆型号：", "车辆型号"}, {"车辆类型：", "车辆类型"}, {"车辆颜色：", "车辆颜色"},
                {"载重[吨]：", "载重"},     {"座 位 数：", "座位数"},   {"车辆油耗：", "车辆油耗"},
                {"初始里程：", "初始里程"}, {"购入日期：", "购入日期"}, {"所属部门：", "所属部门"},
                {"发动机号：", "发动机号"}, {"车 架 号：", "车架号"},   {"备    注：", "备注"}};

// Each caption is also the key in buttons_, the key of its action in build() and the name given to
// gate(), so a new wording must be made in all of these places.
const char* const kButtons[] = {"浏览车辆", "添加车辆", "修改车辆", "清除信息", "车辆照片"};

QString s(const char* utf8) {
  return QString::fromUtf8(utf8);
}

// A detail value in a column of its own width, whatever it holds, so that
// the four columns keep their places: a value too long for it shows cut
// with "…", and whole in its tool tip. text() is the whole value.
class DetailValue : public QLabel {
 public:
  // Wide enough for a chassis number of 17 characters.
  static constexpr int kWidth = 160;

  using QLabel::QLabel;
  // A fixed width in place of the text's own, so a long value cannot push the columns apart.
  QSize sizeHint() const override { return {kWidth, QLabel::sizeHint().height()}; }
  QSize minimumSizeHint() const override { return {kWidth, QLabel::minimumSizeHint().height()}; }

 protected:
  // Replaces QLabel's own painting; only the drawn text is shortened, while text() stays whole for
  // the tool tip.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
    style()->drawItemText(&p, contentsRect(), int(alignment()), palette(), isEnabled(), shown,
                          foregroundRole());
  }
  // Only tool tip requests are handled here. With 160 pixels inside, a text 200 wide gets a tip
  // and one 120 wide hides any tip still showing.
  bool event(QEvent* e) override {
    if (e->type() != QEvent::ToolTip) return QLabel::event(e);
    if (fontMetrics().horizontalAdvance(text()) > contentsRect().width())
      QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), text(), this);
    else
      QToolTip::hideText();
    return true;
  }
};

}  // namespace

VehiclePanel::VehiclePanel(AppContext& ctx, QTabWidget* tabs, QWidget* parent)
    : QFrame(parent), ctx_(ctx), tabs_(tabs) {
  setObjectName(QStringLiteral("vehiclePanel"));
  setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
  setFixedHeight(200);
  build();
}

// Defined here, where TbyjlreportForm is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
VehiclePanel::~VehiclePanel() = default;

// Called once, from the constructor. The tab widget must already hold its pages, none of them with
// a layout yet, since pages added later get no grid.
void VehiclePanel::build() {
  auto* layout = new QVBoxLayout(this);
  auto* first = new QHBoxLayout;
  auto* label = new QLabel(QStringLiteral("输入车牌号码："), this);
  plate_ = new QLineEdit(this);
  plate_->setObjectName(QStringLiteral("输入车牌号码"));
  plate_->setFixedWidth(100);
  plate_->setToolTip(QStringLiteral("回车键确认车牌号码"));
  label->setBuddy(plate_);
  first->addWidget(label);
  first->addWidget(plate_);
  for (const char* caption : kButtons) {
    auto* b = new QPushButton(s(caption), this);
    b->setObjectName(s(caption));
    b->setFixedSize(80, 24);
    b->setAutoDefault(false);
    first->addWidget(b);
    buttons_.insert(s(caption), b);
  }
  first->addStretch(1);
  layout->addLayout(first);
  auto* rule = new QFrame(this);
  rule->setFrameShape(QFrame::HLine);
  rule->setFrameShadow(QFrame::Sunken);
  layout->addWidget(rule);

  auto* details = new QGridLayout;
  details->setHorizontalSpacing(6);
  int slot = 0;
  for (const auto& d : kDetails) {
    auto* caption = new QLabel(s(d.caption), this);
    auto* value = new DetailValue(this);
    value->setObjectName(s(d.column));
    // Read out as the value it shows; the caption describes it.
    value->setAccessibleDescription(s(d.caption));
    // The first two entries of kDetails, the plate and the driver, stand out in red.
    const bool red = slot < 2;
    value->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 12px; color: %1;")
                             .arg(red ? QStringLiteral("red") : QStringLiteral("blue")));
    // Each slot takes two grid columns: slot 5 is row 1, with its caption in column 2 and its
    // value in column 3.
    details->addWidget(caption, slot / 4, (slot % 4) * 2);
    details->addWidget(value, slot / 4, (slot % 4) * 2 + 1);
    values_.insert(s(d.column), value);
    ++slot;
  }
  {
    // The last known odometer, beside the details.
    auto* caption = new QLabel(QStringLiteral("当前里程："), this);
    // Follows the fifteen details as slot 15, so row 3, columns 6 and 7. It is kept out of
    // values_, because showValues() would otherwise overwrite it from the archive record.
    reading_ = new QLabel(this);
    reading_->setObjectName(QStringLiteral("当前里程"));
    reading_->setAccessibleDescription(caption->text());
    reading_->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 12px; color: blue;"));
    details->addWidget(caption, slot / 4, (slot % 4) * 2);
    details->addWidget(reading_, slot / 4, (slot % 4) * 2 + 1);
  }
  // The range on the last line's right half.
  auto* range = new QHBoxLayout;
  const PeriodRow period = makePeriodRow(this);
  start_ = period.start;
  end_ = period.end;
  period.addTo(range);
  range->addStretch(1);
  // Row 4, columns 4 to 7 of the eight. The stretch on column 7 takes up the spare width, so the
  // other columns stay together.
  details->addLayout(range, 4, 4, 1, 4);
  details->setColumnStretch(7, 1);
  layout->addLayout(details);
  layout->addStretch(1);

  // One grid for each page, in tab order, so an index into grids_ is also a tab index.
  for (int t = 0; t < tabs_->count(); ++t) {
    auto* page = tabs_->widget(t);
    auto* box = new QVBoxLayout(page);
    box->setContentsMargins(0, 0, 0, 0);
    auto* grid = new DataGrid(page);
    grid->setObjectName(tabs_->tabText(t));
    box->addWidget(grid);
    grids_ << grid;
  }
  for (int t = 0; t < 3 && t < grids_.size(); ++t) grids_[t]->bind(&(ctx_.dm.*(kTabs[t].query)));
  if (grids_.size() > kReminderTab) {
    DataGrid* g = grids_[kReminderTab];
    g->bind(&ctx_.dm.ADODS_cljrtx);
    // A warning of a date alone leaves its 状态 to the list's reader.
    g->datasetModel()->setDerivedText(
        QStringLiteral("状态"), [](const engine::Dataset& ds, int row) {
          // Today is asked for at each call, so the status follows the date without the list being
          // rebuilt.
          return logic::dateStatus(
              ds.value(row, int(ds.fieldNames().indexOf(QStringLiteral("提醒时间")))),
              platform::today());
        });
  }
  if (grids_.size() > kHistoryTab) grids_[kHistoryTab]->bind(&ctx_.dm.ADOQ_clbyjl);
  // A button under the grid of the two tabs that have one.
  const struct {
    int tab;
    const char* caption;
    std::function<void()> action;
  } tabButtons[] = {{kReminderTab, "已完成", [this] { completeCurrent(); }},
                    {kHistoryTab, "打印", [this] { printHistory(); }}};
  for (const auto& b : tabButtons) {
    if (b.tab >= tabs_->count()) continue;
    auto* row = new QHBoxLayout;
    row->setContentsMargins(4, 2, 4, 4);
    auto* button = new QPushButton(s(b.caption), tabs_->widget(b.tab));
    button->setObjectName(s(b.caption));
    button->setAutoDefault(false);
    row->addStretch(1);
    row->addWidget(button);
    // The cast holds because the loop above gave every page a QVBoxLayout.
    static_cast<QVBoxLayout*>(tabs_->widget(b.tab)->layout())->addLayout(row);
    // The action is copied into the lambda, since tabButtons is gone once build() returns.
    connect(button, &QPushButton::clicked, this,
            [this, action = b.action] { guarded(this, action); });
  }

  connect(plate_, &QLineEdit::returnPressed, this,
          [this] { guarded(this, [this] { enterPlate(); }); });
  for (DateBox* d : {start_, end_})
    connect(d, &QDateEdit::dateChanged, this, [this] {
      // Without a vehicle, or while either date is not valid, there is nothing to query and the
      // tabs stay as they are.
      if (shown_.isEmpty() || !start_->value().isValid() || !end_->value().isValid()) return;
      guarded(this, [this] { requeryTabs(); });
    });
  const QMap<QString, std::function<void()>> actions = {
      {s("浏览车辆"), [this] { browse(); }},
      {s("添加车辆"), [this] { addVehicle(); }},
      {s("修改车辆"), [this] { changeVehicle(); }},
      {s("清除信息"), [this] { reset(); }},
      {s("车辆照片"), [this] { showPhoto(); }}};
  for (auto it = actions.begin(); it != actions.end(); ++it) {
    const QString caption = it.key();
    auto action = it.value();
    // The gate comes first; a refusal there means the action is not started at all.
    connect(buttons_.value(caption), &QPushButton::clicked, this, [this, caption, action] {
      if (gate(caption)) guarded(this, action);
    });
  }
}

// Null for a caption outside kButtons; the buttons under the grids are not kept in this map.
QPushButton* VehiclePanel::button(const QString& caption) const {
  return buttons_.value(caption);
}

bool VehiclePanel::gate(const QString& functionName) {
  return passGate(ctx_, functionName, this);
}

void VehiclePanel::warn(const QString& text) {
  platform::warningBox(this, text);
}

void VehiclePanel::prepare() {
  const QDate today = platform::today();
  {
    // Setting the boxes would otherwise fire dateChanged and requery for a vehicle still shown. On
    // 17 May the range becomes 1 to 17 May.
    const QSignalBlocker a(start_), b(end_);
    start_->setValue(QDate(today.year(), today.month(), 1));
    end_->setValue(today);
  }
  reset();
  tabs_->setCurrentIndex(0);
}

void VehiclePanel::reset() {
  plate_->clear();
  for (QLabel* v : std::as_const(values_)) v->clear();
  // From here on a change of date requeries nothing until a vehicle is shown again.
  shown_.clear();
  reading_->clear();
  emptyTabs();
  emptyReminders();
  openHistory(QString());
}

// Start after end: the tables' columns, and no row of any vehicle.
void VehiclePanel::emptyTabs() {
  // For a tab of plain dates the query's upper bound becomes 2 January, one day after the end, but
  // the filter still runs from 2 January back to 1 January, which no date meets.
  for (int t = 0; t < 3; ++t) openTab(t, QString(), QDate(2000, 1, 2), QDate(2000, 1, 1));
}

void VehiclePanel::requeryTabs() {
  for (int t = 0; t < 3; ++t) openTab(t, shown_, start_->value(), end_->value());
}

// The query's own bounds, then the whole-day range on its date column, so
// that a stored time of day on the end day is still counted in.
void VehiclePanel::openTab(int tab, const QString& plate, const QDate& from, const QDate& to) {
  const RecordTab& t = kTabs[tab];
  engine::Dataset& ds = ctx_.dm.*t.query;
  // Parameters and filter are changed while the dataset is closed, and take effect together when
  // it is opened.
  ds.close();
  ds.setParam(QStringLiteral("cphm"), plate);
  // For 1 to 31 May, a column with times gets texts from 1 May 00:00:00 to 31 May 23:59:59, and a
  // plain date column gets the dates 1 May and 1 June. The filter below ends at 31 May in both
  // cases, so the extra day does not show.
  if (t.dateTime) {
    ds.setParam(QStringLiteral("time1"),
                QString(from.toString(engine::kDateFormat) + QStringLiteral(" 00:00:00")));
    ds.setParam(QStringLiteral("time2"),
                QString(to.toString(engine::kDateFormat) + QStringLiteral(" 23:59:59")));
  } else {
    ds.setParam(QStringLiteral("time1"), from);
    ds.setParam(QStringLiteral("time2"), to.addDays(1));
  }
  // Switched off while the old range is replaced, then on again before the opening.
  ds.setFiltered(false);
  ds.setFilter(engine::Filter::range(s(t.dateColumn), from.toString(engine::kDateFormat),
                                     to.toString(engine::kDateFormat)));
  ds.setFiltered(true);
  ds.open();
  grids_[tab]->centreTitles();
  grids_[tab]->setColumnWidths(t.widths);
}

// The list is emptied through the connection, so the dataset has to be reopened before the grid
// shows it empty.
void VehiclePanel::emptyReminders() {
  logic::emptyVehicleList(ctx_.dm.mainADOC);
  ctx_.dm.ADODS_cljrtx.close();
  ctx_.dm.ADODS_cljrtx.open();
  grids_[kReminderTab]->centreTitles();
  grids_[kReminderTab]->setColumnWidths(kReminderWidths);
}

// Builds the list for shown_ as of today. The reminder settings are read at each call, so changed
// settings count from the next rebuild.
void VehiclePanel::rebuildReminders() {
  engine::Connection& c = ctx_.dm.mainADOC;
  logic::buildVehicleList(c, shown_, platform::today(), logic::readReminderSettings(c));
  ctx_.dm.ADODS_cljrtx.close();
  ctx_.dm.ADODS_cljrtx.open();
  grids_[kReminderTab]->centreTitles();
  grids_[kReminderTab]->setColumnWidths(kReminderWidths);
}

// Empty plate: the table's columns and no row.
void VehiclePanel::openHistory(const QString& plate) {
  if (grids_.size() <= kHistoryTab) return;
  engine::Dataset& ds = ctx_.dm.ADOQ_clbyjl;
  ds.close();
  ds.setParam(QStringLiteral("cphm"), plate);
  ds.open();
  grids_[kHistoryTab]->centreTitles();
  grids_[kHistoryTab]->setColumnWidths(kHistoryWidths);
}

// Blank without a vehicle or without a known reading. A reading of 0 is still shown as "0",
// because the test is on the optional and not on the number.
void VehiclePanel::showReading() {
  const std::optional<qint64> now =
      shown_.isEmpty() ? std::nullopt : logic::currentReading(ctx_.dm.mainADOC, shown_);
  reading_->setText(now ? QString::number(*now) : QString());
}

// True only when the warning was completed. False leaves both lists as they were, whether no
// vehicle or row is there, no completion window was supplied, the warning is gone, or the window
// did not complete it.
bool VehiclePanel::completeCurrent() {
  engine::Dataset& ds = ctx_.dm.ADODS_cljrtx;
  if (shown_.isEmpty() || !completion_ || !ds.isOpen() || ds.isEmpty()) return false;
  // The listed row may be out of date, so its fields are matched against the warnings again; no
  // key means that the warning is gone or already done.
  const std::optional<qint64> key = logic::listedWarning(
      ctx_.dm.mainADOC,
      {ds.field(QStringLiteral("预警编号")), ds.field(QStringLiteral("车牌号码")),
       ds.field(QStringLiteral("驾驶员")), ds.field(QStringLiteral("联系电话")),
       ds.field(QStringLiteral("提醒时间")), ds.field(QStringLiteral("预警类型"))});
  if (!key) {
    warn(QStringLiteral("该预警已不存在或已完成！"));
    return false;
  }
  if (!completion_()->completeWarning(*key, window())) return false;
  // One completion changes both tabs: the reminders are rebuilt and the history is read again.
  rebuildReminders();
  openHistory(shown_);
  return true;
}

void VehiclePanel::printHistory() {
  if (shown_.isEmpty()) {
    warn(QStringLiteral("请首先选择车辆！"));
    plate_->setFocus();
    return;
  }
  // Made at the first printing and kept for later ones. It prints the dataset already open in the
  // history tab.
  if (!historyReport_) historyReport_ = std::make_unique<TbyjlreportForm>(ctx_);
  historyReport_->preview(ctx_.dm.ADOQ_clbyjl, window());
}

// Goes through the labels and not the record, so every label is set anew and nothing of the
// previous vehicle remains. Dates are written in the engine's format.
void VehiclePanel::showValues(const Record& vehicle) {
  for (auto it = values_.begin(); it != values_.end(); ++it) {
    const engine::Value v = vehicle.value(it.key());
    it.value()->setText(v.typeId() == QMetaType::QDate ? v.toDate().toString(engine::kDateFormat)
                                                       : v.toString());
  }
}

// Enter in the plate box: the plate as the archive holds it, compared as
// the program compares texts; the one typed exactly when two differ only
// in the case of their letters.
void VehiclePanel::enterPlate() {
  const QString typed = plate_->text().trimmed();
  if (typed.isEmpty()) return;
  // Typing a plate needs the same permission as the button 浏览车辆; the check is made here because
  // Enter does not pass through the button's handler.
  if (!gate(QStringLiteral("浏览车辆"))) return;
  const QString plates = QStringLiteral("车牌号码");
  engine::Value stored = lookupValue(
      ctx_.dm, QStringLiteral("select [车牌号码] from [车辆档案] where [车牌号码]=:cphm"),
      {{QStringLiteral("cphm"), typed}});
  // Tried only when the exact match found nothing. If A123 is stored and a123 typed, this finds
  // A123, and the stored spelling is what gets loaded.
  if (stored.isNull())
    stored = lookupEqualText(ctx_.dm, QStringLiteral("车辆档案"), plates, plates, typed);
  if (stored.isNull()) {
    warn(QStringLiteral("该车牌号码不存在！"));
    plate_->setFocus();
    return;
  }
  load(stored.toString());
}

void VehiclePanel::load(const QString& plate) {
  engine::Dataset& q = ctx_.dm.ADOQ_cphmxx;
  q.close();
  q.setParam(QStringLiteral("cphm"), plate);
  q.open();
  // An unknown plate returns before anything is changed, so the vehicle shown before stays on the
  // panel.
  if (q.isEmpty()) {
    q.close();
    return;
  }
  showValues(currentRecord(q));
  q.close();
  // Set before the calls below, which take the plate from shown_ and would otherwise query for the
  // previous vehicle.
  shown_ = plate;
  requeryTabs();
  rebuildReminders();
  openHistory(plate);
  showReading();
}

// Takes the values from the saved record without reading the archive again. After a change, as
// opposed to an add, the open tabs are left as they are.
void VehiclePanel::takeSaved(const Record& vehicle, bool added) {
  showValues(vehicle);
  shown_ = vehicle.value(QStringLiteral("车牌号码")).toString();
  plate_->setText(shown_);
  showReading();
  if (added) {
    emptyTabs();
    emptyReminders();
    openHistory(QString());
  }
}

void VehiclePanel::browse() {
  if (!picker_) return;
  // An empty plate means that nothing was picked, and the panel stays as it is.
  const QString plate = picker_()->pickPlate(window());
  if (plate.isEmpty()) return;
  plate_->setText(plate);
  load(plate);
}

void VehiclePanel::addVehicle() {
  if (!form_) return;
  RecordForm* form = form_();
  form->prepareAdd(CallerMode::MainWindow);
  form->showForm();
}

// Reads the archive row again instead of using the labels, so the form starts from the stored
// values. The row is copied before the query is closed, and nothing opens if the vehicle is no
// longer there.
void VehiclePanel::changeVehicle() {
  if (!form_ || shown_.isEmpty()) return;
  engine::Dataset& q = ctx_.dm.ADOQ_cphmxx;
  q.close();
  q.setParam(QStringLiteral("cphm"), shown_);
  q.open();
  if (q.isEmpty()) {
    q.close();
    return;
  }
  const Record row = currentRecord(q);
  q.close();
  RecordForm* form = form_();
  form->prepareChange(row, CallerMode::MainWindow);
  form->showForm();
}

void VehiclePanel::showPhoto() {
  if (shown_.isEmpty()) {
    warn(QStringLiteral("请首先选择车辆！"));
    plate_->setFocus();
    return;
  }
  const QString path =
      lookupValue(ctx_.dm,
                  QStringLiteral("select [正面照片] from [车辆档案] where [车牌号码]=:cphm"),
                  {{QStringLiteral("cphm"), shown_}})
          .toString();
  // The tests run from left to right, so the viewer is asked for only when the file exists. No
  // path, no file, no viewer and a picture that cannot be shown all give the same message.
  if (path.isEmpty() || !QFile::exists(path) || !viewer_ || !viewer_()->showPicture(path, window()))
    warn(QStringLiteral("该车辆照片不存在！"));
}
