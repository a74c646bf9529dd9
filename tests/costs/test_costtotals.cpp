// The cost totals: the figures of each vehicle over a period (whole days,
// exact sums, one row per plate, consumption rounding), the rebuild of
// 费用合计 through its window, and the printed totals.
#include <gtest/gtest.h>

#include <limits>

#include "costs/costcharts.h"
#include "costs/costs_fixture.h"
#include "costs/costtotals.h"
#include "costs/fyhj.h"
#include "costs/fyhjreport.h"
#include "engine/error.h"
#include "engine/filter.h"
#include "kit/datagrid.h"
#include "kit/entryform.h"
#include "kit/ysgc.h"
#include "reports/render/renderer.h"
#include "reports/render/rows.h"
#include "support/figures.h"

namespace {

class CostTotalsTest : public CostsTest {
 protected:
  costs::VehicleTotals of(const char* plate) {
    return costs::vehicleTotals(app.dm.mainADOC, QString::fromUtf8(plate), QDate(2026, 12, 1),
                                QDate(2026, 12, 15));
  }
  // Gives the window a way to find its progress window; the lambda looks it up when called and not
  // here. Tests fetch the window through this method before they open it.
  TfyhjForm* window() {
    TfyhjForm* w = app.windows().fyhj;
    w->setProgressWindow([this] { return app.windows().ysgc; });
    return w;
  }
};

TEST_F(CostTotalsTest, ThePeriodsDaysCountWholeAndOnlyTheArchivesPlates) {
  cost("维修费用", "合计", "2026-12-01", "京A1", 10);
  cost("维修费用", "合计", "2026-12-15", "京A1", 20);
  cost("维修费用", "合计", "2026-12-15 17:30:00", "京A1", 40);
  cost("维修费用", "合计", "2026-12-16", "京A1", 80);
  cost("维修费用", "合计", "2026-11-30", "京A1", 160);
  cost("维修费用", "合计", "2026-12-05", "京a1", 1);     // the same plate, as registers compare
  cost("维修费用", "合计", "2026-12-05", "津X9", 1000);  // not in the archive
  cost("其它费用", "费用金额", "2026-12-05", "京A1", 0.10);
  cost("其它费用", "费用金额", "2026-12-06", "京A1", 0.20);
  const costs::VehicleTotals a = of("京A1");
  // Amounts count in cents: 10 + 20 + 40 + 1 = 71.00 gives 7100. The row of 17:30 on the last day
  // counts, those of 12-16 and 11-30 do not, and 京a1 is added to 京A1.
  EXPECT_EQ(a.costs[0], 7100);
  // The index is the type's code less one, so type 10 is at 9. In cents 0.10 + 0.20 is exactly 30,
  // with no trace of binary fractions.
  EXPECT_EQ(a.costs[9], 30);
  EXPECT_EQ(a.total(), 7130);
  // A vehicle without costs: zeros.
  const costs::VehicleTotals b = of("沪B2");
  EXPECT_EQ(b.total(), 0);
  EXPECT_EQ(b.consumption(), QStringLiteral("0.00"));
  // The plate held twice (in another case) is one vehicle.
  app.exec(QStringLiteral("insert into [车辆档案] ([车牌号码]) values('京a1')"));
  const auto all = costs::costTotals(app.dm.mainADOC, QDate(2026, 12, 1), QDate(2026, 12, 15));
  QStringList plates;
  for (const auto& v : all) plates << v.plate;
  // 京a1 makes no entry of its own, and 津X9 has none despite its costs, because the list comes from
  // the archive.
  EXPECT_EQ(plates,
            (QStringList{QStringLiteral("京A1"), QStringLiteral("沪B2"), QStringLiteral("粤C3")}));
}

TEST_F(CostTotalsTest, ConsumptionIsRoundedHalfAwayFromZeroOnTheExactQuotient) {
  // Litres per hundred kilometres: 120.5 / 1500 * 100 = 8.033 gives 8.03, while 80.45 / 1000 * 100
  // is exactly 8.045 and must go up to 8.05. Without kilometres the figure is 0.00 instead of a
  // division by zero.
  const struct {
    double litres;
    qint64 km;
    const char* shown;
  } cases[] = {{120.5, 1500, "8.03"}, {80.45, 1000, "8.05"},      {50, 0, "0.00"},
               {0, 0, "0.00"},        {45678.9, 1, "4567890.00"}, {0.1, 3, "3.33"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    // Both tables are emptied, or the litres and kilometres of earlier cases would be added in.
    app.exec(QStringLiteral("delete from [燃料费用]"));
    app.exec(QStringLiteral("delete from [公里数登记]"));
    fuel("2026-12-03", "京A1", 100, c.litres);
    // 0 kilometres means no mileage row at all, not a row holding 0.
    if (c.km) mileage("2026-12-10", "京A1", c.km);
    EXPECT_EQ(of("京A1").consumption(), QString::fromUtf8(c.shown));
  }
}

TEST_F(CostTotalsTest, TheWindowRebuildsTheTableWholeAndListsItByPlate) {
  cost("洗车费用", "合计金额", "2026-12-02", "粤C3", 15);
  cost("保险费用", "费用金额", "2026-12-02", "京A1", 0.10);
  cost("保险费用", "费用金额", "2026-12-03", "京A1", 0.20);
  fuel("2026-12-03", "京A1", 300, 80.45);
  mileage("2026-12-10", "京A1", 1000);
  // A leftover row that must be gone after the rebuild; if it stayed, the count of 3 below would
  // be 4.
  app.exec(QStringLiteral("insert into [费用合计] ([车牌号码]) values('旧')"));
  TfyhjForm* w = window();
  // Queued first, since the handler runs inside openWindow() below, while the window is shown. The
  // stored rows are checked after the window is closed.
  app.doubles.modal.then([&](QDialog*) {
    // Opened empty, the default period.
    EXPECT_EQ(w->grid()->model()->rowCount(), 0);
    EXPECT_EQ(w->startDate()->value(), QDate(2026, 12, 1));
    EXPECT_EQ(w->endDate()->value(), QDate(2026, 12, 15));
    w->computeButton()->click();
    // One row per archive vehicle, 沪B2 without any cost included.
    ASSERT_EQ(w->grid()->model()->rowCount(), 3);
    EXPECT_EQ(w->grid()->columnWidth(0), 100);
    EXPECT_EQ(w->grid()->columnWidth(12), 90);
    EXPECT_FALSE(app.windows().ysgc->isVisible());
    // Computed again over another period: replaced whole.
    w->startDate()->setValue(QDate(2026, 12, 3));
    w->computeButton()->click();
    EXPECT_EQ(app.count(QStringLiteral("费用合计")), 3);
    w->close();
  });
  w->openWindow();
  const auto rs = app.rows(QStringLiteral(
      "select [车牌号码],[保险费用],[加油费用],[洗车费用],[费用合计],[百公里油耗] from [费用合计] "
      "order by [车牌号码]"));
  ASSERT_EQ(rs.rowCount(), 3);
  EXPECT_EQ(rs.at(0, 0), QStringLiteral("京A1"));
  EXPECT_EQ(rs.at(0, 1).toDouble(), 0.2);  // from the 3rd on
  // 0.20 insurance plus 300 fuel; the 0.10 of 12-02 dropped out with the second start date.
  EXPECT_EQ(rs.at(0, 4).toDouble(), 300.2);
  EXPECT_EQ(rs.at(0, 5), QStringLiteral("8.05"));
  EXPECT_EQ(rs.at(2, 3).toDouble(), 0.0);  // 粤C3's wash lies before the period
  EXPECT_EQ(rs.at(1, 5), QStringLiteral("0.00"));
  EXPECT_FALSE(app.dm.ADODS_fyhj.isOpen());
  // Over the whole month 0.10 + 0.20 is stored as exactly 0.3.
  costs::rebuildCostTotals(app.dm.mainADOC, QDate(2026, 12, 1), QDate(2026, 12, 15));
  // 0.1 + 0.2 in doubles is 0.30000000000000004 and this comparison is exact, so a sum made in
  // doubles would fail here.
  EXPECT_EQ(app.rows(QStringLiteral("select [保险费用] from [费用合计] where [车牌号码]='京A1'"))
                .at(0, 0)
                .toDouble(),
            0.3);
}

TEST_F(CostTotalsTest, AFailedRebuildLeavesTheTableAsItWas) {
  costs::rebuildCostTotals(app.dm.mainADOC, QDate(2026, 12, 1), QDate(2026, 12, 15));
  // Refuses 沪B2 and lets 京A1 pass, so the rebuild can fail with part of its rows written and has
  // to take them back.
  app.exec(
      QStringLiteral("create trigger refuse before insert on [费用合计] when "
                     "new.[车牌号码]='沪B2' begin select raise(abort, 'refused'); end"));
  TfyhjForm* w = window();
  app.doubles.modal.then([&](QDialog*) {
    w->computeButton()->click();
    EXPECT_TRUE(app.doubles.messages.lastText().contains(QStringLiteral("refused")));
    EXPECT_FALSE(app.windows().ysgc->isVisible());
    EXPECT_FALSE(QApplication::overrideCursor());
    EXPECT_EQ(w->grid()->model()->rowCount(), 0);  // the rows at opening: none
    // A start after the end rebuilds nothing.
    w->startDate()->setValue(QDate(2026, 12, 20));
    // Cleared so that the text read next comes from this attempt and not from the refused one
    // before.
    app.doubles.messages.clear();
    w->computeButton()->click();
    EXPECT_EQ(app.doubles.messages.lastText(), QStringLiteral("开始日期不能晚于结束日期！"));
    w->close();
  });
  w->openWindow();
  EXPECT_EQ(app.count(QStringLiteral("费用合计")), 0);
}

TEST_F(CostTotalsTest, ThePrintedTotalsNameTheComputedPeriodAndAddTheColumns) {
  cost("维修费用", "合计", "2026-12-02", "京A1", 100.5);
  cost("维修费用", "合计", "2026-12-02", "沪B2", 0.25);
  fuel("2026-12-03", "粤C3", 60, 12);
  app.session.setOrganisationName(QString());
  TfyhjForm* w = window();
  reports::RenderedReport printed;
  app.doubles.modal.then([&](QDialog*) {
    w->computeButton()->click();
    // Changing the field without computing must not touch the heading: the printed period stays
    // the one behind the figures, 2026-12-01 to 2026-12-15.
    w->startDate()->setValue(QDate(2026, 11, 1));  // not computed again
    // An empty handler for the preview that print() opens; it has to be queued before that call.
    app.doubles.modal.then([&](QDialog*) {});
    w->print();
    // Rendered before close(), because the dataset is closed again once the window is.
    printed = app.windows().fyhjreport->render(app.dm.ADODS_fyhj);
    w->close();
  });
  w->openWindow();
  const reports::Page& page = printed.pages.front();
  QStringList titles, cells, sums;
  for (const auto& item : page.items) {
    if (item.role == reports::PageItem::Role::Title ||
        item.role == reports::PageItem::Role::TitleLine)
      titles << item.text;
    if (item.role == reports::PageItem::Role::Cell && item.rect.left() < 20) cells << item.text;
    if (item.role == reports::PageItem::Role::Summary) sums << item.text;
  }
  EXPECT_EQ(titles.value(0), QStringLiteral("车辆费用汇总表"));
  EXPECT_EQ(titles.value(1), QStringLiteral("统计时间：2026-12-01 至 2026-12-15"));
  EXPECT_EQ(titles.value(2), QStringLiteral("打印时间：2026-12-15 10:30:00    "));
  EXPECT_EQ(cells,
            (QStringList{QStringLiteral("京A1"), QStringLiteral("沪B2"), QStringLiteral("粤C3")}));
  // The caption, ten cost types in columns 1 to 10, their total in 11 and the consumption in 12.
  // The total adds across the types, 100.75 + 60.00 = 160.75; consumption is a ratio that cannot
  // be added, so it gets hyphens.
  ASSERT_EQ(sums.size(), 13);
  EXPECT_EQ(sums.first(), QStringLiteral("合计"));
  EXPECT_EQ(sums[1], QStringLiteral("100.75"));
  EXPECT_EQ(sums[2], QStringLiteral("60.00"));
  EXPECT_EQ(sums[11], QStringLiteral("160.75"));
  EXPECT_EQ(sums[12], reports::kHyphens);
}

// Figures as large as a fleet's yearly totals print whole in the 14.6 mm
// columns, every digit of the 合计 row and of each vehicle's row.
TEST_F(CostTotalsTest, ThePrintedTotalsCutNoFigure) {
  cost("维修费用", "合计", "2026-12-02", "京A1", 1000000000.00);
  cost("维修费用", "合计", "2026-12-02", "沪B2", 132940358.66);
  fuel("2026-12-03", "京A1", 227452660.49, 12);
  cost("洗车费用", "合计金额", "2026-12-04", "粤C3", 174757033.25);
  costs::rebuildCostTotals(app.dm.mainADOC, QDate(2026, 12, 1), QDate(2026, 12, 15));
  // Opened and closed by hand, as the totals window is not used here. The report keeps its items
  // after the dataset is closed.
  app.dm.ADODS_fyhj.open();
  const reports::RenderedReport r = app.windows().fyhjreport->render(app.dm.ADODS_fyhj);
  app.dm.ADODS_fyhj.close();
  ASSERT_EQ(r.pages.size(), 1u);
  const reports::Page& page = r.pages.front();
  EXPECT_EQ(testsupport::figuresNotFitting(r).join(u'\n').toStdString(), "");
  std::vector<const reports::PageItem*> headings;
  double sumTop = -1;
  for (const auto& item : page.items) {
    if (item.role == reports::PageItem::Role::Heading) headings.push_back(&item);
    if (item.role == reports::PageItem::Role::Summary) sumTop = item.rect.top();
  }
  ASSERT_EQ(headings.size(), 13u);
  // Reads what is printed in one column at a given height. The cell is built from the heading's
  // left edge and width and the row height of 6.6 mm; the plate and consumption columns are 18.5
  // mm wide, the others 14.6 mm.
  auto printed = [&](size_t column, double top) {
    const QRectF cell(headings[column]->rect.left(), top, headings[column]->rect.width(), 6.6);
    EXPECT_NEAR(cell.width(), column == 0 || column == 12 ? 18.5 : 14.6, 1e-9);
    return testsupport::printedIn(page, cell).toStdString();
  };
  EXPECT_EQ(printed(1, sumTop), "1132940358.66");
  EXPECT_EQ(printed(2, sumTop), "227452660.49");
  EXPECT_EQ(printed(3, sumTop), "174757033.25");
  // 1132940358.66 + 227452660.49 + 174757033.25 = 1535150052.40, the sum over all types and
  // vehicles.
  EXPECT_EQ(printed(11, sumTop), "1535150052.40");
  const double firstRow = headings[0]->rect.bottom();
  EXPECT_EQ(printed(1, firstRow), "1000000000.00");
  EXPECT_EQ(printed(11, firstRow), "1227452660.49");
  EXPECT_EQ(printed(1, firstRow + 6.6), "132940358.66");
}

}  // namespace

namespace {

// One vehicle over one period: each figure of its totals is the sum its
// cost register shows for that vehicle and period, to the cent.
TEST_F(CostTotalsTest, AVehiclesTotalsAreItsRegistersSums) {
  // The amount column of each type, at the type's code less one, so the order must follow the
  // codes.
  const char* const amounts[] = {"合计",     "金额", "合计金额", "金额",     "合计金额",
                                 "费用金额", "金额", "费用金额", "合计金额", "费用金额"};
  // Runs on across all the tables. The amounts lie between 0.10 (n = 97) and 1.06 (n = 96), so a
  // row counted wrongly or left out changes the sum.
  int n = 0;
  for (const auto& k : costs::costKinds()) {
    const QByteArray table = k.form.table.toUtf8();
    const char* column = amounts[k.code - 1];
    for (const char* date :
         {"2026-11-30", "2026-12-01", "2026-12-09", "2026-12-15 09:00:00", "2026-12-16"})
      for (const char* plate : {"京A1", "京a1", "沪B2"})
        cost(table.constData(), column, date, plate, 0.01 * (++n % 97) + 0.1);
  }
  const costs::VehicleTotals totals = of("京A1");
  for (const auto& k : costs::costKinds()) {
    SCOPED_TRACE(k.command.toStdString());
    // The register's own dataset, reached through a pointer to member. Other code uses it too, so
    // it is closed before the filter is set, and left closed with the filter off.
    engine::Dataset& ds = app.dm.*(k.reg.dataset);
    ds.close();
    ds.setFilter(engine::Filter::all(
        {engine::Filter::range(QStringLiteral("日期"), QStringLiteral("2026-12-01"),
                               QStringLiteral("2026-12-15")),
         engine::Filter::cond(QStringLiteral("车牌号码"), engine::Filter::Op::Eq,
                              QStringLiteral("京A1"))}));
    ds.setFiltered(true);
    ds.open();
    // Three of the five dates lie in the period, each with 京A1 and 京a1: 3 * 2 = 6.
    EXPECT_EQ(ds.recordCount(), 6);
    EXPECT_EQ(reports::sumText(reports::DatasetRows(ds), k.amountColumn),
              money::format(totals.costs[size_t(k.code - 1)]));
    ds.close();
    ds.setFiltered(false);
  }
}

TEST_F(CostTotalsTest, ARebuildPreparesItsStatementsOnceWhateverTheVehicles) {
  engine::Connection& c = app.dm.mainADOC;
  costs::rebuildCostTotals(c, QDate(2026, 12, 1), QDate(2026, 12, 15));
  // Read after a first rebuild, which has prepared its statements by then.
  const quint64 before = c.statementsPrepared();
  for (int i = 0; i < 40; ++i)
    app.exec(QStringLiteral("insert into [车辆档案] ([车牌号码]) values(:cphm)"),
             {{QStringLiteral("cphm"), QStringLiteral("测%1").arg(i)}});
  // The inserts of this test may prepare statements too, so their share is measured and allowed
  // for. The rebuild over 43 vehicles must then add none.
  const quint64 inserts = c.statementsPrepared() - before;
  costs::rebuildCostTotals(c, QDate(2026, 12, 1), QDate(2026, 12, 15));
  EXPECT_EQ(c.statementsPrepared() - before, inserts);
  EXPECT_EQ(app.count(QStringLiteral("费用合计")), app.count(QStringLiteral("车辆档案")));
}

}  // namespace

namespace {

// Amounts that cannot be added (written by another program, or summing
// beyond a 64-bit count of units) make the totals fail naming the table,
// the vehicle and the column, in the window, the rebuild and the monthly
// figures alike; the previous rows of 费用合计 stay.
TEST_F(CostTotalsTest, AmountsTooLargeToAddNameTheirTablePlateAndColumn) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct Row {
    const char* table;
    const char* column;
    const char* plate;
    double amount;
  } rows[] = {{"维修费用", "合计", "京A1", 1e300},    {"燃料费用", "金额", "沪B2", inf},
              {"燃料费用", "金额", "沪B2", -inf},     {"洗车费用", "合计金额", "京A1", 1e308},
              {"保险费用", "费用金额", "粤C3", 5e16}, {"保险费用", "费用金额", "粤C3", 5e16},
              {"燃料费用", "用油量", "京A1", 1e308},  {"公里数登记", "本月里程", "沪B2", 1e308},
              {"维修费用", "合计", "沪B2", 6e16},     {"其它费用", "费用金额", "沪B2", 6e16}};
  const struct Case {
    // Indexes into rows[]. Two amounts of 5e16 are 5e18 cents each, within the signed 64-bit limit
    // of about 9.22e18, but 1e19 together is beyond it. With 6e16 in two cost types each column
    // still fits and the vehicle's total fails.
    std::vector<int> rows;
    const char* shown;
  } cases[] = {
      {{0}, "表“维修费用”中车牌号码“京A1”的“合计”数额过大，无法合计。"},
      {{1}, "表“燃料费用”中车牌号码“沪B2”的“金额”数额过大，无法合计。"},
      {{2}, "表“燃料费用”中车牌号码“沪B2”的“金额”数额过大，无法合计。"},
      {{3}, "表“洗车费用”中车牌号码“京A1”的“合计金额”数额过大，无法合计。"},
      {{4, 5}, "表“保险费用”中车牌号码“粤C3”的“费用金额”数额过大，无法合计。"},
      {{6}, "表“燃料费用”中车牌号码“京A1”的“用油量”数额过大，无法合计。"},
      {{7}, "表“公里数登记”中车牌号码“沪B2”的“本月里程”数额过大，无法合计。"},
      {{8, 9}, "表“费用合计”中车牌号码“沪B2”的“费用合计”数额过大，无法合计。"},
  };
  // Turns the error into its text; "(no error)" makes a run that succeeds fail the comparison.
  // Exceptions of other types pass through.
  auto message = [](const std::function<void()>& f) {
    try {
      f();
    } catch (const engine::EngineError& e) {
      return e.message().toStdString();
    }
    return std::string("(no error)");
  };
  const QDate from(2026, 12, 1), to(2026, 12, 15);
  costs::rebuildCostTotals(app.dm.mainADOC, from, to);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    for (const char* t : {"维修费用", "燃料费用", "洗车费用", "保险费用", "其它费用"})
      app.exec(QStringLiteral("delete from [%1]").arg(QString::fromUtf8(t)));
    app.exec(QStringLiteral("delete from [公里数登记]"));
    for (const int i : c.rows) {
      const Row& r = rows[i];
      // The mileage table calls its date 登记日期, so its row gets an insert of its own.
      if (QByteArray(r.table) == "公里数登记")
        app.exec(
            QStringLiteral("insert into [公里数登记] ([登记日期],[车牌号码],[本月里程]) "
                           "values('2026-12-05',:p,:a)"),
            {{QStringLiteral("p"), QString::fromUtf8(r.plate)}, {QStringLiteral("a"), r.amount}});
      else
        cost(r.table, r.column, "2026-12-05", r.plate, r.amount);
    }
    const QString shown = QString::fromUtf8(c.shown);
    EXPECT_EQ(message([&] { costs::rebuildCostTotals(app.dm.mainADOC, from, to); }),
              shown.toStdString());
    // The charts' monthly figures, with each vehicle's total.
    EXPECT_EQ(message([&] {
                // Asking for each vehicle's total brings out an overflow between cost types, as in
                // the last case, where each type alone still fits.
                for (const auto& m : costs::costTotalsByMonth(app.dm.mainADOC, from, to))
                  for (const auto& v : m.vehicles) v.total();
              }),
              shown.toStdString());
    // The three rows of the rebuild before the loop must survive each failure.
    EXPECT_EQ(app.count(QStringLiteral("费用合计")), 3);
  }
  // All vehicles added up for the charts: the vehicle that leaves the
  // range is named.
  app.exec(QStringLiteral("delete from [其它费用]"));
  // 沪B2 still has its 6e16 from the last case. Each vehicle fits by itself, and the sum leaves the
  // range when 沪B2 is added to 京A1, so 沪B2 is the one named.
  cost("维修费用", "合计", "2026-12-05", "京A1", 6e16);
  const auto vehicles = costs::costTotals(app.dm.mainADOC, from, to);
  EXPECT_EQ(message([&] { costs::combined(vehicles, QString()); }),
            std::string("表“维修费用”中车牌号码“沪B2”的“合计”数额过大，无法合计。"));
  // Leaves 沪B2 with 6e16 in each of two types, so that again the vehicle's total fails and not a
  // single column.
  app.exec(QStringLiteral("delete from [维修费用] where [车牌号码]='京A1'"));
  app.exec(QStringLiteral("delete from [其它费用]"));
  cost("其它费用", "费用金额", "2026-12-05", "沪B2", 6e16);
  // Through the window: the error box says the same.
  TfyhjForm* w = window();
  app.doubles.modal.then([&](QDialog*) {
    w->computeButton()->click();
    w->close();
  });
  w->openWindow();
  EXPECT_EQ(app.doubles.messages.lastText().toStdString(),
            std::string("表“费用合计”中车牌号码“沪B2”的“费用合计”数额过大，无法合计。"));
  EXPECT_EQ(app.doubles.messages.shown.last().icon, platform::Icon::Error);
}

}  // namespace
