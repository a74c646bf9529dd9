// The printed lists of the cost types 2 to 10 and the repair sheet, on the
// renderer's own output: titles, headings, cell rectangles, the "合计" row
// with its sums and hyphen cells, the rows as the register shows them, and
// the repair sheet's values and ruled form.
#include <gtest/gtest.h>

#include <QDateEdit>

#include "costs/costreports.h"
#include "costs/costs_fixture.h"
#include "costs/wxfyreport.h"
#include "reports/mypreview.h"
#include "support/figures.h"

namespace {

using reports::PageItem;

// Collects the items of one role page by page, in the order each page lists them. Callers index
// the result by position, row after row for cells, so this order must stay.
std::vector<PageItem> itemsOf(const reports::RenderedReport& r, PageItem::Role role) {
  std::vector<PageItem> out;
  for (const reports::Page& p : r.pages)
    for (const PageItem& i : p.items)
      if (i.role == role) out.push_back(i);
  return out;
}

QStringList textsOf(const std::vector<PageItem>& items) {
  QStringList out;
  for (const PageItem& i : items) out << i.text;
  return out;
}

// Gives the first title in page order. A report without one yields "(none)", so the comparison
// fails with readable text instead of calling front() on an empty vector.
QString titleOf(const reports::RenderedReport& r) {
  const auto t = itemsOf(r, PageItem::Role::Title);
  return t.empty() ? QStringLiteral("(none)") : t.front().text;
}

class CostReportsTest : public CostsTest {
 protected:
  // "打印" of the register of a type while it shows its rows; the report
  // the preview holds.
  reports::RenderedReport printed(int code, const std::function<void()>& query = {}) {
    reports::RenderedReport out;
    inRegister(code, [&] {
      if (query) query();
      // Queued before the click, because the preview opens modally during it. The cast relies on
      // the next modal dialog being the preview, so a query must not open a dialog of its own. The
      // report is copied out for use after both windows are closed.
      app.doubles.modal.then([&](QDialog* d) { out = static_cast<TMavoPreview*>(d)->report(); });
      QTest::mouseClick(reg()->button(QStringLiteral("打印")), Qt::LeftButton);
      QTest::mouseClick(reg()->button(QStringLiteral("退出")), Qt::LeftButton);
    });
    return out;
  }
  // Writes a row straight into the table of a type, past the entry form, so figures the form would
  // compute are stored just as given.
  void insert(int code, const engine::Params& values) {
    QStringList columns, params;
    // One loop fills both lists, which keeps column and placeholder in step: 日期 becomes [日期] in
    // the first and :日期 in the second, and its value binds by that name.
    for (const auto& [name, v] : values) {
      columns << QStringLiteral("[%1]").arg(name);
      params << QLatin1Char(':') + name;
    }
    app.exec(QStringLiteral("insert into [%1] (%2) values(%3)")
                 .arg(table(code), columns.join(QLatin1Char(',')), params.join(QLatin1Char(','))),
             values);
  }
};

// ---- the nine lists ----

struct SummaryCase {
  const char* text;
  // May cover several columns: in type 4 the hyphen cell after 合计 spans the plate and both units,
  // 26.5 + 39.7 + 39.7 = 105.9.
  double widthMm;
};
struct ListCase {
  int code;
  double leftMm, rightMm;
  std::vector<std::pair<const char*, double>> headings;  // text, width in mm
  // Cells of the 合计 row from left to right. There can be fewer than headings, as neighbouring
  // columns without a sum may share a hyphen cell, so the two are matched by position on the page
  // and not by index.
  std::vector<SummaryCase> summary;
};

const char* const H = "--------";

// Two rows each: amounts 1.10 and 2.25, whole numbers 2 and 3, fuel 10.5
// and 0.25 litres.
const std::vector<ListCase> kLists = {
    {2,
     28.5,
     30,
     {{"日期", 23.8}, {"车牌号码", 31.8}, {"金额", 31.8}, {"用油量", 31.8}, {"备注", 31.8}},
     {{"合计", 23.8}, {H, 31.8}, {"3.35", 31.8}, {"10.75", 31.8}, {H, 31.8}}},
    {3,
     21,
     21,
     {{"日期", 23.8},
      {"车牌号码", 26.5},
      {"洗车次数", 26.5},
      {"单价金额", 26.5},
      {"合计金额", 31.8},
      {"备注", 32.5}},
     {{"合计", 23.8}, {H, 26.5}, {"5", 26.5}, {H, 26.5}, {"3.35", 31.8}, {H, 32.5}}},
    {4,
     10,
     10,
     {{"日期", 23.8},
      {"车牌号码", 26.5},
      {"使用单位", 39.7},
      {"登记单位", 39.7},
      {"金额", 26.5},
      {"备注", 33.1}},
     {{"合计", 23.8}, {H, 105.9}, {"3.35", 26.5}, {H, 33.1}}},
    {5,
     15,
     15,
     {{"日期", 23.8},
      {"车牌号码", 23.8},
      {"轮胎型号", 26.5},
      {"更换数量", 23.8},
      {"单价金额", 23.8},
      {"合计金额", 23.8},
      {"备注", 31.8}},
     {{"合计", 23.8}, {H, 23.8}, {H, 26.5}, {"5", 23.8}, {H, 23.8}, {"3.35", 23.8}, {H, 31.8}}},
    {6,
     20,
     20,
     {{"日期", 23.8},
      {"车牌号码", 26.5},
      {"费用名称", 39.7},
      {"费用金额", 26.5},
      {"经手人", 21.2},
      {"备注", 31.8}},
     {{"合计", 23.8}, {H, 66.2}, {"3.35", 26.5}, {H, 53.0}}},
    {7,
     10,
     10,
     {{"日期", 23.8},
      {"车牌号码", 26.5},
      {"使用单位", 39.7},
      {"登记单位", 39.7},
      {"金额", 26.5},
      {"备注", 33.1}},
     {{"合计", 23.8}, {H, 105.9}, {"3.35", 26.5}, {H, 33.1}}},
    {8,
     20,
     20,
     {{"日期", 23.8},
      {"车牌号码", 26.5},
      {"交费地点", 39.7},
      {"费用金额", 26.5},
      {"经手人", 21.2},
      {"备注", 31.8}},
     {{"合计", 23.8}, {H, 66.2}, {"3.35", 26.5}, {H, 53.0}}},
    {9,
     15,
     15,
     {{"日期", 23.8},
      {"车牌号码", 23.8},
      {"名称", 26.5},
      {"数量", 23.8},
      {"单价金额", 23.8},
      {"合计金额", 23.8},
      {"备注", 31.8}},
     {{"合计", 23.8}, {H, 23.8}, {H, 26.5}, {"5", 23.8}, {H, 23.8}, {"3.35", 23.8}, {H, 31.8}}},
    {10,
     20,
     20,
     {{"日期", 23.8},
      {"车牌号码", 26.5},
      {"费用名称", 39.7},
      {"费用金额", 26.5},
      {"经手人", 21.2},
      {"备注", 31.8}},
     {{"合计", 23.8}, {H, 66.2}, {"3.35", 26.5}, {H, 53.0}}},
};

// Values of a row of a type's table by the column's type.
engine::Params rowValues(int code, int n) {
  // The day is one digit after a fixed 0, so n must lie between 1 and 9; the tests pass 1 and 2.
  engine::Params p{{QStringLiteral("日期"), QStringLiteral("2026-12-0%1").arg(n)},
                   {QStringLiteral("车牌号码"), QStringLiteral("京A1")},
                   {QStringLiteral("备注"), QStringLiteral("备注%1").arg(n)}};
  // An n other than 1 takes the second set of values. The two rows add up to 1.10 + 2.25 = 3.35,
  // the money sum in kLists.
  const QString money = n == 1 ? QStringLiteral("1.10") : QStringLiteral("2.25");
  const qint64 whole = n == 1 ? 2 : 3;
  // Runs over the form's fields, so the row fits whichever type is asked for. The three columns
  // set above are skipped, as the insert would otherwise name them twice.
  for (const auto& f : costs::costKind(code).form.fields) {
    if (f.column == QStringLiteral("日期") || f.column == QStringLiteral("车牌号码") ||
        f.column == QStringLiteral("备注"))
      continue;
    // Computed columns get the same amount as entered ones and nothing multiplies here: a row may
    // hold the count 2, the unit price 1.10 and the total 1.10. The lists must add up what is
    // stored.
    switch (f.kind) {
      case FieldKind::Money:
      case FieldKind::Computed:
        p.append({f.column, money});
        break;
      case FieldKind::WholeNumber:
        p.append({f.column, whole});
        break;
      case FieldKind::Decimal:
        p.append({f.column, n == 1 ? 10.5 : 0.25});
        break;
      default:
        p.append({f.column, QStringLiteral("%1%2").arg(f.column).arg(n)});
    }
  }
  return p;
}

// Takes the nine types in turn. Rows of one type do not show in the list of the next, as each type
// has its own table, and the trace names the type that failed.
TEST_F(CostReportsTest, EachListPrintsItsColumnsRowsAndTotalRow) {
  app.session.setOrganisationName(QStringLiteral("蓝湖运输公司"));
  for (const ListCase& c : kLists) {
    SCOPED_TRACE(c.code);
    insert(c.code, rowValues(c.code, 1));
    insert(c.code, rowValues(c.code, 2));
    const reports::RenderedReport r = printed(c.code);
    EXPECT_EQ(r.paperMm, QSizeF(210, 297));
    EXPECT_DOUBLE_EQ(r.margins.top, 10);
    EXPECT_DOUBLE_EQ(r.margins.bottom, 10);
    EXPECT_DOUBLE_EQ(r.margins.left, c.leftMm);
    EXPECT_DOUBLE_EQ(r.margins.right, c.rightMm);
    ASSERT_EQ(r.pages.size(), 1u);
    EXPECT_EQ(titleOf(r), QStringLiteral("蓝湖运输公司") + costs::costKind(c.code).reg.printTitle);
    const QFont title = itemsOf(r, PageItem::Role::Title).front().font;
    EXPECT_DOUBLE_EQ(title.pointSizeF(), 16);
    EXPECT_TRUE(title.bold());

    // Headings, then two rows, then the total row: cells touching from
    // the left margin, each band 6.6 mm below the one before.
    const auto headings = itemsOf(r, PageItem::Role::Heading);
    const auto cells = itemsOf(r, PageItem::Role::Cell);
    const auto summary = itemsOf(r, PageItem::Role::Summary);
    // These sizes must hold before anything is indexed: type 3, for example, needs 6 headings, 12
    // cells and 6 total cells.
    ASSERT_EQ(headings.size(), c.headings.size());
    ASSERT_EQ(cells.size(), 2 * c.headings.size());
    ASSERT_EQ(summary.size(), c.summary.size());
    double x = c.leftMm;
    for (size_t i = 0; i < headings.size(); ++i) {
      EXPECT_EQ(headings[i].text, QString::fromUtf8(c.headings[i].first));
      EXPECT_NEAR(headings[i].rect.left(), x, 1e-9);
      EXPECT_NEAR(headings[i].rect.width(), c.headings[i].second, 1e-9);
      EXPECT_NEAR(headings[i].rect.height(), 6.6, 1e-9);
      EXPECT_TRUE(headings[i].border);
      EXPECT_EQ(headings[i].alignment, Qt::AlignLeft | Qt::AlignVCenter);
      for (int row = 0; row < 2; ++row) {
        // Cells come row after row, so row 1, column 2 of the five-column fuel list is item 1 * 5
        // + 2 = 7.
        const PageItem& cell = cells[size_t(row) * headings.size() + i];
        EXPECT_EQ(cell.rect.left(), headings[i].rect.left());
        EXPECT_NEAR(cell.rect.top(), headings[i].rect.top() + 6.6 * (row + 1), 1e-9);
        EXPECT_TRUE(cell.border);
      }
      x += c.headings[i].second;
    }
    EXPECT_EQ(cells[0].text, QStringLiteral("2026-12-01"));
    EXPECT_EQ(cells[headings.size()].text, QStringLiteral("2026-12-02"));
    EXPECT_EQ(cells.back().text, QStringLiteral("备注2"));
    x = c.leftMm;
    for (size_t i = 0; i < summary.size(); ++i) {
      EXPECT_EQ(summary[i].text, QString::fromUtf8(c.summary[i].text)) << i;
      EXPECT_NEAR(summary[i].rect.left(), x, 1e-9);
      EXPECT_NEAR(summary[i].rect.width(), c.summary[i].widthMm, 1e-9) << i;
      // Three bands lie above the total row, the headings and two rows, which puts it 19.8 mm
      // below the top of the headings.
      EXPECT_NEAR(summary[i].rect.top(), headings[0].rect.top() + 3 * 6.6, 1e-9);
      EXPECT_TRUE(summary[i].border);
      x += c.summary[i].widthMm;
    }
    // The total row ends where the last heading ends, so a merged hyphen cell must be as wide as
    // the columns it replaces.
    EXPECT_NEAR(x, headings.back().rect.right(), 1e-9);
  }
}

// The largest figures the entry forms take (15 digits before the point),
// three rows of them: every figure of every list prints whole in its cell,
// the sums of the 合计 row too.
TEST_F(CostReportsTest, TheLargestFiguresPrintWholeInEveryList) {
  for (const ListCase& c : kLists) {
    SCOPED_TRACE(c.code);
    engine::Params p = rowValues(c.code, 1);
    // The money sums of the 合计 row (3.35 in the two-row lists).
    const auto amounts =
        std::count_if(c.summary.begin(), c.summary.end(),
                      [](const SummaryCase& s) { return QByteArray(s.text) == "3.35"; });
    for (auto& [column, value] : p)
      for (const auto& f : costs::costKind(c.code).form.fields) {
        if (f.column != column) continue;
        if (f.kind == FieldKind::Money || f.kind == FieldKind::Computed)
          value = QStringLiteral("999999999999999.99");
        if (f.kind == FieldKind::WholeNumber) value = qint64(999999999999999);
        if (f.kind == FieldKind::Decimal) value = 12345678.123456;
      }
    for (int n = 0; n < 3; ++n) insert(c.code, p);
    const reports::RenderedReport r = printed(c.code);
    ASSERT_EQ(r.pages.size(), 1u);
    EXPECT_EQ(testsupport::figuresNotFitting(r).join(u'\n').toStdString(), "");
    const auto headings = itemsOf(r, PageItem::Role::Heading);
    const double sumTop = itemsOf(r, PageItem::Role::Summary).front().rect.top();
    int wholeSums = 0;
    // 3 * 999999999999999.99 is 2999999999999999.97 on paper. Doubles of that size lie 0.125
    // apart, so the amount itself becomes 1000000000000000 and the sum expected here is
    // 3000000000000000.00. Whole-number sums print without decimals and are not counted.
    for (const PageItem& h : headings)
      if (testsupport::printedIn(r.pages[0], QRectF(h.rect.left(), sumTop, h.rect.width(), 6.6)) ==
          QStringLiteral("3000000000000000.00"))
        ++wholeSums;
    EXPECT_EQ(wholeSums, amounts);
  }
}

TEST_F(CostReportsTest, FuelListOfOneVehicleInMayPrintsItsRowsAndSums) {
  struct Fuel {
    const char* date;
    const char* plate;
    const char* amount;
    double litres;
  };
  // The dates are out of order and both end days of May are present. 2026-04-30 and 2026-06-01
  // miss the period by a day and 沪B2 lies inside it with another plate, so three of the six rows
  // remain.
  for (const Fuel& f : std::vector<Fuel>{{"2026-05-31", "京A1", "300.10", 40.25},
                                         {"2026-04-30", "京A1", "99.00", 10},
                                         {"2026-05-01", "京A1", "250.20", 35.5},
                                         {"2026-05-15", "沪B2", "88.00", 12},
                                         {"2026-06-01", "京A1", "77.00", 9},
                                         {"2026-05-20", "京A1", "0.10", 0.1}})
    insert(2, {{QStringLiteral("日期"), QString::fromUtf8(f.date)},
               {QStringLiteral("车牌号码"), QString::fromUtf8(f.plate)},
               {QStringLiteral("金额"), QString::fromUtf8(f.amount)},
               {QStringLiteral("用油量"), f.litres}});
  const reports::RenderedReport r = printed(2, [&] {
    reg()->startDate()->setDate(QDate(2026, 5, 1));
    reg()->endDate()->setDate(QDate(2026, 5, 31));
    reg()->plateList()->setCurrentText(QStringLiteral("京A1"));
    QTest::mouseClick(reg()->queryButton(), Qt::LeftButton);
  });
  const auto cells = itemsOf(r, PageItem::Role::Cell);
  QStringList dates, plates;
  for (size_t i = 0; i < cells.size(); i += 5) {
    dates << cells[i].text;
    plates << cells[i + 1].text;
  }
  // Sorted by date, though 2026-05-31 was inserted first; both end days belong to the period.
  EXPECT_EQ(dates, (QStringList{QStringLiteral("2026-05-01"), QStringLiteral("2026-05-20"),
                                QStringLiteral("2026-05-31")}));
  EXPECT_EQ(plates.count(QStringLiteral("京A1")), 3);
  // 250.20 + 0.10 + 300.10 = 550.40 and 35.5 + 0.1 + 40.25 = 75.85.
  EXPECT_EQ(textsOf(itemsOf(r, PageItem::Role::Summary)),
            (QStringList{QStringLiteral("合计"), QString::fromUtf8(H), QStringLiteral("550.40"),
                         QStringLiteral("75.85"), QString::fromUtf8(H)}));
}

TEST_F(CostReportsTest, AnEmptyListStillPrintsItsHeadingsOneEmptyRowAndTheTotalRow) {
  const reports::RenderedReport r = printed(5);
  ASSERT_EQ(r.pages.size(), 1u);
  EXPECT_EQ(textsOf(itemsOf(r, PageItem::Role::Heading)).at(3), QStringLiteral("更换数量"));
  const QStringList cells = textsOf(itemsOf(r, PageItem::Role::Cell));
  EXPECT_EQ(cells, QStringList(7, QString()));
  // A sum over no rows keeps the format of its column, "0" for the count and "0.00" for the money.
  EXPECT_EQ(textsOf(itemsOf(r, PageItem::Role::Summary)),
            (QStringList{QStringLiteral("合计"), QString::fromUtf8(H), QString::fromUtf8(H),
                         QStringLiteral("0"), QString::fromUtf8(H), QStringLiteral("0.00"),
                         QString::fromUtf8(H)}));
}

TEST_F(CostReportsTest, ALongListHeadsEveryPageAndTotalsAllRowsOnce) {
  // day % 15 spreads the 60 rows over the days from 2026-12-01 to 2026-12-15, four to a day; day
  // 15 falls back on the first.
  for (int day = 1; day <= 60; ++day)
    insert(6, {{QStringLiteral("日期"), QDate(2026, 12, 1).addDays(day % 15).toString(Qt::ISODate)},
               {QStringLiteral("车牌号码"), QStringLiteral("京A1")},
               {QStringLiteral("费用金额"), QStringLiteral("0.10")}});
  const reports::RenderedReport r = printed(6);
  // The margins leave 297 - 20 = 277 mm, room for 41 bands of 6.6 mm at the very most, so 60 rows
  // need a second page.
  ASSERT_EQ(r.pages.size(), 2u);
  int rows = 0;
  for (const reports::Page& page : r.pages) {
    QStringList headings;
    for (const PageItem& i : page.items) {
      if (i.role == PageItem::Role::Heading) headings << i.text;
      // A row is counted by its first cell, the one at type 6's left margin of 20 mm.
      if (i.role == PageItem::Role::Cell && i.rect.left() == 20) ++rows;
    }
    EXPECT_EQ(headings.size(), 6);
    EXPECT_EQ(headings.value(2), QStringLiteral("费用名称"));
  }
  EXPECT_EQ(rows, 60);
  const auto summary = itemsOf(r, PageItem::Role::Summary);
  // Four cells over both pages together mean that the total row is printed once and not once per
  // page.
  ASSERT_EQ(summary.size(), 4u);
  EXPECT_EQ(summary[2].text, QStringLiteral("6.00"));
}

TEST_F(CostReportsTest, TheTitleIsTheOrganisationNameAndTheSuffixOrTheSuffixAlone) {
  // Type 1 prints the register's current row as a sheet, so its table gets one. The other types
  // here print from empty tables.
  insert(1, {{QStringLiteral("日期"), QStringLiteral("2026-12-01")},
             {QStringLiteral("车牌号码"), QStringLiteral("京A1")}});
  const struct {
    const char* organisation;
    int code;
    const char* title;
  } cases[] = {{"", 1, "车辆维修登记表"},
               {"", 2, "加油费用统计表"},
               {"", 10, "其它费用统计表"},
               {"蓝湖运输公司", 1, "蓝湖运输公司车辆维修登记表"},
               {"蓝湖运输公司", 9, "蓝湖运输公司蓬靠费用统计表"},
               // The name as saved last.
               {"蓝湖物流", 4, "蓝湖物流养路费用统计表"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    // Set anew before each print, so the title has to follow the name of that moment; the last
    // case replaces a name already printed.
    app.session.setOrganisationName(QString::fromUtf8(c.organisation));
    EXPECT_EQ(titleOf(printed(c.code)), QString::fromUtf8(c.title));
  }
}

// ---- the repair sheet ----

class RepairSheetTest : public CostReportsTest {
 protected:
  static constexpr double kTop = 32, kLeft = 16;
  static constexpr double kRow = TwxfyreportForm::kRowHeightMm;
  // The ruled cell holding a point of the form, in millimetres from the
  // form's top-left corner.
  static const PageItem* cellAt(const reports::RenderedReport& r, double x, double y) {
    // y counts from the top of the ruled table and not of the page: 0 is the header row, kRow * 12
    // the remark.
    const QPointF p(kLeft + x, kTop + TwxfyreportForm::kTableTopMm + y);
    // Searches the first page and gives the first match. contains() accepts points on the edge
    // too, where two touching cells would both match, so callers probe inside a cell. The pointer
    // leads into the report, which must outlive it.
    for (const PageItem& i : r.pages.at(0).items)
      if (i.role == PageItem::Role::Fixed && i.border && i.rect.contains(p)) return &i;
    return nullptr;
  }
  static QString textAt(const reports::RenderedReport& r, double x, double y) {
    const PageItem* i = cellAt(r, x, y);
    // "(none)" keeps a missing cell apart from a blank one, so expecting an empty text also proves
    // that the cell is there.
    return i ? i->text : QStringLiteral("(none)");
  }
};

TEST_F(RepairSheetTest, TwoPartLinesPrintWithTheOtherLinesAndTheZeroLabourBlank) {
  app.session.setOrganisationName(QStringLiteral("蓝湖运输公司"));
  // This row must not be printed: selecting row 1, counted from 0, makes the later one of 京A1 the
  // current row.
  insert(1, {{QStringLiteral("日期"), QStringLiteral("2026-12-02")},
             {QStringLiteral("车牌号码"), QStringLiteral("沪B2")}});
  insert(1, {{QStringLiteral("日期"), QStringLiteral("2026-12-03")},
             {QStringLiteral("车牌号码"), QStringLiteral("京A1")},
             {QStringLiteral("经手人"), QStringLiteral("张三")},
             {QStringLiteral("零件名称1"), QStringLiteral("机油")},
             {QStringLiteral("金额1"), 120.5},
             {QStringLiteral("零件名称2"), QStringLiteral("空气滤芯")},
             {QStringLiteral("金额2"), 35},
             {QStringLiteral("金额3"), 0},
             {QStringLiteral("工时费"), 0},
             {QStringLiteral("合计"), 155.5},
             {QStringLiteral("备注"), QStringLiteral("例行保养")}});
  // The register's current row is printed.
  const reports::RenderedReport r = printed(1, [&] { reg()->grid()->selectRow(1); });
  ASSERT_EQ(r.pages.size(), 1u);
  EXPECT_EQ(r.paperMm, QSizeF(210, 297));
  EXPECT_DOUBLE_EQ(r.margins.top, 32);
  EXPECT_DOUBLE_EQ(r.margins.bottom, 30);
  EXPECT_DOUBLE_EQ(r.margins.left, 16);
  EXPECT_DOUBLE_EQ(r.margins.right, 16);
  const auto title = itemsOf(r, PageItem::Role::Title);
  ASSERT_EQ(title.size(), 1u);
  EXPECT_EQ(title[0].text, QStringLiteral("蓝湖运输公司车辆维修登记表"));
  EXPECT_DOUBLE_EQ(title[0].font.pointSizeF(), 22);
  EXPECT_TRUE(title[0].font.bold());

  const double mid = kRow / 2;
  // Captions and values alternate in the header row. By the widths in the next test its cells
  // begin at about 0, 21.2, 53.0, 79.5, 119.2 and 145.7 mm, so 80 and 120 lie just inside theirs.
  EXPECT_EQ(textAt(r, 10, mid), QStringLiteral("日期"));
  EXPECT_EQ(textAt(r, 30, mid), QStringLiteral("2026-12-03"));
  EXPECT_EQ(textAt(r, 60, mid), QStringLiteral("车牌号码"));
  EXPECT_EQ(textAt(r, 80, mid), QStringLiteral("京A1"));
  EXPECT_EQ(textAt(r, 120, mid), QStringLiteral("经手人"));
  EXPECT_EQ(textAt(r, 170, mid), QStringLiteral("张三"));
  QStringList names, amounts;
  // Row 0 is the header, so part line i lies in row 1 + i. The name is read at 60 mm, the amount
  // at 150 mm.
  for (int i = 0; i < 10; ++i) {
    names << textAt(r, 60, kRow * (1 + i) + mid);
    amounts << textAt(r, 150, kRow * (1 + i) + mid);
  }
  // All ten lines start as blank and the two with values are set. 金额3 is stored as 0 and still
  // expected blank, like the lines without a value.
  QStringList expectedNames(10, QString()), expectedAmounts(10, QString());
  expectedNames[0] = QStringLiteral("机油");
  expectedNames[1] = QStringLiteral("空气滤芯");
  expectedAmounts[0] = QStringLiteral("120.50");
  expectedAmounts[1] = QStringLiteral("35.00");
  EXPECT_EQ(names, expectedNames);
  EXPECT_EQ(amounts, expectedAmounts);
  // Row 11 holds labour and total, row 12 the remark: the header row and ten part lines come
  // before them.
  EXPECT_EQ(textAt(r, 10, kRow * 11 + mid), QStringLiteral("工时费"));
  EXPECT_EQ(textAt(r, 60, kRow * 11 + mid), QString());
  EXPECT_EQ(textAt(r, 110, kRow * 11 + mid), QStringLiteral("合计"));
  EXPECT_EQ(textAt(r, 150, kRow * 11 + mid), QStringLiteral("155.50"));
  EXPECT_EQ(textAt(r, 10, kRow * 12 + mid), QStringLiteral("备注"));
  EXPECT_EQ(textAt(r, 100, kRow * 12 + mid), QStringLiteral("例行保养"));
}

TEST_F(RepairSheetTest, TheFormIsRuledInTouchingCellsWithItsCaptionsStacked) {
  insert(1, {{QStringLiteral("日期"), QStringLiteral("2026-12-03")},
             {QStringLiteral("车牌号码"), QStringLiteral("京A1")}});
  const reports::RenderedReport r = printed(1);
  const double width = TwxfyreportForm::kWidthMm;
  EXPECT_NEAR(width, 177.3, 0.05);
  EXPECT_NEAR(kRow, 15.9, 0.05);
  // Each row's cells from the left edge to the right edge, without gaps:
  // the header row, a part line, the labour row and the remark.
  const struct {
    double y;
    std::vector<double> widths;
  } rows[] = {{0, {21.2, 31.8, 26.5, 39.7, 26.5, 31.8}},
              {kRow * 5, {21.2, 80.7, 21.2, 54.2}},
              {kRow * 11, {21.2, 80.7, 21.2, 54.2}},
              {kRow * 12, {21.2, 156.1}}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.y);
    double x = 0;
    for (double w : row.widths) {
      // A point 0.5 mm right of the last edge and 1 mm below the row's top falls inside the next
      // cell and not on a shared line.
      const PageItem* cell = cellAt(r, x + 0.5, row.y + 1);
      ASSERT_NE(cell, nullptr);
      EXPECT_NEAR(cell->rect.left(), kLeft + x, 0.05);
      EXPECT_NEAR(cell->rect.width(), w, 0.06);  // the designed widths to 0.1 mm
      // Continues from the cell's real edge and not from the rounded width, or the roundings would
      // add up: the header widths make 177.5 mm against a form of 177.3 mm.
      x = cell->rect.right() - kLeft;
    }
    EXPECT_NEAR(x, width, 1e-9);
  }
  // The caption cells span the ten part lines; their characters stand one
  // under another inside them.
  for (const double x : {10.0, 110.0}) {
    const PageItem* caption = cellAt(r, x, kRow * 5);
    ASSERT_NE(caption, nullptr);
    EXPECT_NEAR(caption->rect.height(), 10 * kRow, 1e-9);
    EXPECT_NEAR(caption->rect.top(), kTop + TwxfyreportForm::kTableTopMm + kRow, 1e-9);
    QString stacked;
    // Starts above the form, so the first character passes; those after it must lie strictly lower
    // than the one before.
    double lastTop = 0;
    for (const PageItem& i : r.pages[0].items)
      if (!i.border && i.role == PageItem::Role::Fixed && caption->rect.contains(i.rect)) {
        EXPECT_GT(i.rect.top(), lastTop);
        lastTop = i.rect.top();
        stacked += i.text;
      }
    EXPECT_EQ(stacked, x < 50 ? QStringLiteral("零件名称") : QStringLiteral("金额"));
  }
  // The whole form lies within the printable height.
  EXPECT_LE(kTop + TwxfyreportForm::kTableTopMm + 13 * kRow, 297 - 30);
}

// Amounts of thirteen digits before the point print whole in the sheet's
// cells (beyond fifteen the sheet leaves an amount blank).
TEST_F(RepairSheetTest, TheLargestAmountsPrintWhole) {
  // The total is negative, which adds a sign to the longest figure. It is not the sum of the parts
  // either: the sheet prints the stored value.
  engine::Params p{{QStringLiteral("日期"), QStringLiteral("2026-12-03")},
                   {QStringLiteral("车牌号码"), QStringLiteral("京A1")},
                   {QStringLiteral("工时费"), QStringLiteral("9999999999999.99")},
                   {QStringLiteral("合计"), QStringLiteral("-9999999999999.99")}};
  for (int i = 1; i <= 10; ++i)
    p.append({QStringLiteral("金额%1").arg(i), QStringLiteral("9999999999999.99")});
  insert(1, p);
  const reports::RenderedReport r = printed(1);
  EXPECT_EQ(testsupport::figuresNotFitting(r).join(u'\n').toStdString(), "");
  const PageItem* total = cellAt(r, 150, kRow * 11 + kRow / 2);
  ASSERT_NE(total, nullptr);
  EXPECT_EQ(testsupport::printedIn(r.pages[0], total->rect), QStringLiteral("-9999999999999.99"));
}

TEST_F(RepairSheetTest, AmountsPrintWithTwoDecimalsAndBlankWhenZeroOrAbsent) {
  const struct {
    // A default Value stands for a column without a value. 0.004 is 0.00 at two decimals and so
    // prints blank as well; 2.675 must give 2.68 although the nearest double lies slightly below
    // it.
    engine::Value stored;
    const char* printed;
  } cases[] = {{engine::Value(), ""}, {0.0, ""},           {0.004, ""},     {0.1, "0.10"},
               {12, "12.00"},         {1234.5, "1234.50"}, {-3.2, "-3.20"}, {2.675, "2.68"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.printed);
    // The row of the case before has to go, so that the sheet prints the one inserted next.
    app.exec(QStringLiteral("delete from [维修费用]"));
    // The same value goes into the tenth part line, the labour and the total, which holds the
    // three places to one rule.
    insert(1, {{QStringLiteral("日期"), QStringLiteral("2026-12-03")},
               {QStringLiteral("车牌号码"), QStringLiteral("京A1")},
               {QStringLiteral("金额10"), c.stored},
               {QStringLiteral("工时费"), c.stored},
               {QStringLiteral("合计"), c.stored}});
    const reports::RenderedReport r = printed(1);
    EXPECT_EQ(textAt(r, 150, kRow * 10 + kRow / 2), QString::fromUtf8(c.printed));
    EXPECT_EQ(textAt(r, 60, kRow * 11 + kRow / 2), QString::fromUtf8(c.printed));
    EXPECT_EQ(textAt(r, 150, kRow * 11 + kRow / 2), QString::fromUtf8(c.printed));
  }
}

}  // namespace
