// 费用图表: the month bars are the cost totals of each month, fuel per
// 100 km with gaps where no distance is registered, cost per km, the
// empty notes, and the chart printed and saved.
#include <gtest/gtest.h>

#include <QBarCategoryAxis>
#include <QBarSet>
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

#include "costs/costcharts.h"
#include "costs/costs_fixture.h"
#include "costs/costtotals.h"
#include "costs/fytb.h"
#include "kit/entryform.h"
#include "reports/mypreview.h"

namespace {

QDate day(const char* text) {
  return QDate::fromString(QString::fromUtf8(text), Qt::ISODate);
}

class CostChartsTest : public CostsTest {
 protected:
  // Rows on the first and last days of months, a time of day on a last
  // day, a plate in another case, a plate outside the archive; nothing in
  // August.
  void someCosts() {
    cost("维修费用", "合计", "2026-09-30", "京A1", 1);
    cost("维修费用", "合计", "2026-10-01", "京A1", 10);
    cost("维修费用", "合计", "2026-10-31 23:59:59", "京A1", 20.05);
    cost("维修费用", "合计", "2026-11-01", "沪B2", 5.55);
    cost("维修费用", "合计", "2026-11-15", "津X9", 1000);
    cost("其它费用", "费用金额", "2026-11-30", "京a1", 0.10);
    cost("过路费用", "费用金额", "2026-12-01", "粤C3", 0.20);
    cost("过路费用", "费用金额", "2026-12-15", "粤C3", 3);
    cost("过路费用", "费用金额", "2026-12-16", "粤C3", 70);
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
  static void choose(TfytbForm* w, const QString& plate) {
    w->plates()->setCurrentIndex(w->plates()->findText(plate));
  }
};

void expectSame(const costs::VehicleTotals& a, const costs::VehicleTotals& b) {
  EXPECT_EQ(a.plate, b.plate);
  for (size_t i = 0; i < a.costs.size(); ++i) EXPECT_EQ(a.costs[i], b.costs[i]) << "kind " << i;
  EXPECT_EQ(a.fuelMicrolitres, b.fuelMicrolitres);
  EXPECT_EQ(a.mileage, b.mileage);
}

TEST_F(CostChartsTest, EachMonthsFiguresAreTheCostTotalsOfItsDays) {
  someCosts();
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
    ASSERT_EQ(int(months.size()), k.months);
    EXPECT_EQ(months.front().first, from);
    EXPECT_EQ(months.back().last, to);
    for (size_t m = 0; m < months.size(); ++m) {
      SCOPED_TRACE(months[m].first.toString(Qt::ISODate).toStdString());
      if (m > 0) {
        EXPECT_EQ(months[m].first, months[m - 1].last.addDays(1));
      }
      if (m + 1 < months.size()) {
        EXPECT_EQ(months[m].last.day(), months[m].last.daysInMonth());
        EXPECT_EQ(months[m].last.month(), months[m].first.month());
      }
      const auto totals = costs::costTotals(app.dm.mainADOC, months[m].first, months[m].last);
      ASSERT_EQ(months[m].vehicles.size(), totals.size());
      for (size_t v = 0; v < totals.size(); ++v) expectSame(months[m].vehicles[v], totals[v]);
    }
    const auto period = costs::periodTotals(months);
    const auto whole = costs::costTotals(app.dm.mainADOC, from, to);
    ASSERT_EQ(period.size(), whole.size());
    for (size_t v = 0; v < whole.size(); ++v) expectSame(period[v], whole[v]);
  }
  // A month with no costs lists every vehicle with zeros.
  const auto months =
      costs::costTotalsByMonth(app.dm.mainADOC, day("2026-08-01"), day("2026-12-15"));
  EXPECT_EQ(costs::combined(months[0].vehicles, QString()).total(), 0);
  EXPECT_EQ(months[0].vehicles.size(), 3u);
  EXPECT_EQ(costs::combined(months[2].vehicles, QStringLiteral("京A1")).costs[0], 3005);
  EXPECT_EQ(costs::combined(months[3].vehicles, QStringLiteral("京A1")).costs[9], 10);
}

TEST_F(CostChartsTest, TheMonthBarsAddUpToTheTotalsOfEachMonthToTheCent) {
  someCosts();
  counted(day("2026-08-01"), day("2026-12-15"), [&](TfytbForm* w) {
    for (const QString& plate :
         {QStringLiteral("所有车辆"), QStringLiteral("京A1"), QStringLiteral("沪B2")}) {
      SCOPED_TRACE(plate.toStdString());
      choose(w, plate);
      QChart* chart = w->chart(TfytbForm::Monthly);
      ASSERT_EQ(chart->series().size(), 1);
      auto* series = qobject_cast<QStackedBarSeries*>(chart->series().first());
      ASSERT_NE(series, nullptr);
      ASSERT_EQ(series->count(), 10);
      auto* axis = qobject_cast<QBarCategoryAxis*>(chart->axes(Qt::Horizontal).first());
      EXPECT_EQ(axis->categories(),
                (QStringList{QStringLiteral("2026-08"), QStringLiteral("2026-09"),
                             QStringLiteral("2026-10"), QStringLiteral("2026-11"),
                             QStringLiteral("2026-12")}));
      const auto& months = w->months();
      for (int m = 0; m < 5; ++m) {
        const auto totals =
            costs::costTotals(app.dm.mainADOC, months[size_t(m)].first, months[size_t(m)].last);
        const costs::VehicleTotals want =
            costs::combined(totals, plate == QStringLiteral("所有车辆") ? QString() : plate);
        money::Cents bars = 0;
        for (int k = 0; k < 10; ++k) {
          EXPECT_EQ(series->barSets()[k]->label(), costs::costKind(k + 1).command);
          const money::Cents c = qRound64(series->barSets()[k]->at(m) * 100);
          EXPECT_EQ(c, want.costs[size_t(k)]) << "month " << m << " kind " << k;
          bars += c;
        }
        EXPECT_EQ(bars, want.total());
      }
    }
  });
  EXPECT_TRUE(app.doubles.messages.shown.isEmpty())
      << app.doubles.messages.lastText().toStdString();
}

TEST_F(CostChartsTest, TheCompositionListsTheKindsLargestFirstWithAmountsAndShares) {
  cost("维修费用", "合计", "2026-12-02", "京A1", 30);
  cost("过路费用", "费用金额", "2026-12-03", "京A1", 15);
  cost("过路费用", "费用金额", "2026-12-04", "沪B2", 5);
  counted(day("2026-12-01"), day("2026-12-15"), [&](TfytbForm* w) {
    QChart* chart = w->chart(TfytbForm::Composition);
    EXPECT_EQ(chart->title(), QStringLiteral("费用构成（合计 50.00 元）"));
    auto* axis = qobject_cast<QBarCategoryAxis*>(chart->axes(Qt::Vertical).first());
    const QStringList shown = axis->categories();
    ASSERT_EQ(shown.size(), 10);
    // The axis runs upwards: the largest on top.
    EXPECT_EQ(shown.last(), QStringLiteral("维修费用  30.00元  60.0%"));
    EXPECT_EQ(shown[8], QStringLiteral("过路费用  20.00元  40.0%"));
    EXPECT_EQ(shown[7], QStringLiteral("加油费用  0.00元  0.0%"));
    auto* series = qobject_cast<QHorizontalBarSeries*>(chart->series().first());
    EXPECT_DOUBLE_EQ(series->barSets().first()->at(9), 30.0);
    choose(w, QStringLiteral("沪B2"));
    EXPECT_EQ(w->chart(TfytbForm::Composition)->title(),
              QStringLiteral("费用构成（合计 5.00 元）"));
  });
}

TEST_F(CostChartsTest, FuelPer100KmIsAGapInAMonthWithoutDistance) {
  const auto with = [](qint64 km, qint64 microlitres) {
    return costs::VehicleTotals{QStringLiteral("京A1"), {}, microlitres, km};
  };
  EXPECT_EQ(costs::litresPer100km(with(0, 30000000)), std::nullopt);
  EXPECT_EQ(costs::litresPer100km(with(0, 0)), std::nullopt);
  EXPECT_EQ(costs::litresPer100km(with(400, 30000000)), 7.5);
  EXPECT_EQ(costs::litresPer100km(with(300, 25000000)), 8.33);
  EXPECT_EQ(costs::litresPer100km(with(100, 0)), 0.0);

  fuel("2026-09-10", "京A1", 100, 25);
  mileage("2026-09-30", "京A1", 200);
  fuel("2026-10-10", "京A1", 100, 30);
  mileage("2026-10-31", "京A1", 400);
  fuel("2026-11-10", "京A1", 100, 10);  // no distance in November
  mileage("2026-12-10", "京A1", 100);   // no fuel in December
  mileage("2026-11-10", "沪B2", 100);
  counted(day("2026-09-01"), day("2026-12-15"), [&](TfytbForm* w) {
    EXPECT_EQ(w->chart(TfytbForm::Consumption)->title(), QStringLiteral("请选择一辆车。"));
    choose(w, QStringLiteral("京A1"));
    QChart* chart = w->chart(TfytbForm::Consumption);
    EXPECT_EQ(chart->title(), QStringLiteral("百公里油耗（京A1）"));
    QList<QList<QPointF>> lines;
    QList<QPointF> points;
    for (QAbstractSeries* s : chart->series()) {
      if (auto* scatter = qobject_cast<QScatterSeries*>(s))
        points = scatter->points();
      else if (auto* line = qobject_cast<QLineSeries*>(s))
        lines << line->points();
    }
    EXPECT_EQ(points, (QList<QPointF>{{0, 12.5}, {1, 7.5}, {3, 0}}));
    EXPECT_EQ(lines, (QList<QList<QPointF>>{{{0, 12.5}, {1, 7.5}}, {{3, 0}}}));
    choose(w, QStringLiteral("粤C3"));
    EXPECT_EQ(w->chart(TfytbForm::Consumption)->title(), QStringLiteral("所选期间没有里程登记。"));
  });
}

TEST_F(CostChartsTest, CostPerKmHasTwoDecimalsAndADashWithoutDistance) {
  const struct {
    money::Cents total;
    qint64 km;
    const char* shown;
  } cases[] = {{12345, 100, "1.23"}, {12350, 100, "1.24"},   {0, 50, "0.00"}, {2, 3, "0.01"},
               {1, 3, "0.00"},       {-12350, 100, "-1.24"}, {100, 0, "—"},   {0, 0, "—"}};
  for (const auto& k : cases) {
    costs::VehicleTotals v{QStringLiteral("京A1"), {}, 0, k.km};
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
    t->sortByColumn(3, Qt::AscendingOrder);
    auto row = [t](int r) {
      QStringList out;
      for (int c = 0; c < 4; ++c) out << t->item(r, c)->text();
      return out.join(u'|');
    };
    EXPECT_EQ(row(0), QStringLiteral("粤C3|10.00|1000|0.01"));
    EXPECT_EQ(row(1), QStringLiteral("京A1|100.00|300|0.33"));
    EXPECT_EQ(row(2), QStringLiteral("沪B2|50.00|0|—"));
    t->sortByColumn(1, Qt::DescendingOrder);
    EXPECT_EQ(t->item(0, 0)->text(), QStringLiteral("京A1"));
    app.doubles.files.next.push_back(file);
    w->button(QStringLiteral("导出"))->click();
  });
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(f.readAll().mid(3)),
            QStringLiteral("车牌号码,费用合计,行驶里程,每公里费用\r\n京A1,100.00,300,0.33\r\n"
                           "沪B2,50.00,0,—\r\n粤C3,10.00,1000,0.01\r\n"));
  EXPECT_EQ(app.doubles.messages.lastText(), QStringLiteral("导出完成！"));
}

TEST_F(CostChartsTest, AnEmptyPeriodShowsEmptyChartsWithANote) {
  TfytbForm* w = window();
  app.doubles.modal.then([&](QDialog*) {
    // The default period: the first day of the month eleven months back.
    EXPECT_EQ(w->startDate()->value(), QDate(2026, 1, 1));
    EXPECT_EQ(w->endDate()->value(), QDate(2026, 12, 15));
    EXPECT_EQ(w->plates()->itemText(0), QStringLiteral("所有车辆"));
    EXPECT_EQ(w->plates()->count(), 4);
    EXPECT_EQ(w->chart(TfytbForm::Monthly)->title(), QStringLiteral("请选择查询日期，按“统计”。"));
    w->computeButton()->click();
    EXPECT_EQ(w->chart(TfytbForm::Composition)->title(), QStringLiteral("所选期间没有费用记录。"));
    EXPECT_EQ(w->chart(TfytbForm::Monthly)->title(), QStringLiteral("所选期间没有费用记录。"));
    choose(w, QStringLiteral("京A1"));
    EXPECT_EQ(w->chart(TfytbForm::Consumption)->title(), QStringLiteral("所选期间没有里程登记。"));
    EXPECT_EQ(w->table()->item(0, 3)->text(), QStringLiteral("—"));
    // A start after the end is refused.
    w->startDate()->setValue(QDate(2026, 12, 16));
    w->computeButton()->click();
    EXPECT_EQ(app.doubles.messages.lastText(), QStringLiteral("开始日期不能晚于结束日期！"));
    w->close();
  });
  w->openWindow();
  ASSERT_EQ(app.doubles.messages.shown.size(), 1);
}

TEST_F(CostChartsTest, TheShownChartPrintsAsADrawingAndSavesAsPng) {
  cost("维修费用", "合计", "2026-12-02", "京A1", 30);
  app.session.setOrganisationName(QStringLiteral("示例公司"));
  QTemporaryDir folder;
  const QString png = QDir(folder.path()).filePath(QStringLiteral("图"));
  reports::RenderedReport printed;
  counted(day("2026-11-01"), day("2026-12-15"), [&](TfytbForm* w) {
    w->tabs()->setCurrentIndex(TfytbForm::Monthly);
    app.doubles.modal.then([&](QDialog* d) {
      printed = qobject_cast<TMavoPreview*>(d)->report();
      d->close();
    });
    w->button(QStringLiteral("打印"))->click();
    app.doubles.files.next.push_back(png);
    w->button(QStringLiteral("保存图片"))->click();
    w->tabs()->setCurrentIndex(TfytbForm::PerKm);
    EXPECT_FALSE(w->button(QStringLiteral("打印"))->isEnabled());
    EXPECT_FALSE(w->button(QStringLiteral("保存图片"))->isEnabled());
  });
  ASSERT_EQ(printed.pages.size(), 1u);
  EXPECT_EQ(printed.paperMm, QSizeF(297, 210));
  QStringList texts;
  const QPicture* picture = nullptr;
  for (const auto& item : printed.pages[0].items) {
    if (item.role == reports::PageItem::Role::Picture) picture = item.picture.get();
    if (!item.text.isEmpty()) texts << item.text;
  }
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

}  // namespace
