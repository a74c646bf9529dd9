/*
 * Shows vehicle costs by month as three charts and a sortable table in one modal dialog.
 * openWindow resets the period and the figures, compute reads the monthly totals from the
 * database, and showFigures redraws all the views from them. Choosing another plate redraws from
 * the same totals without a new query. The totals and the period they were computed for are stored
 * together, so headings name that period even after the date boxes change. Printing and exporting
 * work from these stored figures or from the table, saving a picture from the chart on screen.
 */
#include "costs/fytb.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QLegend>
#include <QLineSeries>
#include <QPainter>
#include <QPainterPath>
#include <QPicture>
#include <QPrinter>
#include <QPushButton>
#include <QScatterSeries>
#include <QSignalBlocker>
#include <QStackedBarSeries>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextDocument>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <optional>

#include "costs/costcharts.h"
#include "costs/costkinds.h"
#include "engine/value.h"
#include "kit/choices.h"
#include "kit/entryform.h"
#include "kit/export.h"
#include "kit/guard.h"
#include "kit/listreport.h"
#include "kit/listwindow.h"
#include "kit/registericons.h"
#include "kit/tovikDM.h"
#include "kit/ysgc.h"
#include "platform/services.h"
#include "platform/userfile.h"
#include "platform/windowframe.h"
#include "reports/mypreview.h"
#include "reports/render/renderer.h"
#include "reports/render/rows.h"

namespace {

const QString kAll = QStringLiteral("所有车辆");
const QString kNoCosts = QStringLiteral("所选期间没有费用记录。");

// A table cell that sorts by a number of its own rather than its text.
class NumberItem : public QTableWidgetItem {
 public:
  // The key goes into the user role beside the text, and operator< compares only the keys. As text
  // "900.00" would sort after "1000.00".
  NumberItem(const QString& text, double key) : QTableWidgetItem(text) {
    setData(Qt::UserRole, key);
    setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }
  bool operator<(const QTableWidgetItem& other) const override {
    return data(Qt::UserRole).toDouble() < other.data(Qt::UserRole).toDouble();
  }
};

// A plate cell that sorts as the cost totals list plates.
class PlateItem : public QTableWidgetItem {
 public:
  explicit PlateItem(const QString& plate) : QTableWidgetItem(plate) {}
  bool operator<(const QTableWidgetItem& other) const override {
    return costs::plateBefore(text(), other.text());
  }
};

// Gives chart coordinates only, 12345 cents becoming 123.45. Amounts shown as text are formatted
// from the cents, so rounding in a double never reaches them.
double yuan(money::Cents c) {
  return double(c) / 100.0;
}

QString monthName(const QDate& d) {
  return d.toString(QStringLiteral("yyyy-MM"));
}

// A chart in the program's font, without animations, the legend below.
QChart* newChart() {
  // The chart has no owner yet; it belongs to the caller until a chart view takes it over.
  auto* chart = new QChart;
  const QFont font = QApplication::font();
  chart->setFont(font);
  // The title in the Chinese face's own Latin letters and digits, so that
  // a plate and the period look like the words around them.
  QFont title(QStringLiteral("Noto Sans CJK SC"));
  title.setFamilies({QStringLiteral("Noto Sans CJK SC")});
  title.setPixelSize(15);
  title.setBold(true);
  chart->setTitleFont(title);
  chart->legend()->setFont(font);
  chart->legend()->setAlignment(Qt::AlignBottom);
  chart->setAnimationOptions(QChart::NoAnimation);
  return chart;
}

// The series joins the chart first, because attachAxis works only when the series and the axis are
// in the same chart. An axis already there is not added again, so several series can share one
// pair of axes; a null axis is skipped.
void attach(QChart* chart, QAbstractSeries* series, QAbstractAxis* x, QAbstractAxis* y) {
  chart->addSeries(series);
  for (QAbstractAxis* a : {x, y}) {
    if (!a) continue;
    a->setLabelsFont(QApplication::font());
    a->setTitleFont(QApplication::font());
    if (!chart->axes().contains(a)) chart->addAxis(a, a == x ? Qt::AlignBottom : Qt::AlignLeft);
    series->attachAxis(a);
  }
}

// A value axis with the scale's labels at its steps and its unit as title;
// without labels (no figures) a bare axis.
QCategoryAxis* valueAxis(const costs::ValueScale& s) {
  auto* axis = new QCategoryAxis;
  axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  // Each label sits at the end value of its category, and a category needs some width. Starting
  // one step below the minimum gives the first label room: with minimum 0 and step 50 the start is
  // -50 and the labels stand at 0, 50, 100.
  axis->setStartValue(s.min - s.step);
  for (int i = 0; i < s.labels.size(); ++i) axis->append(s.labels[i], s.min + s.step * i);
  axis->setRange(s.min, s.max);
  axis->setLabelsVisible(!s.labels.isEmpty());
  if (!s.labels.isEmpty()) axis->setTitleText(s.unit);
  return axis;
}

// The period and the vehicle a chart's title names.
QString periodText(const QDate& from, const QDate& to) {
  return from.toString(engine::kDateFormat) + QStringLiteral(" 至 ") +
         to.toString(engine::kDateFormat);
}

// Tests each kind rather than the total: a cost of 100 and a refund of 100 add up to zero but are
// still figures to show.
bool anyCost(const costs::VehicleTotals& v) {
  return std::any_of(v.costs.begin(), v.costs.end(), [](money::Cents c) { return c != 0; });
}

// The months of a chart along its bottom, labelled as monthLabels says for
// the chart's width, again whenever the width changes.
class MonthAxis : public QCategoryAxis {
 public:
  // Month i lies at position i, and half a unit is left free on both sides for the bars, so twelve
  // months span -0.5 to 11.5. The dates are copied, which keeps the axis independent of the form's
  // totals. The axis is the connection's context, so the connection ends with it.
  MonthAxis(QChart* chart, const std::vector<costs::MonthTotals>& months) : chart_(chart) {
    for (const costs::MonthTotals& m : months) months_.push_back(m.first);
    setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    setStartValue(-0.5);
    setRange(-0.5, end());
    setGridLineVisible(false);
    setLabelsFont(QApplication::font());
    QObject::connect(chart, &QChart::plotAreaChanged, this, [this] { relabel(); });
    relabel();
  }
  // The labels of the months (empty for one left unlabelled).
  const QStringList& shown() const { return shown_; }

 private:
  void relabel() {
    const QFontMetrics fm(labelsFont());
    // Until the chart is on screen: the width of the window's first size.
    const QGraphicsScene* scene = chart_->scene();
    // A chart that is not yet in a visible view has no useful plot area, so a fixed width stands
    // in until plotAreaChanged reports a real one.
    const bool onScreen = scene && !scene->views().isEmpty() && scene->views().first()->isVisible();
    const double width = onScreen ? chart_->plotArea().width() : 760;
    const int gap = fm.horizontalAdvance(QStringLiteral("0")) * 2;
    // How many labels fit side by side, each followed by a gap two digits wide. With a width of
    // 760, a label of 50 and a gap of 14 that is 760 / 64, cut down to 11.
    const int fitLong = int(width / (fm.horizontalAdvance(QStringLiteral("2025-12")) + gap));
    const int fitShort = int(width / (fm.horizontalAdvance(QStringLiteral("25-12")) + gap));
    const QStringList labels = costs::monthLabels(months_, fitLong, fitShort);
    // Unchanged labels end the call here. New labels can shift the plot area, which signals again,
    // and this return stops that from going round in circles.
    if (labels == shown_) return;
    shown_ = labels;
    // The old categories have to go first, since append ignores a label the axis already has and
    // takes end values only in rising order.
    for (const QString& c : categoriesLabels()) remove(c);
    // The position is the month's index even where months between are left blank, so a label
    // always stands under its own month.
    for (int i = 0; i < labels.size(); ++i)
      if (!labels[i].isEmpty()) append(labels[i], i);
    setRange(-0.5, end());
  }
  // With no months the end is still 0.5, which keeps the range from being empty or reversed.
  double end() const { return std::max(0.5, double(months_.size()) - 0.5); }

  QChart* chart_;
  std::vector<QDate> months_;
  QStringList shown_;
};

void showTip(const QString& text) {
  QToolTip::showText(QCursor::pos(), text);
}

}  // namespace

TfytbForm::TfytbForm(AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
  QVBoxLayout* layout = setUpListWindow(this, QStringLiteral("费用图表"), QSize(900, 620));
  // The connections below address these buttons by their place in the list: 0 saves the picture, 1
  // prints, 2 exports and 3 closes. Reordering the captions means changing those indexes too.
  layout->addWidget(registerToolBar(this,
                                    {QStringLiteral("保存图片"), QStringLiteral("打印"),
                                     QStringLiteral("导出"), QStringLiteral("退出")},
                                    &buttons_,
                                    {toolButtonPicture(QStringLiteral("save-picture"))}));

  auto* row = new QWidget(this);
  row->setFixedHeight(40);
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(12, 4, 12, 4);
  auto* l1 = new QLabel(QStringLiteral("查询日期："), row);
  start_ = new DateBox(false, row);
  start_->setObjectName(QStringLiteral("开始日期"));
  auto* l2 = new QLabel(QStringLiteral("至"), row);
  end_ = new DateBox(false, row);
  end_->setObjectName(QStringLiteral("结束日期"));
  l1->setBuddy(start_);
  l2->setBuddy(end_);
  plates_ = new QComboBox(row);
  plates_->setObjectName(QStringLiteral("车牌号码"));
  plates_->setMinimumWidth(120);
  searchAsTyped(plates_);
  compute_ = new QPushButton(QStringLiteral("统计"), row);
  compute_->setObjectName(QStringLiteral("统计"));
  // Otherwise Enter in a date box could press this button, as dialogs do with auto-default
  // buttons.
  compute_->setAutoDefault(false);
  for (QWidget* w : {static_cast<QWidget*>(l1), static_cast<QWidget*>(start_),
                     static_cast<QWidget*>(l2), static_cast<QWidget*>(end_),
                     static_cast<QWidget*>(plates_), static_cast<QWidget*>(compute_)})
    h->addWidget(w);
  h->addStretch(1);
  layout->addWidget(row);

  tabs_ = new QTabWidget(this);
  const QStringList views = {QStringLiteral("费用构成"), QStringLiteral("月度费用"),
                             QStringLiteral("百公里油耗")};
  // shownView casts the tab index to View, so tabs must be added in the order of that enumeration,
  // with the charts before the table. The charts made here are placeholders which showFigures
  // replaces.
  for (int i = 0; i < 3; ++i) {
    views_[i] = new QChartView(newChart(), tabs_);
    views_[i]->setObjectName(views[i]);
    views_[i]->setRenderHint(QPainter::Antialiasing);
    tabs_->addTab(views_[i], views[i]);
  }
  table_ = new QTableWidget(0, 4, tabs_);
  table_->setObjectName(QStringLiteral("每公里费用"));
  table_->setHorizontalHeaderLabels({QStringLiteral("车牌号码"), QStringLiteral("费用合计"),
                                     QStringLiteral("行驶里程"), QStringLiteral("每公里费用")});
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->verticalHeader()->hide();
  for (int c = 0; c < 4; ++c) table_->setColumnWidth(c, c == 0 ? 110 : 120);
  // Set before sorting is switched on, because switching it on sorts at once by the column the
  // indicator names.
  table_->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
  table_->setSortingEnabled(true);
  tabs_->addTab(table_, QStringLiteral("每公里费用"));
  layout->addWidget(tabs_, 1);

  connect(compute_, &QPushButton::clicked, this, [this] { guarded(this, [this] { compute(); }); });
  connect(plates_, &QComboBox::currentIndexChanged, this, [this] { showFigures(); });
  // The per-kilometre tab holds a table and no chart, so there is no picture to save from it.
  connect(tabs_, &QTabWidget::currentChanged, this,
          [this](int index) { buttons_[0]->setEnabled(index != PerKm); });
  connect(buttons_[0], &QToolButton::clicked, this,
          [this] { guarded(this, [this] { savePicture(); }); });
  connect(buttons_[1], &QToolButton::clicked, this, [this] { guarded(this, [this] { print(); }); });
  connect(buttons_[2], &QToolButton::clicked, this,
          [this] { guarded(this, [this] { exportTable(); }); });
  connect(buttons_[3], &QToolButton::clicked, this, [this] { close(); });
}

// Defined here, where QPrinter is a complete type, as destroying the printers needs.
TfytbForm::~TfytbForm() = default;

// Returns null when no button has the caption.
QToolButton* TfytbForm::button(const QString& caption) const {
  for (QToolButton* b : buttons_)
    if (b->text() == caption) return b;
  return nullptr;
}

// The chart is replaced at every redraw, so the pointer must not be kept past the next
// showFigures. The table tab gives null.
QChart* TfytbForm::chart(View view) const {
  return view < PerKm ? views_[view]->chart() : nullptr;
}

QChartView* TfytbForm::chartView(View view) const {
  return view < PerKm ? views_[view] : nullptr;
}

TfytbForm::View TfytbForm::shownView() const {
  return View(tabs_->currentIndex());
}

// Entry 0 stands for all vehicles, and an index of -1 means nothing is chosen; both give an empty
// string. The cost views take that as all vehicles, the consumption chart as no vehicle chosen.
QString TfytbForm::chosenPlate() const {
  return plates_->currentIndex() <= 0 ? QString() : plates_->currentText();
}

void TfytbForm::openWindow() {
  const QDate today = platform::today();
  // Twelve calendar months including the current one: on 2025-03-15 the period starts at
  // 2024-04-01.
  start_->setValue(QDate(today.year(), today.month(), 1).addMonths(-11));
  end_->setValue(today);
  {
    // Clearing and refilling the box changes its index, and each change would redraw the views
    // from the totals of the last opening.
    const QSignalBlocker quiet(plates_);
    plates_->clear();
    plates_->addItem(kAll);
    plates_->addItems(plateNames(ctx_.dm));
    plates_->setCurrentIndex(0);
  }
  // Emptied before showFigures runs, so that the charts open with the prompt to choose a period.
  // The modal call comes last because it returns only when the window closes.
  months_.clear();
  from_ = to_ = QDate();
  tabs_->setCurrentIndex(Composition);
  showFigures();
  platform::execModal(this);
}

void TfytbForm::compute() {
  // A refused period leaves the earlier figures and their dates on show.
  if (!checkPeriod(this, start_, end_)) return;
  const QDate from = start_->value(), to = end_->value();
  BusyScope busy(progress_ ? progress_() : nullptr, QStringLiteral("统计数据"),
                 QStringLiteral("正在统计，请稍候......"));
  // The dates are stored only after the totals have arrived. If the query throws, totals, dates
  // and charts all remain those of the previous run.
  months_ = costs::costTotalsByMonth(ctx_.dm.mainADOC, from, to);
  from_ = from;
  to_ = to;
  showFigures();
}

// Whatever changes the totals has to call this afterwards, since the charts and their tool tips
// refer to months by index. The plate affects the three charts; the table always lists every
// vehicle of the period.
void TfytbForm::showFigures() {
  const QString plate = chosenPlate();
  showComposition(costs::combined(costs::periodTotals(months_), plate));
  showMonthly(plate);
  showConsumption(plate);
  showPerKm();
}

QString TfytbForm::who() const {
  const QString plate = chosenPlate();
  return plate.isEmpty() ? kAll : plate;
}

QString TfytbForm::heading(const QString& view) const {
  return view + QStringLiteral("（") + who() + QStringLiteral("，") + periodText(from_, to_) +
         QStringLiteral("）");
}

// Gives indexes into the cost kinds, largest amount first. The sort is stable, so equal amounts
// keep the order of the kinds: amounts 0, 500, 0, 900 give 3, 1, 0, 2. The chart and the export
// share this order.
std::vector<size_t> TfytbForm::compositionOrder(const costs::VehicleTotals& v) {
  std::vector<size_t> order(v.costs.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&v](size_t a, size_t b) { return v.costs[a] > v.costs[b]; });
  return order;
}

void TfytbForm::showComposition(const costs::VehicleTotals& v) {
  QChart* chart = newChart();
  chart->legend()->hide();
  const auto& kinds = costs::costKinds();
  const std::vector<size_t> order = compositionOrder(v);
  const money::Cents total = v.total();
  auto* set = new QBarSet(QStringLiteral("金额"));
  QStringList categories, tips;
  // Both limits start at zero, so the axis includes the zero line whether the amounts are all
  // costs or partly refunds.
  double low = 0, high = 0;
  // The category axis runs upwards: the largest kind last, so on top.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    const money::Cents c = v.costs[*it];
    QString label =
        kinds[*it].command + QStringLiteral("  ") + costs::groupedAmount(c) + QStringLiteral("元");
    // A share is given only for a positive total. A zero total would divide by zero, and a
    // negative one would turn the signs round. 30000 of 120000 cents gives 25.0%.
    if (total > 0)
      label +=
          QStringLiteral("  ") + QString::number(double(c) * 100.0 / double(total), 'f', 1) + u'%';
    categories << label;
    tips << kinds[*it].command + QStringLiteral("：") + costs::groupedAmount(c) +
                QStringLiteral(" 元");
    *set << yuan(c);
    low = std::min(low, yuan(c));
    high = std::max(high, yuan(c));
  }
  // The tips are captured by value because they are needed after this method returns. They were
  // filled in the same reversed order as the bars, so the bar index fits both.
  connect(set, &QBarSet::hovered, set, [tips](bool on, int index) {
    if (on && index >= 0 && index < tips.size()) showTip(tips[index]);
  });
  auto* series = new QHorizontalBarSeries;
  series->append(set);
  auto* y = new QBarCategoryAxis;
  y->append(categories);
  QCategoryAxis* x = valueAxis(costs::amountScale(low, high));
  chart->addAxis(y, Qt::AlignLeft);
  attach(chart, series, x, y);
  // No months means nothing has been computed yet, which is kept apart from a computed period
  // whose costs are all zero.
  chart->setTitle(months_.empty() ? QStringLiteral("请选择查询日期，按“统计”。")
                  : !anyCost(v)
                      ? kNoCosts
                      : QStringLiteral("费用构成（%1，%2，合计 %3 元）")
                            .arg(who(), periodText(from_, to_), costs::groupedAmount(total)));
  // setChart takes over the new chart but releases the old one to the caller. It is deleted only
  // after it has been replaced, so the view never points at a deleted chart.
  QChart* old = views_[Composition]->chart();
  views_[Composition]->setChart(chart);
  delete old;
}

void TfytbForm::showMonthly(const QString& plate) {
  QChart* chart = newChart();
  const auto& kinds = costs::costKinds();
  std::vector<QBarSet*> sets;
  // One bar set per kind in the order of the kinds, so set i takes its values from costs[i] in
  // each month.
  for (const costs::CostKind& k : kinds) sets.push_back(new QBarSet(k.command));
  bool any = false;
  double low = 0, high = 0;
  std::vector<costs::VehicleTotals> shown;
  for (const costs::MonthTotals& m : months_) {
    const costs::VehicleTotals v = costs::combined(m.vehicles, plate);
    // The axis has to reach the ends of the two piles, not the month's net sum. Amounts of 300,
    // -50 and 200 pile up to 500 and down to -50, although the total is 450.
    double up = 0, down = 0;
    for (size_t i = 0; i < sets.size(); ++i) {
      *sets[i] << yuan(v.costs[i]);
      (v.costs[i] < 0 ? down : up) += yuan(v.costs[i]);
    }
    any = any || anyCost(v);
    // Stacked bars pile the refunds below zero, the costs above it.
    low = std::min(low, down);
    high = std::max(high, up);
    shown.push_back(v);
  }
  auto* series = new QStackedBarSeries;
  for (size_t i = 0; i < sets.size(); ++i) {
    series->append(sets[i]);
    // Carries its own copy of the combined totals but reads the month's date from the form's list.
    // That index stays right because the chart is rebuilt whenever the list is replaced.
    connect(sets[i], &QBarSet::hovered, sets[i], [this, shown, i](bool on, int m) {
      if (!on || m < 0 || size_t(m) >= shown.size()) return;
      showTip(monthName(months_[size_t(m)].first) + QStringLiteral("  ") +
              costs::costKinds()[i].command + QStringLiteral("：") +
              costs::groupedAmount(shown[size_t(m)].costs[i]) + QStringLiteral(" 元\n本月合计：") +
              costs::groupedAmount(shown[size_t(m)].total()) + QStringLiteral(" 元"));
    });
  }
  auto* x = new MonthAxis(chart, months_);
  QCategoryAxis* y = valueAxis(costs::amountScale(low, high));
  attach(chart, series, x, y);
  chart->setTitle(months_.empty() ? QStringLiteral("请选择查询日期，按“统计”。")
                  : !any          ? kNoCosts
                                  : heading(QStringLiteral("月度费用")));
  QChart* old = views_[Monthly]->chart();
  views_[Monthly]->setChart(chart);
  delete old;
}

void TfytbForm::showConsumption(const QString& plate) {
  QChart* chart = newChart();
  chart->legend()->hide();
  auto* x = new MonthAxis(chart, months_);
  const QColor colour(0x2f, 0x6f, 0xb5);
  // Months without a registered distance break the line.
  auto* points = new QScatterSeries;
  points->setName(QStringLiteral("百公里油耗"));
  points->setColor(colour);
  points->setMarkerSize(8);
  std::vector<QLineSeries*> lines;
  std::vector<QScatterSeries*> labels;
  // Null means that the next month with a value begins a new line. With values in months 0, 1, 3
  // and 4 there are two lines, 0 to 1 and 3 to 4. A month standing alone is visible through its
  // point marker.
  QLineSeries* line = nullptr;
  QHash<int, QString> tips;
  double low = 0, high = 0;
  // Each value as the cost totals show it, two decimals, above its point
  // while every month has room for a label; in a tool tip always.
  const bool labelled = !x->shown().contains(QString());
  if (!plate.isEmpty())
    for (size_t m = 0; m < months_.size(); ++m) {
      const costs::VehicleTotals v = costs::combined(months_[m].vehicles, plate);
      const std::optional<double> l = costs::litresPer100km(v);
      if (!l) {
        line = nullptr;
        continue;
      }
      if (!line) {
        line = new QLineSeries;
        line->setColor(colour);
        lines.push_back(line);
      }
      line->append(double(m), *l);
      points->append(double(m), *l);
      tips.insert(int(m), monthName(months_[m].first) + QStringLiteral("：") + v.consumption() +
                              QStringLiteral(" 升/百公里"));
      if (labelled) {
        // A label format applies to a whole series, so each label gets a series of one point. The
        // format is simply the finished text of the value, and the marker is transparent so that
        // only the text is seen.
        auto* label = new QScatterSeries;
        label->setMarkerSize(1);
        label->setColor(Qt::transparent);
        label->setBorderColor(Qt::transparent);
        label->append(double(m), *l);
        label->setPointLabelsFormat(v.consumption());
        label->setPointLabelsVisible(true);
        label->setPointLabelsFont(QApplication::font());
        label->setPointLabelsColor(QColor(0x20, 0x20, 0x20));
        // Without this a label reaching over the edge of the plot area would be cut off.
        label->setPointLabelsClipping(false);
        labels.push_back(label);
      }
      low = std::min(low, *l);
      high = std::max(high, *l);
    }
  // A point's x value is its month's index, so rounding it gives the key of the tip.
  connect(points, &QScatterSeries::hovered, points, [tips](const QPointF& p, bool on) {
    if (on) showTip(tips.value(qRound(p.x())));
  });
  // A tenth is added above the highest value to leave room for the label over its point: 12.5 is
  // scaled as 13.75.
  const costs::ValueScale scale =
      costs::quantityScale(low, high > 0 ? high * 1.1 : high, QStringLiteral("升/百公里"));
  QCategoryAxis* y = valueAxis(scale);
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  for (QLineSeries* l : lines) attach(chart, l, x, y);
  attach(chart, points, x, y);
  for (QScatterSeries* l : labels) attach(chart, l, x, y);
  chart->setTitle(months_.empty()   ? QStringLiteral("请选择查询日期，按“统计”。")
                  : plate.isEmpty() ? QStringLiteral("请选择一辆车。")
                  : points->count() == 0 ? QStringLiteral("所选期间没有里程登记。")
                                         : heading(QStringLiteral("百公里油耗")));
  QChart* old = views_[Consumption]->chart();
  views_[Consumption]->setChart(chart);
  delete old;
}

void TfytbForm::showPerKm() {
  // With sorting on, a row could move as soon as its sort column is filled, and the next cells
  // would land in another vehicle's row. Switching it on again at the end sorts by the column and
  // direction the user last chose.
  table_->setSortingEnabled(false);
  const std::vector<costs::VehicleTotals> period = costs::periodTotals(months_);
  table_->setRowCount(int(period.size()));
  for (int r = 0; r < int(period.size()); ++r) {
    const costs::VehicleTotals& v = period[size_t(r)];
    table_->setItem(r, 0, new PlateItem(v.plate));
    // Shows yuan but sorts by the cents.
    table_->setItem(r, 1, new NumberItem(money::format(v.total()), double(v.total())));
    table_->setItem(r, 2, new NumberItem(QString::number(v.mileage), double(v.mileage)));
    const QString perKm = costs::costPerKm(v);
    // Vehicles without a distance sort after all others.
    table_->setItem(r, 3, new NumberItem(perKm, v.mileage == 0 ? 1e300 : perKm.toDouble()));
  }
  table_->setSortingEnabled(true);
}

// Records the chart as drawing commands rather than pixels, so it stays sharp at printer
// resolution. It takes the chart as laid out in the view, at the viewport's size.
std::shared_ptr<const QPicture> TfytbForm::chartPicture() const {
  // The table tab has no chart, so the composition chart is used in its place; chartReport makes
  // the same choice for its title.
  const View view = shownView() < PerKm ? shownView() : Composition;
  QChartView* v = views_[view];
  auto picture = std::make_shared<QPicture>();
  const QRect area(QPoint(0, 0), v->viewport()->size());
  const QRectF source = v->mapToScene(area).boundingRect();
  // The title in outlines: a PDF's text layer loses the Chinese face's own
  // digits, and the printed page names the period and the vehicle in text
  // above the chart anyway.
  QGraphicsTextItem* title = nullptr;
  // The chart offers no direct access to its title item, so it is found among the children by its
  // text.
  for (QGraphicsItem* item : v->chart()->childItems()) {
    auto* text = dynamic_cast<QGraphicsTextItem*>(item);
    if (text && text->isVisible() && text->toPlainText() == v->chart()->title()) title = text;
  }
  {
    // The painter has its own block because the picture is complete only once the painter has
    // ended.
    QPainter p(picture.get());
    p.setRenderHint(QPainter::Antialiasing);
    // Hidden only while the scene is drawn, so that the title does not appear twice, and shown
    // again straight after.
    if (title) title->setVisible(false);
    v->scene()->render(&p, QRectF(area), source);
    if (title) {
      title->setVisible(true);
      const QFont font = v->chart()->titleFont();
      const QFontMetricsF fm(font);
      const double margin = title->document()->documentMargin();
      // addText places text by its baseline, which lies below the item's top by the document
      // margin plus the font's ascent. Subtracting the source corner turns scene coordinates into
      // those of the picture, which begin at 0, 0.
      const QPointF at =
          title->mapToScene(QPointF(margin, margin + fm.ascent())) - source.topLeft();
      QPainterPath path;
      path.addText(at, font, title->toPlainText());
      p.fillPath(path, v->chart()->titleBrush());
    }
  }
  // Sets the frame to the whole viewport, whatever part of it the drawing commands cover.
  picture->setBoundingRect(area);
  return picture;
}

reports::RenderedReport TfytbForm::chartReport(const QSizeF& paperMm,
                                               const reports::Margins& margins) const {
  reports::ReportLayout l;
  l.name = QStringLiteral("费用图表");
  l.paperMm = paperMm;
  l.margins = margins;
  const View view = shownView() < PerKm ? shownView() : Composition;
  l.title.text = ctx_.session.organisationName() + tabs_->tabText(view);
  l.title.heightMm = 16;
  l.title.leftLine = QStringLiteral("统计时间：") + from_.toString(engine::kDateFormat) +
                     QStringLiteral(" 至 ") + to_.toString(engine::kDateFormat);
  l.title.rightLine = QStringLiteral("车辆：") + plates_->currentText();
  // The chart gets what the margins, the title and a 3 mm gap leave. On 297 by 210 mm with margins
  // of 10 mm all round and a 16 mm title that is 277 by 171 mm, starting 19 mm down.
  const double width = paperMm.width() - margins.left - margins.right;
  const double height = paperMm.height() - margins.top - margins.bottom - l.title.heightMm - 3;
  l.pictureItems.push_back({QRectF(0, l.title.heightMm + 3, width, height), chartPicture()});
  return reports::render(l);
}

reports::ReportLayout TfytbForm::perKmLayout() const {
  // The column widths repeat those the table is given in the constructor.
  reports::ReportLayout l =
      listLayout(ctx_.session.organisationName() + QStringLiteral("每公里费用"), reports::Margins(),
                 {{"车牌号码", 110}, {"费用合计", 120}, {"行驶里程", 120}, {"每公里费用", 120}});
  l.title.leftLine = QStringLiteral("统计时间：") + periodText(from_, to_);
  l.title.rightLine = QStringLiteral("打印时间：") +
                      platform::now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
  return l;
}

reports::PlainRows TfytbForm::perKmRows() const {
  using engine::ColumnType;
  // All columns are text, so the page repeats the table's cells exactly, including the dash of a
  // vehicle without a distance.
  reports::PlainRows rows({QStringLiteral("车牌号码"), QStringLiteral("费用合计"),
                           QStringLiteral("行驶里程"), QStringLiteral("每公里费用")},
                          {ColumnType::Text, ColumnType::Text, ColumnType::Text, ColumnType::Text});
  // The rows as the table shows them, in its order.
  for (int r = 0; r < table_->rowCount(); ++r)
    rows.addRow({table_->item(r, 0)->text(), table_->item(r, 1)->text(), table_->item(r, 2)->text(),
                 table_->item(r, 3)->text()});
  return rows;
}

void TfytbForm::print() {
  if (shownView() == PerKm) {
    // The list and the charts each have a printer of their own, made at first use and kept for the
    // life of the window. The landscape setting of the chart printer therefore does not touch the
    // list.
    if (!listPrinter_) listPrinter_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    const reports::PlainRows rows = perKmRows();
    showPreview(perKmLayout(), rows, this, listPrinter_.get());
    return;
  }
  if (!printer_) {
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer_->setPageOrientation(QPageLayout::Landscape);
  }
  reports::Margins margins;
  // The first page is laid out for 297 by 210 mm. The callback builds the report anew for another
  // paper size or other margins, as the chart's frame is calculated from both.
  showPreview(
      chartReport(QSizeF(297, 210), margins), this, printer_.get(),
      [this](const QSizeF& paper, const reports::Margins& m) { return chartReport(paper, m); });
}

void TfytbForm::savePicture() {
  // The button is disabled on this tab, but a direct call would otherwise index past the three
  // chart views.
  if (shownView() == PerKm) return;
  QChartView* v = views_[shownView()];
  QString name = platform::services().files->saveFile(
      this, QStringLiteral("保存图片"),
      QDir::home().filePath(tabs_->tabText(shownView()) + QStringLiteral(".png")),
      QStringLiteral("PNG 图片 (*.png)"), nullptr);
  if (name.isEmpty()) return;
  // The suffix is added, not exchanged: "a.jpg" becomes "a.jpg.png", while "a.PNG" stays as it is.
  if (QFileInfo(name).suffix().toLower() != QStringLiteral("png")) name += QStringLiteral(".png");
  const QImage image = v->grab().toImage();
  platform::UserFile file(name);
  QString why;
  // Each step runs only if the one before succeeded, and the first failure leaves its reason for
  // the single message at the end.
  bool ok = file.open(&why);
  if (ok && !image.save(&file.file(), "PNG")) {
    ok = false;
    why = file.file().errorString();
  }
  if (ok) ok = file.finish(&why);
  if (!ok)
    platform::errorBox(
        this, QStringLiteral("文件“%1”无法写入：%2").arg(QDir::toNativeSeparators(name), why));
}

// Builds the export from the same totals and the same plate as the charts, with amounts as numbers
// instead of grouped text.
ExportTable TfytbForm::shownTable() const {
  ExportTable t;
  const View view = shownView();
  t.name = tabs_->tabText(view);
  const QString plate = chosenPlate();
  const auto& kinds = costs::costKinds();
  switch (view) {
    case Composition: {
      const costs::VehicleTotals v = costs::combined(costs::periodTotals(months_), plate);
      const money::Cents total = v.total();
      t.titles = {QStringLiteral("费用类别"), QStringLiteral("金额"), QStringLiteral("占比")};
      t.widths = {100, 110, 70};
      // Largest first, as the chart reads from top to bottom. The share stays empty when the total
      // is not positive, matching the bar labels.
      for (size_t i : compositionOrder(v)) {
        const money::Cents c = v.costs[i];
        t.rows.push_back(
            {kinds[i].command, money::toDouble(c),
             total > 0 ? QVariant(QString::number(double(c) * 100.0 / double(total), 'f', 1) + u'%')
                       : QVariant()});
      }
      t.rows.push_back({QStringLiteral("合计"), money::toDouble(total), QVariant()});
      break;
    }
    case Monthly: {
      t.titles << QStringLiteral("月份");
      t.widths << 80;
      for (const costs::CostKind& k : kinds) {
        t.titles << k.command;
        t.widths << 80;
      }
      t.titles << QStringLiteral("合计");
      t.widths << 90;
      for (const costs::MonthTotals& m : months_) {
        const costs::VehicleTotals v = costs::combined(m.vehicles, plate);
        // A row holds the month, one amount per kind and the sum, in step with the titles and
        // widths pushed above.
        QVector<QVariant> row{monthName(m.first)};
        for (money::Cents c : v.costs) row << money::toDouble(c);
        row << money::toDouble(v.total());
        t.rows.push_back(row);
      }
      break;
    }
    case Consumption: {
      t.titles = {QStringLiteral("月份"), QStringLiteral("用油量"), QStringLiteral("行驶里程"),
                  QStringLiteral("百公里油耗")};
      t.widths = {80, 90, 90, 90};
      // Without a vehicle only the headings remain; exportTable stops that case with a message
      // beforehand.
      if (plate.isEmpty()) break;
      for (const costs::MonthTotals& m : months_) {
        const costs::VehicleTotals v = costs::combined(m.vehicles, plate);
        // 45500000 microlitres are exported as 45.5 litres. The consumption is read back from its
        // displayed text, so the file has the same rounded figure as the chart, and a month
        // without distance gets a dash.
        t.rows.push_back({monthName(m.first), double(v.fuelMicrolitres) / 1e6, v.mileage,
                          v.mileage == 0 ? QVariant(QStringLiteral("—"))
                                         : QVariant(v.consumption().toDouble())});
      }
      break;
    }
    case PerKm:
      for (int c = 0; c < table_->columnCount(); ++c) {
        t.titles << table_->horizontalHeaderItem(c)->text();
        t.widths << table_->columnWidth(c);
      }
      // Read back from the cells, so the rows keep the order the user sorted them in. Figures
      // become numbers again, except the dash, which stays text.
      for (int r = 0; r < table_->rowCount(); ++r) {
        const QString perKm = table_->item(r, 3)->text();
        t.rows.push_back(
            {table_->item(r, 0)->text(), table_->item(r, 1)->text().toDouble(),
             table_->item(r, 2)->text().toLongLong(),
             perKm == QStringLiteral("—") ? QVariant(perKm) : QVariant(perKm.toDouble())});
      }
      break;
  }
  return t;
}

void TfytbForm::exportTable() {
  if (shownView() == Consumption && chosenPlate().isEmpty()) {
    platform::warningBox(this, QStringLiteral("请选择一辆车。"));
    return;
  }
  exportRows(this, shownTable());
}
