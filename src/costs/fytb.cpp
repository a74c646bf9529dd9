#include "costs/fytb.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QLegend>
#include <QLineSeries>
#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QPushButton>
#include <QScatterSeries>
#include <QSignalBlocker>
#include <QStackedBarSeries>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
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
#include "kit/registericons.h"
#include "kit/tovikDM.h"
#include "kit/ysgc.h"
#include "platform/services.h"
#include "platform/userfile.h"
#include "platform/windowframe.h"
#include "reports/mypreview.h"
#include "reports/render/renderer.h"

namespace {

const QString kAll = QStringLiteral("所有车辆");
const QString kNoCosts = QStringLiteral("所选期间没有费用记录。");

// A table cell that sorts by a number of its own rather than its text.
class NumberItem : public QTableWidgetItem {
 public:
  NumberItem(const QString& text, double key) : QTableWidgetItem(text) {
    setData(Qt::UserRole, key);
    setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }
  bool operator<(const QTableWidgetItem& other) const override {
    return data(Qt::UserRole).toDouble() < other.data(Qt::UserRole).toDouble();
  }
};

double yuan(money::Cents c) {
  return double(c) / 100.0;
}

QString monthName(const QDate& d) {
  return d.toString(QStringLiteral("yyyy-MM"));
}

// A chart in the program's font, without animations, the legend below.
QChart* newChart() {
  auto* chart = new QChart;
  const QFont font = QApplication::font();
  chart->setFont(font);
  QFont title = font;
  title.setPixelSize(15);
  title.setBold(true);
  chart->setTitleFont(title);
  chart->legend()->setFont(font);
  chart->legend()->setAlignment(Qt::AlignBottom);
  chart->setAnimationOptions(QChart::NoAnimation);
  return chart;
}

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

}  // namespace

TfytbForm::TfytbForm(AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
  QVBoxLayout* layout = setUpListWindow(this, QStringLiteral("费用图表"), QSize(900, 620));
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
  compute_ = new QPushButton(QStringLiteral("统计"), row);
  compute_->setObjectName(QStringLiteral("统计"));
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
  table_->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
  table_->setSortingEnabled(true);
  tabs_->addTab(table_, QStringLiteral("每公里费用"));
  layout->addWidget(tabs_, 1);

  connect(compute_, &QPushButton::clicked, this, [this] { guarded(this, [this] { compute(); }); });
  connect(plates_, &QComboBox::currentIndexChanged, this, [this] { showFigures(); });
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
    buttons_[0]->setEnabled(index != PerKm);
    buttons_[1]->setEnabled(index != PerKm);
  });
  connect(buttons_[0], &QToolButton::clicked, this,
          [this] { guarded(this, [this] { savePicture(); }); });
  connect(buttons_[1], &QToolButton::clicked, this, [this] { guarded(this, [this] { print(); }); });
  connect(buttons_[2], &QToolButton::clicked, this,
          [this] { guarded(this, [this] { exportTable(); }); });
  connect(buttons_[3], &QToolButton::clicked, this, [this] { close(); });
}

TfytbForm::~TfytbForm() = default;

QToolButton* TfytbForm::button(const QString& caption) const {
  for (QToolButton* b : buttons_)
    if (b->text() == caption) return b;
  return nullptr;
}

QChart* TfytbForm::chart(View view) const {
  return view < PerKm ? views_[view]->chart() : nullptr;
}

QChartView* TfytbForm::chartView(View view) const {
  return view < PerKm ? views_[view] : nullptr;
}

TfytbForm::View TfytbForm::shownView() const {
  return View(tabs_->currentIndex());
}

QString TfytbForm::chosenPlate() const {
  return plates_->currentIndex() <= 0 ? QString() : plates_->currentText();
}

void TfytbForm::openWindow() {
  const QDate today = platform::today();
  start_->setValue(QDate(today.year(), today.month(), 1).addMonths(-11));
  end_->setValue(today);
  {
    const QSignalBlocker quiet(plates_);
    plates_->clear();
    plates_->addItem(kAll);
    plates_->addItems(plateNames(ctx_.dm));
    plates_->setCurrentIndex(0);
  }
  months_.clear();
  from_ = to_ = QDate();
  tabs_->setCurrentIndex(Composition);
  showFigures();
  platform::execModal(this);
}

void TfytbForm::compute() {
  if (!checkPeriod(this, start_, end_)) return;
  const QDate from = start_->value(), to = end_->value();
  BusyScope busy(progress_ ? progress_() : nullptr, QStringLiteral("统计数据"),
                 QStringLiteral("正在统计，请稍候......"));
  months_ = costs::costTotalsByMonth(ctx_.dm.mainADOC, from, to);
  from_ = from;
  to_ = to;
  showFigures();
}

void TfytbForm::showFigures() {
  const QString plate = chosenPlate();
  showComposition(costs::combined(costs::periodTotals(months_), plate));
  showMonthly(plate);
  showConsumption(plate);
  showPerKm();
}

void TfytbForm::showComposition(const costs::VehicleTotals& v) {
  QChart* chart = newChart();
  chart->legend()->hide();
  const auto& kinds = costs::costKinds();
  std::vector<size_t> order(kinds.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&v](size_t a, size_t b) { return v.costs[a] > v.costs[b]; });
  const money::Cents total = v.total();
  auto* set = new QBarSet(QStringLiteral("金额"));
  QStringList categories;
  // The category axis runs upwards: the largest kind last, so on top.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    const money::Cents c = v.costs[*it];
    QString label =
        kinds[*it].command + QStringLiteral("  ") + money::format(c) + QStringLiteral("元");
    if (total > 0)
      label +=
          QStringLiteral("  ") + QString::number(double(c) * 100.0 / double(total), 'f', 1) + u'%';
    categories << label;
    *set << yuan(c);
  }
  auto* series = new QHorizontalBarSeries;
  series->append(set);
  auto* y = new QBarCategoryAxis;
  y->append(categories);
  auto* x = new QValueAxis;
  x->setLabelFormat(QStringLiteral("%.0f"));
  x->setTitleText(QStringLiteral("元"));
  chart->addAxis(y, Qt::AlignLeft);
  attach(chart, series, x, y);
  x->setRange(0, std::max(1.0, yuan(v.costs[order.front()])));
  x->applyNiceNumbers();
  chart->setTitle(months_.empty() ? QStringLiteral("请选择查询日期，按“统计”。")
                  : total == 0
                      ? kNoCosts
                      : QStringLiteral("费用构成（合计 %1 元）").arg(money::format(total)));
  QChart* old = views_[Composition]->chart();
  views_[Composition]->setChart(chart);
  delete old;
}

void TfytbForm::showMonthly(const QString& plate) {
  QChart* chart = newChart();
  const auto& kinds = costs::costKinds();
  std::vector<QBarSet*> sets;
  for (const costs::CostKind& k : kinds) sets.push_back(new QBarSet(k.command));
  QStringList categories;
  money::Cents all = 0;
  double top = 0;
  for (const costs::MonthTotals& m : months_) {
    const costs::VehicleTotals v = costs::combined(m.vehicles, plate);
    categories << monthName(m.first);
    for (size_t i = 0; i < sets.size(); ++i) *sets[i] << yuan(v.costs[i]);
    all += v.total();
    top = std::max(top, yuan(v.total()));
  }
  auto* series = new QStackedBarSeries;
  for (QBarSet* s : sets) series->append(s);
  auto* x = new QBarCategoryAxis;
  x->append(categories);
  auto* y = new QValueAxis;
  y->setLabelFormat(QStringLiteral("%.0f"));
  y->setTitleText(QStringLiteral("元"));
  x->setTruncateLabels(false);
  attach(chart, series, x, y);
  y->setRange(0, std::max(1.0, top));
  y->applyNiceNumbers();
  const QString who = plate.isEmpty() ? kAll : plate;
  chart->setTitle(months_.empty() ? QStringLiteral("请选择查询日期，按“统计”。")
                  : all == 0      ? kNoCosts
                                  : QStringLiteral("月度费用（%1）").arg(who));
  QChart* old = views_[Monthly]->chart();
  views_[Monthly]->setChart(chart);
  delete old;
}

void TfytbForm::showConsumption(const QString& plate) {
  QChart* chart = newChart();
  chart->legend()->hide();
  QStringList categories;
  for (const costs::MonthTotals& m : months_) categories << monthName(m.first);
  auto* x = new QBarCategoryAxis;
  x->append(categories);
  x->setTruncateLabels(false);
  auto* y = new QValueAxis;
  y->setLabelFormat(QStringLiteral("%.1f"));
  y->setTitleText(QStringLiteral("升/百公里"));
  const QColor colour(0x2f, 0x6f, 0xb5);
  // Months without a registered distance break the line.
  auto* points = new QScatterSeries;
  points->setName(QStringLiteral("百公里油耗"));
  points->setColor(colour);
  points->setMarkerSize(8);
  points->setPointLabelsVisible(true);
  points->setPointLabelsFormat(QStringLiteral("@yPoint"));
  points->setPointLabelsFont(QApplication::font());
  std::vector<QLineSeries*> lines;
  QLineSeries* line = nullptr;
  double top = 0;
  if (!plate.isEmpty())
    for (size_t m = 0; m < months_.size(); ++m) {
      const std::optional<double> l =
          costs::litresPer100km(costs::combined(months_[m].vehicles, plate));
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
      top = std::max(top, *l);
    }
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  for (QLineSeries* l : lines) attach(chart, l, x, y);
  attach(chart, points, x, y);
  y->setRange(0, top > 0 ? top * 1.15 : 1);
  y->applyNiceNumbers();
  chart->setTitle(months_.empty()   ? QStringLiteral("请选择查询日期，按“统计”。")
                  : plate.isEmpty() ? QStringLiteral("请选择一辆车。")
                  : points->count() == 0 ? QStringLiteral("所选期间没有里程登记。")
                                         : QStringLiteral("百公里油耗（%1）").arg(plate));
  QChart* old = views_[Consumption]->chart();
  views_[Consumption]->setChart(chart);
  delete old;
}

void TfytbForm::showPerKm() {
  table_->setSortingEnabled(false);
  const std::vector<costs::VehicleTotals> period = costs::periodTotals(months_);
  table_->setRowCount(int(period.size()));
  for (int r = 0; r < int(period.size()); ++r) {
    const costs::VehicleTotals& v = period[size_t(r)];
    table_->setItem(r, 0, new QTableWidgetItem(v.plate));
    table_->setItem(r, 1, new NumberItem(money::format(v.total()), double(v.total())));
    table_->setItem(r, 2, new NumberItem(QString::number(v.mileage), double(v.mileage)));
    const QString perKm = costs::costPerKm(v);
    // Vehicles without a distance sort after all others.
    table_->setItem(r, 3, new NumberItem(perKm, v.mileage == 0 ? 1e300 : perKm.toDouble()));
  }
  table_->setSortingEnabled(true);
}

std::shared_ptr<const QPicture> TfytbForm::chartPicture() const {
  const View view = shownView() < PerKm ? shownView() : Composition;
  QChartView* v = views_[view];
  auto picture = std::make_shared<QPicture>();
  const QRect area(QPoint(0, 0), v->viewport()->size());
  {
    QPainter p(picture.get());
    p.setRenderHint(QPainter::Antialiasing);
    v->scene()->render(&p, QRectF(area), v->mapToScene(area).boundingRect());
  }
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
  const double width = paperMm.width() - margins.left - margins.right;
  const double height = paperMm.height() - margins.top - margins.bottom - l.title.heightMm - 3;
  l.pictureItems.push_back({QRectF(0, l.title.heightMm + 3, width, height), chartPicture()});
  return reports::render(l);
}

void TfytbForm::print() {
  if (shownView() == PerKm) return;
  if (!printer_) {
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer_->setPageOrientation(QPageLayout::Landscape);
  }
  reports::Margins margins;
  showPreview(
      chartReport(QSizeF(297, 210), margins), this, printer_.get(),
      [this](const QSizeF& paper, const reports::Margins& m) { return chartReport(paper, m); });
}

void TfytbForm::savePicture() {
  if (shownView() == PerKm) return;
  QChartView* v = views_[shownView()];
  QString name = platform::services().files->saveFile(
      this, QStringLiteral("保存图片"),
      QDir::home().filePath(tabs_->tabText(shownView()) + QStringLiteral(".png")),
      QStringLiteral("PNG 图片 (*.png)"), nullptr);
  if (name.isEmpty()) return;
  if (QFileInfo(name).suffix().toLower() != QStringLiteral("png")) name += QStringLiteral(".png");
  const QImage image = v->grab().toImage();
  platform::UserFile file(name);
  QString why;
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

void TfytbForm::exportTable() {
  ExportTable t;
  t.name = QStringLiteral("每公里费用");
  for (int c = 0; c < table_->columnCount(); ++c) {
    t.titles << table_->horizontalHeaderItem(c)->text();
    t.widths << table_->columnWidth(c);
  }
  for (int r = 0; r < table_->rowCount(); ++r) {
    const QString perKm = table_->item(r, 3)->text();
    t.rows.push_back({table_->item(r, 0)->text(), table_->item(r, 1)->text().toDouble(),
                      table_->item(r, 2)->text().toLongLong(),
                      perKm == QStringLiteral("—") ? QVariant(perKm) : QVariant(perKm.toDouble())});
  }
  exportRows(this, t);
}
