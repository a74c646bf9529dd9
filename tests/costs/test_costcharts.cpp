// 费用图表: the month bars are the cost totals of each month, fuel per
// 100 km with gaps where no distance is registered, cost per km, the
// empty notes, and the chart printed and saved.
#include <gtest/gtest.h>

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QHorizontalBarSeries>
#include <QImage>
#include <QLineSeries>
#include <QPicture>
#include <QScatterSeries>
#include <QStackedBarSeries>
#include <QTabWidget>
#include <QTableWidget>
#include <QValueAxis>

#include "costs/costcharts.h"
#include "costs/costs_fixture.h"
#include "costs/costtotals.h"
#include "costs/fytb.h"
#include "kit/entryform.h"
#include "reports/mypreview.h"

namespace {

// Parses text as yyyy-MM-dd. Text in another form gives a null QDate without an error, so a
// mistyped date shows up only in the comparisons that use it.
QDate day(const char* text) {
  return QDate::fromString(QString::fromUtf8(text), Qt::ISODate);
}

// Shares the rows and the way into the chart window. A test writes its rows first, then passes
// counted() a period and a step. The step runs while the window is open, after the count, so the
// charts it reads belong to that period.
class CostChartsTest : public CostsTest {
 protected:
  // Rows on the first and last days of months, a time of day on a last
  // day, a plate in another case, a plate outside the archive; nothing in
  // August.
  void someCosts() {
    // One yuan on the last day of September: it must stay out of October and out of periods that
    // begin in October.
    cost("维修费用", "合计", "2026-09-30", "京A1", 1);
    cost("维修费用", "合计", "2026-10-01", "京A1", 10);
    // The time of day belongs to the last day of October. A comparison of the stored text with
    // "2026-10-31" alone would lose this row, and October's 30.05 for 京A1 would come out as 10.00.
    cost("维修费用", "合计", "2026-10-31 23:59:59", "京A1", 20.05);
    cost("维修费用", "合计", "2026-11-01", "沪B2", 5.55);
    // This plate is not in the vehicle archive. Its amount is large, so a difference between the
    // monthly and the whole-period count in how they treat it cannot go unnoticed.
    cost("维修费用", "合计", "2026-11-15", "津X9", 1000);
    cost("其它费用", "费用金额", "2026-11-30", "京a1", 0.10);
    cost("过路费用", "费用金额", "2026-12-01", "粤C3", 0.20);
    cost("过路费用", "费用金额", "2026-12-15", "粤C3", 3);
    // One day after the 15 December on which several periods end. If the end day were taken too
    // far, December's tolls would grow by 70.
    cost("过路费用", "费用金额", "2026-12-16", "粤C3", 70);
    // One cent and 3.333 litres: the smallest amount, and a quantity with three decimals, to show
    // that adding up months loses neither.
    fuel("2026-10-31", "京A1", 0.01, 3.333);
    fuel("2026-12-01", "沪B2", 200, 30);
    mileage("2026-10-31", "京A1", 400);
    mileage("2026-12-01", "沪B2", 123);
  }
  TfytbForm* window() {
    TfytbForm* w = app.windows().fytb;
    w->setProgressWindow([this] { return app.windows().ysgc; });
    return w;
  }
  // Opens the window, counts over the period and runs step in it.
  void counted(const QDate& from, const QDate& to, const std::function<void(TfytbForm*)>& step) {
    // The step is queued before openWindow(), because the window is modal and the queued function
    // runs while it is shown. Capturing by reference works since the locals outlive that call. An
    // ASSERT that fails inside step leaves only step, so close() still runs and openWindow() can
    // return.
    TfytbForm* w = window();
    app.doubles.modal.then([&](QDialog*) {
      w->startDate()->setValue(from);
      w->endDate()->setValue(to);
      w->computeButton()->click();
      step(w);
      w->close();
    });
    w->openWindow();
  }
  // findText() gives -1 for a plate that is not in the list, and setCurrentIndex(-1) then leaves
  // nothing chosen, so the plate must be spelled as the list shows it.
  static void choose(TfytbForm* w, const QString& plate) {
    w->plates()->setCurrentIndex(w->plates()->findText(plate));
  }
};

// Compares exactly, without a tolerance: the amounts are whole cents and the quantities whole
// microlitres, so adding them by month or at once must give identical numbers.
void expectSame(const costs::VehicleTotals& a, const costs::VehicleTotals& b) {
  EXPECT_EQ(a.plate, b.plate);
  for (size_t i = 0; i < a.costs.size(); ++i) EXPECT_EQ(a.costs[i], b.costs[i]) << "kind " << i;
  EXPECT_EQ(a.fuelMicrolitres, b.fuelMicrolitres);
  EXPECT_EQ(a.mileage, b.mileage);
}

// Holds the monthly count against costTotals() in two ways: each part against a separate count
// over the same days, and the sum of the parts against one count over the whole period.
TEST_F(CostChartsTest, EachMonthsFiguresAreTheCostTotalsOfItsDays) {
  someCosts();
  // The months column counts calendar months touched, not full ones. 2025-12-20 to 2026-01-10
  // gives 2: 20 to 31 December and 1 to 10 January.
  const struct {
    const char* name;
    const char* from;
    const char* to;
    int months;
  } cases[] = {{"four months and a half, August empty", "2026-08-01", "2026-12-15", 5},
               {"cut in the first month", "2026-10-15", "2026-11-30", 2},
               {"one day, the last of a month", "2026-10-31", "2026-10-31", 1},
               {"the first and last days of the end month", "2026-12-01", "2026-12-15", 1},
               {"the default twelve months", "2026-01-01", "2026-12-15", 12},
               {"across a year's end", "2025-12-20", "2026-01-10", 2}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    const QDate from = day(k.from), to = day(k.to);
    const auto months = costs::costTotalsByMonth(app.dm.mainADOC, from, to);
    // Must stop the test on a mismatch, since front() and back() below need at least one part.
    ASSERT_EQ(int(months.size()), k.months);
    // The first and last parts are cut to the chosen days: a period from 15 October begins with a
    // part from the 15th, not from the 1st.
    EXPECT_EQ(months.front().first, from);
    EXPECT_EQ(months.back().last, to);
    for (size_t m = 0; m < months.size(); ++m) {
      SCOPED_TRACE(months[m].first.toString(Qt::ISODate).toStdString());
      if (m > 0) {
        // Each part starts the day after the one before it ends, so no day is left out or counted
        // twice.
        EXPECT_EQ(months[m].first, months[m - 1].last.addDays(1));
      }
      if (m + 1 < months.size()) {
        // Only the final part may stop inside a month. The others must reach its last day, and
        // first and last must lie in the same month.
        EXPECT_EQ(months[m].last.day(), months[m].last.daysInMonth());
        EXPECT_EQ(months[m].last.month(), months[m].first.month());
      }
      // Vehicles are compared by position below, so both counts must list the same plates in the
      // same order, not just the same figures.
      const auto totals = costs::costTotals(app.dm.mainADOC, months[m].first, months[m].last);
      ASSERT_EQ(months[m].vehicles.size(), totals.size());
      for (size_t v = 0; v < totals.size(); ++v) expectSame(months[m].vehicles[v], totals[v]);
    }
    // Adding the parts up again must give the whole period for every vehicle, including the cents,
    // microlitres and kilometres.
    const auto period = costs::periodTotals(months);
    const auto whole = costs::costTotals(app.dm.mainADOC, from, to);
    ASSERT_EQ(period.size(), whole.size());
    for (size_t v = 0; v < whole.size(); ++v) expectSame(period[v], whole[v]);
  }
  // A month with no costs lists every vehicle with zeros.
  const auto months =
      costs::costTotalsByMonth(app.dm.mainADOC, day("2026-08-01"), day("2026-12-15"));
  // An empty plate combines all vehicles. August has no rows, yet its three archive vehicles are
  // still listed, so a month without costs keeps its place in the charts.
  EXPECT_EQ(costs::combined(months[0].vehicles, QString()).total(), 0);
  EXPECT_EQ(months[0].vehicles.size(), 3u);
  // Index 2 is October: 10.00 + 20.05 = 30.05, or 3005 cents. Neither the yuan of 30 September nor
  // the one cent of fuel belongs in this kind.
  EXPECT_EQ(costs::combined(months[2].vehicles, QStringLiteral("京A1")).costs[0], 3005);
  // Index 9 is the kind with code 10. The 0.10 was entered for 京a1 and is found under 京A1, so
  // plates are matched without regard to case.
  EXPECT_EQ(costs::combined(months[3].vehicles, QStringLiteral("京A1")).costs[9], 10);
}

// Reads the drawn bars back and compares them with a fresh count, so an error in either the
// monthly figures or the handing over to the chart shows up.
TEST_F(CostChartsTest, TheMonthBarsAddUpToTheTotalsOfEachMonthToTheCent) {
  someCosts();
  counted(day("2026-08-01"), day("2026-12-15"), [&](TfytbForm* w) {
    for (const QString& plate :
         {QStringLiteral("所有车辆"), QStringLiteral("京A1"), QStringLiteral("沪B2")}) {
      SCOPED_TRACE(plate.toStdString());
      choose(w, plate);
      // Fetched again after each choice of plate, as the chart depends on the chosen vehicle.
      QChart* chart = w->chart(TfytbForm::Monthly);
      ASSERT_EQ(chart->series().size(), 1);
      auto* series = qobject_cast<QStackedBarSeries*>(chart->series().first());
      ASSERT_NE(series, nullptr);
      // All ten kinds have a bar set, even those without costs in the period, which lets the loop
      // below use kind code minus one as index.
      ASSERT_EQ(series->count(), 10);
      auto* axis = qobject_cast<QCategoryAxis*>(chart->axes(Qt::Horizontal).first());
      ASSERT_NE(axis, nullptr);
      // August has no costs but still has its label. Without it the later bars would stand against
      // the wrong months.
      EXPECT_EQ(axis->categoriesLabels(),
                (QStringList{QStringLiteral("2026-08"), QStringLiteral("2026-09"),
                             QStringLiteral("2026-10"), QStringLiteral("2026-11"),
                             QStringLiteral("2026-12")}));
      const auto& months = w->months();
      for (int m = 0; m < 5; ++m) {
        const auto totals =
            costs::costTotals(app.dm.mainADOC, months[size_t(m)].first, months[size_t(m)].last);
        // The list entry for all vehicles is a caption, not a plate, so it has to be turned into
        // the empty plate that combined() takes for everything.
        const costs::VehicleTotals want =
            costs::combined(totals, plate == QStringLiteral("所有车辆") ? QString() : plate);
        money::Cents bars = 0;
        for (int k = 0; k < 10; ++k) {
          EXPECT_EQ(series->barSets()[k]->label(), costs::costKind(k + 1).command);
          // Bars hold yuan as doubles, and an amount such as 20.05 times 100 may land just beside
          // 2005. Rounding gets the exact cents back, so the comparison can be strict.
          const money::Cents c = qRound64(series->barSets()[k]->at(m) * 100);
          EXPECT_EQ(c, want.costs[size_t(k)]) << "month " << m << " kind " << k;
          bars += c;
        }
        // The stack as a whole must match too: for 京A1 in October 3005 cents of repairs and 1 of
        // fuel make 3006.
        EXPECT_EQ(bars, want.total());
      }
    }
  });
  EXPECT_TRUE(app.doubles.messages.shown.isEmpty())
      << app.doubles.messages.lastText().toStdString();
}

// Tolls come from two vehicles, 15 + 5 = 20, against repairs of 30. Of the 50 in all, that makes
// 40.0% and 60.0%.
TEST_F(CostChartsTest, TheCompositionListsTheKindsLargestFirstWithAmountsAndShares) {
  cost("维修费用", "合计", "2026-12-02", "京A1", 30);
  cost("过路费用", "费用金额", "2026-12-03", "京A1", 15);
  cost("过路费用", "费用金额", "2026-12-04", "沪B2", 5);
  counted(day("2026-12-01"), day("2026-12-15"), [&](TfytbForm* w) {
    QChart* chart = w->chart(TfytbForm::Composition);
    EXPECT_EQ(chart->title(),
              QStringLiteral("费用构成（所有车辆，2026-12-01 至 2026-12-15，合计 50.00 元）"));
    auto* axis = qobject_cast<QBarCategoryAxis*>(chart->axes(Qt::Vertical).first());
    const QStringList shown = axis->categories();
    ASSERT_EQ(shown.size(), 10);
    // The axis runs upwards: the largest on top.
    EXPECT_EQ(shown.last(), QStringLiteral("维修费用  30.00元  60.0%"));
    // Counting down from the top, 8 is the second largest. Both tolls are added up here because no
    // single vehicle is chosen.
    EXPECT_EQ(shown[8], QStringLiteral("过路费用  20.00元  40.0%"));
    // Kinds with equal amounts keep the order of their codes from the top: fuel, code 2, is the
    // first of the eight kinds at zero.
    EXPECT_EQ(shown[7], QStringLiteral("加油费用  0.00元  0.0%"));
    auto* series = qobject_cast<QHorizontalBarSeries*>(chart->series().first());
    // Values run parallel to the categories, so index 9 belongs to the top bar. If only the labels
    // were sorted, this would not be 30.
    EXPECT_DOUBLE_EQ(series->barSets().first()->at(9), 30.0);
    // Choosing a plate redraws without a new count: only the 5.00 of 沪B2 is left in the title's
    // total.
    choose(w, QStringLiteral("沪B2"));
    EXPECT_EQ(w->chart(TfytbForm::Composition)->title(),
              QStringLiteral("费用构成（沪B2，2026-12-01 至 2026-12-15，合计 5.00 元）"));
  });
}

TEST_F(CostChartsTest, FuelPer100KmIsAGapInAMonthWithoutDistance) {
  // Fills only the distance and the fuel, the two figures that consumption is worked out from.
  const auto with = [](qint64 km, qint64 microlitres) {
    return costs::VehicleTotals{QStringLiteral("京A1"), {}, microlitres, km};
  };
  // No distance gives no value at all, with or without fuel: a 0 would claim a consumption that
  // nobody measured.
  EXPECT_EQ(costs::litresPer100km(with(0, 30000000)), std::nullopt);
  EXPECT_EQ(costs::litresPer100km(with(0, 0)), std::nullopt);
  // 30,000,000 microlitres are 30 litres; over 400 km that is 30 / 400 × 100 = 7.5. The next case,
  // 25 litres over 300 km, is 8.333… and is rounded to 8.33.
  EXPECT_EQ(costs::litresPer100km(with(400, 30000000)), 7.5);
  EXPECT_EQ(costs::litresPer100km(with(300, 25000000)), 8.33);
  // Distance without fuel is a true zero, unlike the missing value above.
  EXPECT_EQ(costs::litresPer100km(with(100, 0)), 0.0);

  // The months are chosen so that each gives a different outcome: September 25 / 200 × 100 = 12.5,
  // October 30 / 400 × 100 = 7.5, November a gap, December 0.
  fuel("2026-09-10", "京A1", 100, 25);
  mileage("2026-09-30", "京A1", 200);
  fuel("2026-10-10", "京A1", 100, 30);
  mileage("2026-10-31", "京A1", 400);
  fuel("2026-11-10", "京A1", 100, 10);  // no distance in November
  mileage("2026-12-10", "京A1", 100);   // no fuel in December
  // Another vehicle has distance in the very month where 京A1 has none. If vehicles were mixed, the
  // November gap would be filled with 10 litres per 100 km.
  mileage("2026-11-10", "沪B2", 100);
  counted(day("2026-09-01"), day("2026-12-15"), [&](TfytbForm* w) {
    // Consumption is drawn for one vehicle only, so with all vehicles chosen the title carries a
    // request instead of a chart.
    EXPECT_EQ(w->chart(TfytbForm::Consumption)->title(), QStringLiteral("请选择一辆车。"));
    choose(w, QStringLiteral("京A1"));
    QChart* chart = w->chart(TfytbForm::Consumption);
    EXPECT_EQ(chart->title(), QStringLiteral("百公里油耗（京A1，2026-09-01 至 2026-12-15）"));
    QList<QList<QPointF>> lines;
    QList<QPointF> points;
    QStringList labels;
    // The chart is built of several series: one named scatter series holds the points, labels sit
    // on scatter series with their own label format, and each unbroken run of months is a line
    // series of its own. They are gathered by type and name.
    for (QAbstractSeries* s : chart->series()) {
      if (auto* scatter = qobject_cast<QScatterSeries*>(s)) {
        if (scatter->name() == QStringLiteral("百公里油耗")) points = scatter->points();
        if (scatter->pointLabelsVisible()) labels << scatter->pointLabelsFormat();
      } else if (auto* line = qobject_cast<QLineSeries*>(s)) {
        lines << line->points();
      }
    }
    // The x value is the month's position in the period. Position 2, November, is absent rather
    // than 0, and 3 keeps its place.
    EXPECT_EQ(points, (QList<QPointF>{{0, 12.5}, {1, 7.5}, {3, 0}}));
    // Each point labelled as the cost totals show consumption.
    EXPECT_EQ(labels, (QStringList{QStringLiteral("12.50"), QStringLiteral("7.50"),
                                   QStringLiteral("0.00")}));
    // The line must break at the gap: one run from September to October, then December alone as a
    // run of a single point.
    EXPECT_EQ(lines, (QList<QList<QPointF>>{{{0, 12.5}, {1, 7.5}}, {{3, 0}}}));
    choose(w, QStringLiteral("粤C3"));
    EXPECT_EQ(w->chart(TfytbForm::Consumption)->title(), QStringLiteral("所选期间没有里程登记。"));
  });
}

// Checks the rounding on bare figures first, then the same numbers in the table, its sorting and
// its export.
TEST_F(CostChartsTest, CostPerKmHasTwoDecimalsAndADashWithoutDistance) {
  // Totals are in cents: 12350 / 100 km is 123.5 cents and becomes 1.24, and the negative one
  // becomes -1.24, so halves go away from zero. 2 / 3 rounds up to one cent and 1 / 3 down to
  // none. Without distance there is a dash, even at a total of 0.
  const struct {
    money::Cents total;
    qint64 km;
    const char* shown;
  } cases[] = {{12345, 100, "1.23"}, {12350, 100, "1.24"},   {0, 50, "0.00"}, {2, 3, "0.01"},
               {1, 3, "0.00"},       {-12350, 100, "-1.24"}, {100, 0, "—"},   {0, 0, "—"}};
  for (const auto& k : cases) {
    costs::VehicleTotals v{QStringLiteral("京A1"), {}, 0, k.km};
    // One kind carries the whole amount and the others stay at zero, so the vehicle's total is
    // exactly the case's figure.
    v.costs[0] = k.total;
    EXPECT_EQ(costs::costPerKm(v), QString::fromUtf8(k.shown)) << k.total << "/" << k.km;
  }

  cost("维修费用", "合计", "2026-12-02", "京A1", 100);
  mileage("2026-12-02", "京A1", 300);
  cost("维修费用", "合计", "2026-12-02", "沪B2", 50);  // no distance
  cost("维修费用", "合计", "2026-12-02", "粤C3", 10);
  mileage("2026-12-02", "粤C3", 1000);
  QTemporaryDir folder;
  const QString file = QDir(folder.path()).filePath(QStringLiteral("每公里费用.csv"));
  counted(day("2026-12-01"), day("2026-12-15"), [&](TfytbForm* w) {
    QTableWidget* t = w->table();
    ASSERT_EQ(t->rowCount(), 3);
    // Ascending by cost per km puts the dash last, after every real figure, instead of treating it
    // as zero and placing it first.
    t->sortByColumn(3, Qt::AscendingOrder);
    auto row = [t](int r) {
      QStringList out;
      for (int c = 0; c < 4; ++c) out << t->item(r, c)->text();
      return out.join(u'|');
    };
    EXPECT_EQ(row(0), QStringLiteral("粤C3|10.00|1000|0.01"));
    EXPECT_EQ(row(1), QStringLiteral("京A1|100.00|300|0.33"));
    EXPECT_EQ(row(2), QStringLiteral("沪B2|50.00|0|—"));
    // Has to sort by number: as text, "50.00" would come before "100.00" in descending order and
    // 沪B2 would lead.
    t->sortByColumn(1, Qt::DescendingOrder);
    EXPECT_EQ(t->item(0, 0)->text(), QStringLiteral("京A1"));
    w->tabs()->setCurrentIndex(TfytbForm::PerKm);
    // The file name is queued before the click, because the export asks for it while the click is
    // being handled.
    app.doubles.files.next.push_back(file);
    w->button(QStringLiteral("导出"))->click();
  });
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // Skips the first three bytes, the length of a UTF-8 byte order mark, so that the comparison
  // starts at the header line.
  EXPECT_EQ(QString::fromUtf8(f.readAll().mid(3)),
            QStringLiteral("车牌号码,费用合计,行驶里程,每公里费用\r\n京A1,100.00,300,0.33\r\n"
                           "沪B2,50.00,0,—\r\n粤C3,10.00,1000,0.01\r\n"));
  EXPECT_EQ(app.doubles.messages.lastText(), QStringLiteral("导出完成！"));
}

// With no rows at all every chart must still open, and each view gives its own note. What is shown
// before the count differs from an empty result after it.
TEST_F(CostChartsTest, AnEmptyPeriodShowsEmptyChartsWithANote) {
  TfytbForm* w = window();
  app.doubles.modal.then([&](QDialog*) {
    // The default period: the first day of the month eleven months back.
    EXPECT_EQ(w->startDate()->value(), QDate(2026, 1, 1));
    EXPECT_EQ(w->endDate()->value(), QDate(2026, 12, 15));
    EXPECT_EQ(w->plates()->itemText(0), QStringLiteral("所有车辆"));
    // The three vehicles of the fixture and the entry for all of them.
    EXPECT_EQ(w->plates()->count(), 4);
    // Nothing has been counted yet, so the title asks for a period instead of reporting that there
    // are no costs.
    EXPECT_EQ(w->chart(TfytbForm::Monthly)->title(), QStringLiteral("请选择查询日期，按“统计”。"));
    w->computeButton()->click();
    EXPECT_EQ(w->chart(TfytbForm::Composition)->title(), QStringLiteral("所选期间没有费用记录。"));
    EXPECT_EQ(w->chart(TfytbForm::Monthly)->title(), QStringLiteral("所选期间没有费用记录。"));
    choose(w, QStringLiteral("京A1"));
    EXPECT_EQ(w->chart(TfytbForm::Consumption)->title(), QStringLiteral("所选期间没有里程登记。"));
    // The table still lists the vehicles, and without distance the last column shows the dash.
    EXPECT_EQ(w->table()->item(0, 3)->text(), QStringLiteral("—"));
    // A start after the end is refused.
    w->startDate()->setValue(QDate(2026, 12, 16));
    // The start is now 16 December and the end still the 15th, one day too late.
    w->computeButton()->click();
    EXPECT_EQ(app.doubles.messages.lastText(), QStringLiteral("开始日期不能晚于结束日期！"));
    w->close();
  });
  w->openWindow();
  // Only the refused period brings up a message. The empty count before it reports through the
  // chart titles alone.
  ASSERT_EQ(app.doubles.messages.shown.size(), 1);
}

TEST_F(CostChartsTest, TheShownChartPrintsAsADrawingAndSavesAsPng) {
  cost("维修费用", "合计", "2026-12-02", "京A1", 30);
  app.session.setOrganisationName(QStringLiteral("示例公司"));
  QTemporaryDir folder;
  // Given without an extension on purpose: the image is read back further down with .png added, so
  // saving has to append it.
  const QString png = QDir(folder.path()).filePath(QStringLiteral("图"));
  reports::RenderedReport printed;
  counted(day("2026-11-01"), day("2026-12-15"), [&](TfytbForm* w) {
    w->tabs()->setCurrentIndex(TfytbForm::Monthly);
    // Printing opens a preview as a second modal dialog on top of the chart window. Its step must
    // be queued before the click, and it keeps the report in a variable outside, since the preview
    // is closed at once.
    app.doubles.modal.then([&](QDialog* d) {
      printed = qobject_cast<TMavoPreview*>(d)->report();
      d->close();
    });
    w->button(QStringLiteral("打印"))->click();
    app.doubles.files.next.push_back(png);
    w->button(QStringLiteral("保存图片"))->click();
    w->tabs()->setCurrentIndex(TfytbForm::PerKm);
    // The cost per km view is a table: it can be printed as a list, but there is no chart to save
    // as an image.
    EXPECT_TRUE(w->button(QStringLiteral("打印"))->isEnabled());
    EXPECT_FALSE(w->button(QStringLiteral("保存图片"))->isEnabled());
  });
  ASSERT_EQ(printed.pages.size(), 1u);
  // Width before height: an A4 sheet lying on its side.
  EXPECT_EQ(printed.paperMm, QSizeF(297, 210));
  QStringList texts;
  const QPicture* picture = nullptr;
  for (const auto& item : printed.pages[0].items) {
    // The pointer refers into printed, which lives until the end of the test. It stays null if the
    // page has no picture item.
    if (item.role == reports::PageItem::Role::Picture) picture = item.picture.get();
    if (!item.text.isEmpty()) texts << item.text;
  }
  // These three are the page's only text items. The chart's own title and labels belong to the
  // recorded drawing and must not appear here a second time.
  EXPECT_EQ(texts, (QStringList{QStringLiteral("示例公司月度费用"),
                                QStringLiteral("统计时间：2026-11-01 至 2026-12-15"),
                                QStringLiteral("车辆：所有车辆")}));
  ASSERT_NE(picture, nullptr);
  EXPECT_GT(picture->size(), 1000u);  // recorded commands, not empty
  const QImage image(png + QStringLiteral(".png"));
  EXPECT_FALSE(image.isNull());
  EXPECT_GT(image.width(), 100);
  EXPECT_TRUE(app.doubles.messages.shown.isEmpty())
      << app.doubles.messages.lastText().toStdString();
}

// Every range includes zero and is widened to whole steps: -50 to 45.5 with a step of 20 becomes
// -60 to 60, and 0 to 1234.5 with a step of 500 becomes 0 to 1500.
TEST(ChartScales, AmountAxesTakeTheRangeOfTheFiguresWithZero) {
  const struct {
    const char* name;
    double low, high;
    double min, max;
    const char* labels;
    const char* unit;
  } cases[] = {
      {"a refund beside a toll", -50, 45.5, -60, 60, "-60|-40|-20|0|20|40|60", "元"},
      {"refunds only", -120, 0, -120, 0, "-120|-100|-80|-60|-40|-20|0", "元"},
      {"thousands with separators", 0, 1234.5, 0, 1500, "0|500|1,000|1,500", "元"},
      {"cents", 0, 0.3, 0, 0.3, "0.00|0.05|0.10|0.15|0.20|0.25|0.30", "元"},
      {"just at 100,000 still in yuan", 0, 100000, 0, 100000,
       "0|20,000|40,000|60,000|80,000|100,000", "元"},
      {"past 100,000 in 万元", 0, 250000, 0, 250000, "0|5|10|15|20|25", "万元"},
      {"a large refund in 万元", -120000, 30000, -150000, 50000, "-15|-10|-5|0|5", "万元"},
      {"no figures: no labels", 0, 0, 0, 1, "", "元"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    // Min and max stay in yuan even when the labels count in 万元: 250000 is labelled 25. The unit
    // changes only past 100,000, and a negative figure of that size changes it too.
    const costs::ValueScale s = costs::amountScale(k.low, k.high);
    EXPECT_DOUBLE_EQ(s.min, k.min);
    EXPECT_DOUBLE_EQ(s.max, k.max);
    EXPECT_EQ(s.labels.join(u'|'), QString::fromUtf8(k.labels));
    EXPECT_EQ(s.unit, QString::fromUtf8(k.unit));
    // Without figures the scale is 0 to 1 with no labels, so the general rules are checked only
    // where labels exist: the figures and zero lie inside the axis, with at most seven labels.
    if (!s.labels.isEmpty()) {
      EXPECT_LE(s.min, std::min(0.0, k.low));
      EXPECT_GE(s.max, std::max(0.0, k.high));
      EXPECT_LE(s.labels.size(), 7);
    }
  }
  // Litres per 100 km: the decimals the step needs.
  EXPECT_EQ(costs::quantityScale(0, 1, QStringLiteral("升/百公里")).labels.join(u'|'),
            QStringLiteral("0.0|0.2|0.4|0.6|0.8|1.0"));
  EXPECT_EQ(costs::quantityScale(0, 0, QStringLiteral("升/百公里")).labels, QStringList());
  // Takes cents: 123456789 becomes 1,234,567.89. The sign stays in front of the first group, and
  // below a thousand there is no separator.
  EXPECT_EQ(costs::groupedAmount(123456789), QStringLiteral("1,234,567.89"));
  EXPECT_EQ(costs::groupedAmount(-100000), QStringLiteral("-1,000.00"));
  EXPECT_EQ(costs::groupedAmount(99999), QStringLiteral("999.99"));
  EXPECT_EQ(costs::groupedAmount(0), QStringLiteral("0.00"));
}

// Builds n month starts in a row. The given date should be the first of a month, as addMonths()
// otherwise shortens the day where a month has fewer.
std::vector<QDate> monthsFrom(const QDate& first, int n) {
  std::vector<QDate> out;
  for (int i = 0; i < n; ++i) out.push_back(first.addMonths(i));
  return out;
}

// The thinning has two limits: 12 labels fit when written in full and 16 when shortened. 14 months
// are therefore shortened, 25 months take every other one, making 13 short labels, and 36 months
// take quarters, making 12 full ones.
TEST(ChartScales, MonthLabelsThinOutOverLongPeriods) {
  const struct {
    const char* name;
    const char* first;
    int months;
    const char* labels;  // the labelled months, "|" between
  } cases[] = {
      {"a year: every month in full", "2025-01-01", 12,
       "2025-01|2025-02|2025-03|2025-04|2025-05|2025-06|2025-07|2025-08|2025-09|2025-10|"
       "2025-11|2025-12"},
      {"fourteen months shortened", "2025-01-01", 14,
       "25-01|25-02|25-03|25-04|25-05|25-06|25-07|25-08|25-09|25-10|25-11|25-12|26-01|26-02"},
      {"25 months: every other month, shortened", "2025-01-01", 25,
       "25-01|25-03|25-05|25-07|25-09|25-11|26-01|26-03|26-05|26-07|26-09|26-11|27-01"},
      {"three years: quarters in full", "2025-02-01", 36,
       "2025-04|2025-07|2025-10|2026-01|2026-04|2026-07|2026-10|2027-01|2027-04|2027-07|"
       "2027-10|2028-01"},
      {"ten years: every January", "2020-01-01", 120,
       "2020-01|2021-01|2022-01|2023-01|2024-01|2025-01|2026-01|2027-01|2028-01|2029-01"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    const QStringList labels = costs::monthLabels(monthsFrom(day(k.first), k.months), 12, 16);
    // The list keeps one entry per month, with empty text for those not named, so a label's index
    // is always its month.
    ASSERT_EQ(labels.size(), k.months);
    QStringList shown;
    for (const QString& l : labels)
      if (!l.isEmpty()) shown << l;
    EXPECT_EQ(shown.join(u'|'), QString::fromUtf8(k.labels));
  }
  // Whatever the length and the room: the labels shown fit the room, at
  // even distances, and at least one month is named.
  for (int n = 1; n <= 400; n += 7)
    for (int room : {1, 5, 12, 16, 30}) {
      SCOPED_TRACE(QStringLiteral("%1 months, room for %2").arg(n).arg(room).toStdString());
      // Both limits are equal here, so the number of labels can be held against a single room.
      const QStringList labels = costs::monthLabels(monthsFrom(QDate(2020, 5, 1), n), room, room);
      QList<int> at;
      for (int i = 0; i < labels.size(); ++i)
        if (!labels[i].isEmpty()) at << i;
      // Has to hold even for one month or a room of one: starting in May, there may be no January
      // or quarter start to fall back on.
      ASSERT_FALSE(at.isEmpty());
      EXPECT_LE(at.size(), room);
      // The distance between the first two labels sets the step for the rest. The loop starts at 2
      // because fewer than three labels have nothing to compare.
      for (int i = 2; i < at.size(); ++i) EXPECT_EQ(at[i] - at[i - 1], at[1] - at[0]);
      if (at.size() > 1) {
        // The step times the room must cover all months: 36 months with room for 12 need a step of
        // at least 3.
        EXPECT_GE((at[1] - at[0]) * room, n);
      }
    }
}

// December holds -50 and 45.50 for the same vehicle. An axis laid out for the net -4.50 would cut
// both bars off, so the range must take in each side of zero separately.
TEST_F(CostChartsTest, ARefundIsDrawnBelowZeroOnEveryChart) {
  fuel("2026-12-02", "京A1", -50, 0);
  cost("过路费用", "费用金额", "2026-12-03", "京A1", 45.50);
  cost("维修费用", "合计", "2026-11-03", "京A1", 20);
  counted(day("2026-11-01"), day("2026-12-15"), [&](TfytbForm* w) {
    // Gives the range of the first axis in a direction. QCategoryAxis derives from QValueAxis, so
    // labelled value axes are accepted as well. Another type gives 0 to 0, which fails the checks
    // below.
    const auto range = [](QChart* chart, Qt::Orientation o) {
      auto* axis = qobject_cast<QValueAxis*>(chart->axes(o).first());
      return axis ? std::make_pair(axis->min(), axis->max()) : std::make_pair(0.0, 0.0);
    };
    const auto monthly = range(w->chart(TfytbForm::Monthly), Qt::Vertical);
    EXPECT_LE(monthly.first, -50);
    EXPECT_GE(monthly.second, 45.5);
    QChart* composition = w->chart(TfytbForm::Composition);
    const auto across = range(composition, Qt::Horizontal);
    EXPECT_LE(across.first, -50);
    EXPECT_GE(across.second, 45.5);
    auto* series = qobject_cast<QHorizontalBarSeries*>(composition->series().first());
    // The refund is the smallest kind: the lowest bar.
    EXPECT_DOUBLE_EQ(series->barSets().first()->at(0), -50.0);
    // The refund counts against the total: 45.50 + 20.00 - 50.00 = 15.50.
    EXPECT_EQ(composition->title(),
              QStringLiteral("费用构成（所有车辆，2026-11-01 至 2026-12-15，合计 15.50 元）"));
    // The value axis names its unit and counts in whole tens.
    auto* axis =
        qobject_cast<QCategoryAxis*>(w->chart(TfytbForm::Monthly)->axes(Qt::Vertical).first());
    ASSERT_NE(axis, nullptr);
    EXPECT_EQ(axis->titleText(), QStringLiteral("元"));
    EXPECT_EQ(axis->categoriesLabels().join(u'|'), QStringLiteral("-60|-40|-20|0|20|40|60"));
  });
}

// Thirty months are more than the axis can name one by one, so the labels have to thin out on both
// charts that run over months.
TEST_F(CostChartsTest, OverManyMonthsTheMonthLabelsThinOut) {
  for (int m = 0; m < 30; ++m) {
    // Kept in a named variable because constData() points into it and fuel() and mileage() read it
    // afterwards.
    const QByteArray d = QDate(2024, 7, 10).addMonths(m).toString(Qt::ISODate).toUtf8();
    fuel(d.constData(), "京A1", 300, 40);
    mileage(d.constData(), "京A1", 400 + m);
  }
  counted(day("2024-07-01"), day("2026-12-15"), [&](TfytbForm* w) {
    choose(w, QStringLiteral("京A1"));
    for (TfytbForm::View view : {TfytbForm::Monthly, TfytbForm::Consumption}) {
      SCOPED_TRACE(int(view));
      auto* axis = qobject_cast<QCategoryAxis*>(w->chart(view)->axes(Qt::Horizontal).first());
      ASSERT_NE(axis, nullptr);
      const QStringList labels = axis->categoriesLabels();
      // Given as bounds, since the number depends on the room in the chart. With a distance of two
      // months or more, 30 months can have at most 15 labels.
      EXPECT_GE(labels.size(), 5);
      EXPECT_LE(labels.size(), 15);
      // Short or in full as the room allows; the first month named.
      EXPECT_TRUE(labels.first() == QStringLiteral("24-07") ||
                  labels.first() == QStringLiteral("2024-07"))
          << labels.first().toStdString();
      // Labels sit on their months, never on each neighbour.
      for (int i = 1; i < labels.size(); ++i)
        EXPECT_GE(axis->endValue(labels[i]) - axis->endValue(labels[i - 1]), 2);
    }
    // The points keep their values in tool tips; too many to label.
    int labelled = 0;
    // Counts the scatter series whose labels are switched on. It must be none, where a short
    // period labels each point.
    for (QAbstractSeries* s : w->chart(TfytbForm::Consumption)->series())
      if (auto* scatter = qobject_cast<QScatterSeries*>(s))
        labelled += scatter->pointLabelsVisible();
    EXPECT_EQ(labelled, 0);
  });
}

// One export button serves all tabs. Each round switches the tab, queues one file name and clicks,
// so a name left over or taken twice would put a table into the wrong file.
TEST_F(CostChartsTest, ExportWritesWhatTheShownTabShows) {
  cost("维修费用", "合计", "2026-11-02", "京A1", 30);
  cost("过路费用", "费用金额", "2026-12-03", "京A1", 1500);
  fuel("2026-12-04", "京A1", 100, 12.5);
  mileage("2026-12-05", "京A1", 250);
  QTemporaryDir folder;
  const auto csv = [&](const char* name) {
    return QDir(folder.path()).filePath(QString::fromUtf8(name));
  };
  counted(day("2026-11-01"), day("2026-12-15"), [&](TfytbForm* w) {
    choose(w, QStringLiteral("京A1"));
    const std::pair<const char*, TfytbForm::View> tabs[] = {{"构成.csv", TfytbForm::Composition},
                                                            {"月度.csv", TfytbForm::Monthly},
                                                            {"油耗.csv", TfytbForm::Consumption}};
    for (const auto& [name, view] : tabs) {
      w->tabs()->setCurrentIndex(view);
      app.doubles.files.next.push_back(csv(name));
      w->button(QStringLiteral("导出"))->click();
    }
  });
  // A file that cannot be opened gives an empty text, so the comparison fails with a message
  // instead of stopping the test.
  const auto read = [](const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll().mid(3)) : QString();
  };
  // Largest first, read downwards: 1500 of 1630 is 92.0%, 100 is 6.1% and 30 is 1.8%.
  EXPECT_TRUE(read(csv("构成.csv"))
                  .startsWith(QStringLiteral("费用类别,金额,占比\r\n过路费用,1500.00,92.0%\r\n"
                                             "加油费用,100.00,6.1%\r\n维修费用,30.00,1.8%\r\n")))
      << read(csv("构成.csv")).toStdString();
  // The closing total row leaves its share empty but keeps the comma, so each row has three
  // columns.
  EXPECT_TRUE(read(csv("构成.csv")).endsWith(QStringLiteral("合计,1630.00,\r\n")));
  // Every kind has a column, even when it is zero in all months, and each row ends with its own
  // sum: 100 + 1500 = 1600.
  EXPECT_EQ(read(csv("月度.csv")),
            QStringLiteral("月份,维修费用,加油费用,洗车费用,养路费用,轮胎费用,保险费用,年审费用,"
                           "过路费用,蓬靠费用,其它费用,合计\r\n"
                           "2026-11,30.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,30.00\r\n"
                           "2026-12,0.00,100.00,0.00,0.00,0.00,0.00,0.00,1500.00,0.00,0.00,"
                           "1600.00\r\n"));
  // November has no distance and shows the dash. December is 12.5 / 250 × 100 = 5.00.
  EXPECT_EQ(read(csv("油耗.csv")),
            QStringLiteral("月份,用油量,行驶里程,百公里油耗\r\n2026-11,0.00,0,—\r\n"
                           "2026-12,12.50,250,5.00\r\n"));
}

TEST_F(CostChartsTest, CostPerKmPrintsAsAListAndSortsPlatesAsTheTotals) {
  // Adds a plate in lower case and one that belongs between the others, so that sorting with and
  // without regard to case gives different orders.
  app.exec(QStringLiteral("insert into [车辆档案] ([车牌号码]) values('京a2'),('京B1')"));
  cost("维修费用", "合计", "2026-12-02", "京A1", 100);
  mileage("2026-12-02", "京A1", 300);
  app.session.setOrganisationName(QStringLiteral("示例公司"));
  reports::RenderedReport printed;
  QStringList byTotals;
  // Records the order in which the cost totals list the plates, as the measure for the table
  // below.
  for (const auto& v : costs::costTotals(app.dm.mainADOC, day("2026-12-01"), day("2026-12-15")))
    byTotals << v.plate;
  counted(day("2026-12-01"), day("2026-12-15"), [&](TfytbForm* w) {
    QTableWidget* t = w->table();
    const auto plates = [t] {
      QStringList out;
      for (int r = 0; r < t->rowCount(); ++r) out << t->item(r, 0)->text();
      return out;
    };
    EXPECT_EQ(plates(), byTotals);
    // Descending first, so that the ascending sort really has to move rows and cannot pass by
    // leaving the initial order alone.
    t->sortByColumn(0, Qt::DescendingOrder);
    t->sortByColumn(0, Qt::AscendingOrder);
    EXPECT_EQ(plates(), byTotals);
    w->tabs()->setCurrentIndex(TfytbForm::PerKm);
    app.doubles.modal.then([&](QDialog* d) {
      printed = qobject_cast<TMavoPreview*>(d)->report();
      d->close();
    });
    w->button(QStringLiteral("打印"))->click();
  });
  // Upper case comes before lower case, so 京B1 stands ahead of 京a2. A sort by the user's language
  // could swap them.
  EXPECT_EQ(byTotals,
            (QStringList{QStringLiteral("京A1"), QStringLiteral("京B1"), QStringLiteral("京a2"),
                         QStringLiteral("沪B2"), QStringLiteral("粤C3")}));
  ASSERT_EQ(printed.pages.size(), 1u);
  QStringList texts;
  for (const auto& item : printed.pages[0].items)
    if (!item.text.isEmpty()) texts << item.text;
  EXPECT_EQ(texts.first(), QStringLiteral("示例公司每公里费用"));
  EXPECT_TRUE(texts.contains(QStringLiteral("统计时间：2026-12-01 至 2026-12-15")));
  // The page is a flat list of texts. From the first plate on, the next four are the cells of its
  // row, and 100.00 over 300 km gives 0.33. The check on the index stops the test if the plate was
  // not printed.
  const int first = int(texts.indexOf(QStringLiteral("京A1")));
  ASSERT_GE(first, 0);
  EXPECT_EQ(texts.mid(first, 4), (QStringList{QStringLiteral("京A1"), QStringLiteral("100.00"),
                                              QStringLiteral("300"), QStringLiteral("0.33")}));
}

}  // namespace
