// The banded renderer: bands, page breaks, sums and the drawn cells.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPicture>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <climits>
#include <map>
#include <set>
#include <tuple>

#include "engine/error.h"
#include "kit/listreport.h"
#include "reports/render/fit.h"
#include "reports/render/output.h"
#include "reports/render/renderer.h"
#include "support/figures.h"
#include "support/fixture.h"

namespace {

using reports::PageItem;
using Role = reports::PageItem::Role;
using T = engine::ColumnType;

// Millimetres. Takes up the rounding of added doubles and is far too small to hide a misplaced
// cell.
constexpr double kEps = 1e-6;

// The pointers lead into the page, so the page must outlive them: keep the report in a variable.
// Items keep their order on the page, and the tests rely on that when they take cells row by row
// by index.
std::vector<const PageItem*> itemsOf(const reports::Page& page, Role role) {
  std::vector<const PageItem*> out;
  for (const PageItem& i : page.items)
    if (i.role == role) out.push_back(&i);
  return out;
}

// Keeps the order of the items, so a comparison with a list checks order as well as texts.
QStringList textsOf(const std::vector<const PageItem*>& items) {
  QStringList out;
  for (const PageItem* i : items) out << i->text;
  return out;
}

// Three columns over plain rows: name, quantity (whole numbers), amount (money).
reports::ReportLayout listLayout() {
  reports::ReportLayout l;
  l.name = QStringLiteral("测试清单");
  l.title.text = QStringLiteral("某单位测试清单");
  // Together 97.3 mm, well within the 190 mm that A4 leaves between margins of 10 mm, so the
  // widths are printed as given.
  l.columns = {{QStringLiteral("名称"), QStringLiteral("名称"), 40},
               {QStringLiteral("数量"), QStringLiteral("数量"), 25.5},
               {QStringLiteral("金额"), QStringLiteral("金额"), 31.8}};
  // One summary cell stands under each column: the caption under the names and a sum under each
  // number column.
  l.summary.kind = reports::Summary::Kind::Row;
  l.summary.cells = {reports::SummaryCell::fixed(QStringLiteral("合计")),
                     reports::SummaryCell::sum(QStringLiteral("数量")),
                     reports::SummaryCell::sum(QStringLiteral("金额"))};
  return l;
}

// Rows count from 1, so the quantities add up to n(n+1)/2 and the amounts to a quarter of that: 79
// rows give 3160, and 200 rows give 20100 and 5025.00. Quarters are exact in binary, so the
// amounts themselves bring no rounding.
reports::PlainRows numberedRows(int n) {
  reports::PlainRows rows({QStringLiteral("名称"), QStringLiteral("数量"), QStringLiteral("金额")},
                          {T::Text, T::Integer, T::Money});
  for (int i = 1; i <= n; ++i) rows.addRow({QStringLiteral("第%1行").arg(i), qint64(i), 0.25 * i});
  return rows;
}

TEST(ReportRender, EmptyDatasetPrintsOnePageWithOneRuledEmptyRowAndTheSummary) {
  testsupport::TestApp app;
  // A reference to the application's own dataset. It is opened here and closed again at the end of
  // the test.
  engine::Dataset& ds = app.dm.ADODS_clda;
  ds.open();
  ASSERT_TRUE(ds.isEmpty());
  reports::ReportLayout l;
  l.title.text = QStringLiteral("车辆档案列表");
  l.columns = {{QStringLiteral("车牌号码"), QStringLiteral("车牌号码"), reports::pxToMm(80)},
               {QStringLiteral("驾驶员"), QStringLiteral("驾驶员"), reports::pxToMm(80)},
               {QStringLiteral("购入价格"), QStringLiteral("购入价格"), reports::pxToMm(120)}};
  l.summary.kind = reports::Summary::Kind::Row;
  // The caption spans two columns, which puts the sum under the third. That is why three columns
  // give only two summary texts below.
  l.summary.cells = {reports::SummaryCell::fixed(QStringLiteral("合计"), 2),
                     reports::SummaryCell::sum(QStringLiteral("购入价格"))};

  const reports::RenderedReport r = reports::render(l, reports::DatasetRows(ds));

  ASSERT_EQ(r.pages.size(), 1u);
  const reports::Page& p = r.pages[0];
  EXPECT_EQ(textsOf(itemsOf(p, Role::Title)), QStringList{QStringLiteral("车辆档案列表")});
  EXPECT_EQ(textsOf(itemsOf(p, Role::Heading)),
            (QStringList{QStringLiteral("车牌号码"), QStringLiteral("驾驶员"),
                         QStringLiteral("购入价格")}));
  const auto cells = itemsOf(p, Role::Cell);
  // One row of three columns: without data a single blank row is still drawn, with borders and at
  // the usual height of 6.6 mm.
  ASSERT_EQ(cells.size(), 3u);
  for (const PageItem* c : cells) {
    EXPECT_TRUE(c->text.isEmpty());
    EXPECT_TRUE(c->border);
    EXPECT_NEAR(c->rect.height(), 6.6, kEps);
  }
  // The sum over no rows is printed as zero in the money form, not left blank.
  EXPECT_EQ(textsOf(itemsOf(p, Role::Summary)),
            (QStringList{QStringLiteral("合计"), QStringLiteral("0.00")}));
  ds.close();
}

TEST(ReportRender, EmptyReportWithoutSummaryHasNoSummaryBand) {
  reports::ReportLayout l = listLayout();
  // A default summary has no band at all. The blank row does not depend on it and is still drawn,
  // as its three cells show.
  l.summary = {};
  const reports::RenderedReport r = reports::render(l, numberedRows(0));
  ASSERT_EQ(r.pages.size(), 1u);
  EXPECT_EQ(itemsOf(r.pages[0], Role::Cell).size(), 3u);
  EXPECT_TRUE(itemsOf(r.pages[0], Role::Summary).empty());
}

TEST(ReportRender, LongListRepeatsHeadingsAndKeepsRowsAboveTheBottomMargin) {
  const reports::ReportLayout l = listLayout();
  const int n = 200;
  const reports::RenderedReport r = reports::render(l, numberedRows(n));
  // The first page holds 39 rows and later ones 40, so five pages take 199 and the 200th row goes
  // to a sixth, together with the summary.
  ASSERT_GT(r.pages.size(), 4u);
  // Rows may reach down to here: 297 less the bottom margin of 10, so 287 mm on A4.
  const double limit = l.paperMm.height() - l.margins.bottom;

  int expectedRow = 0;
  for (size_t p = 0; p < r.pages.size(); ++p) {
    const reports::Page& page = r.pages[p];
    // Title on the first page only; headings at the top of every page.
    EXPECT_EQ(itemsOf(page, Role::Title).size(), p == 0 ? 1u : 0u) << p;
    const auto headings = itemsOf(page, Role::Heading);
    ASSERT_EQ(headings.size(), 3u) << p;
    // The title band takes room on the first page only. On later pages the headings start right at
    // the top margin.
    const double headTop = l.margins.top + (p == 0 ? l.title.heightMm : 0);
    EXPECT_NEAR(headings[0]->rect.top(), headTop, kEps) << p;

    // Starts at the lower edge of the headings and moves down with each row, so the first row is
    // checked against the headings and the others against the row before.
    double lastBottom = headings[0]->rect.bottom();
    const auto cells = itemsOf(page, Role::Cell);
    // Cells come row by row, three to a row. The loop steps by three and looks at the first cell
    // of each row.
    ASSERT_EQ(cells.size() % 3, 0u);
    for (size_t i = 0; i < cells.size(); i += 3) {
      // Rows follow each other without gaps, in order, and never cross the margin.
      EXPECT_EQ(cells[i]->row, expectedRow);
      EXPECT_EQ(cells[i]->text, QStringLiteral("第%1行").arg(expectedRow + 1));
      EXPECT_NEAR(cells[i]->rect.top(), lastBottom, kEps);
      EXPECT_LE(cells[i]->rect.bottom(), limit + kEps);
      lastBottom = cells[i]->rect.bottom();
      ++expectedRow;
    }
    // A page ends only when the next row would not have fitted.
    if (p + 1 < r.pages.size()) {
      EXPECT_GT(lastBottom + l.rowHeightMm, limit) << p;
    }
    // Wants the summary missing on all pages but the last, and present there.
    EXPECT_EQ(itemsOf(page, Role::Summary).empty(), p + 1 < r.pages.size()) << p;
  }
  // Together with the check of the order above, this shows that no row was lost or printed twice
  // at a page break.
  EXPECT_EQ(expectedRow, n);

  // Sums over every printed row, not per page, in each column's number form.
  const auto summary = itemsOf(r.pages.back(), Role::Summary);
  EXPECT_EQ(textsOf(summary), (QStringList{QStringLiteral("合计"), QStringLiteral("20100"),
                                           QStringLiteral("5025.00")}));
  const auto lastCells = itemsOf(r.pages.back(), Role::Cell);
  // The band of sums follows the last row at once and is not pushed to the foot of the page.
  EXPECT_NEAR(summary[0]->rect.top(), lastCells.back()->rect.bottom(), kEps);
}

TEST(ReportRender, SummaryThatDoesNotFitMovesToANewPageUnderHeadings) {
  // A4 with 10 mm margins: 39 rows fill the first page below title and
  // headings, 40 the second; the summary no longer fits after row 79.
  const reports::RenderedReport r = reports::render(listLayout(), numberedRows(79));
  ASSERT_EQ(r.pages.size(), 3u);
  EXPECT_EQ(itemsOf(r.pages[0], Role::Cell).size(), 39u * 3);
  EXPECT_EQ(itemsOf(r.pages[1], Role::Cell).size(), 40u * 3);
  const reports::Page& last = r.pages[2];
  // A page that only takes the summary gets no blank row. That row belongs to a report without
  // data.
  EXPECT_TRUE(itemsOf(last, Role::Cell).empty());
  const auto headings = itemsOf(last, Role::Heading);
  ASSERT_EQ(headings.size(), 3u);
  const auto summary = itemsOf(last, Role::Summary);
  ASSERT_EQ(summary.size(), 3u);
  EXPECT_NEAR(summary[0]->rect.top(), headings[0]->rect.bottom(), kEps);
  EXPECT_EQ(summary[1]->text, QStringLiteral("3160"));
}

// The vehicle list's eight columns (710 designer pixels, 187.9 mm) over n rows.
reports::ReportLayout vehicleListLayout() {
  reports::ReportLayout l;
  l.name = QStringLiteral("车辆档案列表");
  l.title.text = QStringLiteral("车辆档案列表");
  // Title and width in designer pixels. The title serves both as heading and as field name, so
  // vehicleRows can take its fields from the layout.
  const std::pair<const char*, double> columns[] = {
      {"车牌号码", 80}, {"驾驶员", 80},   {"车辆品牌", 80},  {"车辆型号", 80},
      {"车辆颜色", 80}, {"所属部门", 80}, {"发动机号", 120}, {"车架号", 110}};
  for (const auto& [title, px] : columns)
    l.columns.push_back({QString::fromUtf8(title), QString::fromUtf8(title), reports::pxToMm(px)});
  return l;
}

// The field names are read from the layout, so each column finds its field. A cell's text is its
// row and column, both from 0: the fourth cell of the thirteenth row reads 12-3. A cell printed in
// the wrong place therefore gives itself away.
reports::PlainRows vehicleRows(const reports::ReportLayout& l, int n) {
  QStringList fields;
  for (const reports::Column& c : l.columns) fields << c.field;
  reports::PlainRows rows(fields);
  for (int i = 0; i < n; ++i) {
    std::vector<engine::Value> values;
    for (int c = 0; c < fields.size(); ++c) values.push_back(QStringLiteral("%1-%2").arg(i).arg(c));
    rows.addRow(std::move(values));
  }
  return rows;
}

TEST(ReportRender, EveryRowPrintsOnceWithinThePrintableAreaOfEachPaper) {
  struct Case {
    const char* name;
    QSizeF paper;  // as it lies
    reports::Margins margins;
  };
  // The A5 landscape case has four different margins, so an exchange of two of them would show.
  // Three papers leave less than the table's 187.9 mm between the margins: both A5 cases, with 128
  // and 190 mm less their own margins considered, and others fit.
  const Case cases[] = {
      {"A4 portrait", {210, 297}, {10, 10, 10, 10}},
      {"A4 landscape", {297, 210}, {10, 10, 10, 10}},
      {"A5 portrait", {148, 210}, {10, 10, 10, 10}},
      {"A5 landscape", {210, 148}, {8, 12, 15, 5}},
      {"Letter portrait", {215.9, 279.4}, {12.7, 12.7, 12.7, 12.7}},
  };
  const int n = 97;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reports::ReportLayout l = vehicleListLayout();
    l.paperMm = c.paper;
    l.margins = c.margins;
    const reports::RenderedReport r = reports::render(l, vehicleRows(l, n));
    // The report carries the paper of its layout, and the preview and the PDF take the page size
    // from there.
    EXPECT_EQ(r.paperMm, c.paper);
    const QRectF printable(c.margins.left, c.margins.top,
                           c.paper.width() - c.margins.left - c.margins.right,
                           c.paper.height() - c.margins.top - c.margins.bottom);
    std::vector<int> seen(size_t(n), 0);
    for (size_t p = 0; p < r.pages.size(); ++p) {
      const reports::Page& page = r.pages[p];
      const auto headings = itemsOf(page, Role::Heading);
      ASSERT_EQ(headings.size(), l.columns.size()) << p;
      EXPECT_EQ(headings[0]->text, QStringLiteral("车牌号码")) << p;
      const double headTop = c.margins.top + (p == 0 ? l.title.heightMm : 0);
      EXPECT_NEAR(headings[0]->rect.top(), headTop, kEps) << p;
      for (const PageItem& item : page.items) {
        // Checks all items of the page, the title included, against the four edges of the
        // printable area.
        EXPECT_GE(item.rect.left(), printable.left() - kEps) << p << item.text.toStdString();
        EXPECT_GE(item.rect.top(), printable.top() - kEps) << p << item.text.toStdString();
        EXPECT_LE(item.rect.right(), printable.right() + kEps) << p << item.text.toStdString();
        EXPECT_LE(item.rect.bottom(), printable.bottom() + kEps) << p << item.text.toStdString();
      }
      const auto cells = itemsOf(page, Role::Cell);
      for (size_t i = 0; i < cells.size(); ++i) {
        // These two must stop the test, because the row number is used as an index into seen just
        // below.
        ASSERT_GE(cells[i]->row, 0);
        ASSERT_LT(cells[i]->row, n);
        // Eight cells make a row. It is counted at its first cell only, so a row printed once
        // counts one.
        if (i % l.columns.size() == 0) ++seen[size_t(cells[i]->row)];
        EXPECT_EQ(cells[i]->text, QStringLiteral("%1-%2").arg(cells[i]->row).arg(i % 8));
      }
      // A page ends only when the next row would not have fitted.
      if (p + 1 < r.pages.size()) {
        // Guards back() below. It also rules out an earlier page without rows, which would mean
        // that the renderer broke pages without getting further.
        ASSERT_FALSE(cells.empty()) << p;
        EXPECT_GT(cells.back()->rect.bottom() + l.rowHeightMm, printable.bottom()) << p;
      }
    }
    for (int row = 0; row < n; ++row) EXPECT_EQ(seen[size_t(row)], 1) << "row " << row;
  }
}

TEST(ReportRender, TableWiderThanThePaperIsNarrowedInProportion) {
  reports::ReportLayout l = vehicleListLayout();
  l.paperMm = QSizeF(148, 210);
  const reports::RenderedReport r = reports::render(l, vehicleRows(l, 2));
  const auto headings = itemsOf(r.pages[0], Role::Heading);
  ASSERT_EQ(headings.size(), 8u);
  // The narrowed table fills the printable width exactly, from the left margin at 10 mm to 138 mm.
  EXPECT_NEAR(headings.front()->rect.left(), 10, kEps);
  EXPECT_NEAR(headings.back()->rect.right(), 148 - 10, kEps);
  // A5 leaves 128 mm for a table of 187.85 mm, so the factor is about 0.681: a column of 80
  // pixels, 21.17 mm, shrinks to about 14.42 mm. All columns share the one factor.
  const double scale = 128 / reports::pxToMm(710);
  for (size_t i = 0; i < 8; ++i)
    EXPECT_NEAR(headings[i]->rect.width(), l.columns[i].widthMm * scale, kEps) << i;
  // On A4 the designed widths stand.
  l.paperMm = QSizeF(210, 297);
  // Kept in a variable because the headings taken from it below are pointers into its pages.
  const reports::RenderedReport onA4 = reports::render(l, vehicleRows(l, 2));
  const auto a4 = itemsOf(onA4.pages[0], Role::Heading);
  // Compared as equal doubles, without the tolerance: a table that fits must not be scaled at all.
  for (size_t i = 0; i < 8; ++i) EXPECT_DOUBLE_EQ(a4[i]->rect.width(), l.columns[i].widthMm);
}

TEST(ReportRender, CellsOfEveryBandTouchTheirNeighbours) {
  reports::ReportLayout l = listLayout();
  // Heading and field differ here: the fourth column prints the names a second time under another
  // heading.
  l.columns.push_back({QStringLiteral("备注"), QStringLiteral("名称"), 33.1});
  // The cells span 1, 2 and 1 columns, which covers the four columns of the table.
  l.summary.cells = {reports::SummaryCell::fixed(QStringLiteral("合计")),
                     reports::SummaryCell::hyphens(2), reports::SummaryCell::hyphens()};
  const reports::RenderedReport r = reports::render(l, numberedRows(2));
  const reports::Page& p = r.pages[0];
  // Wants the right edge of each cell to be the left edge of the next, with equal top and height
  // and a border on each but the last. A gap or overlap would print as a double line. A row of one
  // cell, or none, passes unchecked.
  auto checkRow = [&](const std::vector<const PageItem*>& row, const char* band) {
    for (size_t i = 0; i + 1 < row.size(); ++i) {
      EXPECT_DOUBLE_EQ(row[i]->rect.right(), row[i + 1]->rect.left()) << band << i;
      EXPECT_DOUBLE_EQ(row[i]->rect.top(), row[i + 1]->rect.top()) << band << i;
      EXPECT_DOUBLE_EQ(row[i]->rect.height(), row[i + 1]->rect.height()) << band << i;
      EXPECT_TRUE(row[i]->border) << band << i;
    }
  };
  const auto headings = itemsOf(p, Role::Heading);
  checkRow(headings, "heading");
  const auto cells = itemsOf(p, Role::Cell);
  // Two rows of four columns give eight cells, of which the first four are row 1.
  checkRow({cells.begin(), cells.begin() + 4}, "row 1");
  checkRow({cells.begin() + 4, cells.end()}, "row 2");
  EXPECT_DOUBLE_EQ(cells[0]->rect.top(), headings[0]->rect.bottom());
  EXPECT_DOUBLE_EQ(cells[4]->rect.top(), cells[0]->rect.bottom());
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_DOUBLE_EQ(headings[i]->rect.left(), cells[i]->rect.left());
    EXPECT_DOUBLE_EQ(headings[i]->rect.width(), l.columns[i].widthMm);
  }
  EXPECT_DOUBLE_EQ(headings[0]->rect.left(), l.margins.left);

  // A cell spanning two columns is exactly as wide as both.
  const auto summary = itemsOf(p, Role::Summary);
  checkRow(summary, "summary");
  ASSERT_EQ(summary.size(), 3u);
  EXPECT_EQ(textsOf(summary),
            (QStringList{QStringLiteral("合计"), reports::kHyphens, reports::kHyphens}));
  // The spanning cell covers the second and third columns: 25.5 + 31.8 is 57.3 mm.
  EXPECT_DOUBLE_EQ(summary[1]->rect.width(), 25.5 + 31.8);
  // The summary ends flush with the last column, so the spans add up to the whole table.
  EXPECT_DOUBLE_EQ(summary[2]->rect.right(), headings[3]->rect.right());
}

TEST(ReportRender, SummaryBoxJoinsCaptionsAndSums) {
  struct Case {
    const char* name;
    double boxWidth;
    double expectedWidth;
  };
  for (const Case& c :
       {Case{"table width", 0, 40 + 25.5 + 31.8}, Case{"own width", 179.9, 179.9}}) {
    reports::ReportLayout l = listLayout();
    // Drops the row of cells that listLayout sets up, so that only the box is left.
    l.summary = {};
    l.summary.kind = reports::Summary::Kind::Box;
    // Zero stands for the width of the table, here 97.3 mm. Any other width is used as given, even
    // when it is wider than the table, as 179.9 is.
    l.summary.boxWidthMm = c.boxWidth;
    l.summary.parts = {{QStringLiteral("行程合计："), QStringLiteral("数量")},
                       {QStringLiteral("费用合计："), QStringLiteral("金额")}};
    const reports::RenderedReport r = reports::render(l, numberedRows(4));
    const auto box = itemsOf(r.pages[0], Role::Summary);
    ASSERT_EQ(box.size(), 1u) << c.name;
    // Four rows give 1 + 2 + 3 + 4 = 10 and a quarter of that, 2.50. The parts are joined by four
    // spaces, and each sum keeps the number form of its column.
    EXPECT_EQ(box[0]->text, QStringLiteral("行程合计：10    费用合计：2.50")) << c.name;
    EXPECT_TRUE(box[0]->border);
    EXPECT_DOUBLE_EQ(box[0]->rect.width(), c.expectedWidth) << c.name;
    EXPECT_DOUBLE_EQ(box[0]->rect.left(), l.margins.left);
  }
}

TEST(ReportRender, FilteredDatasetPrintsItsVisibleRowsAsDisplayed) {
  testsupport::TestApp app;
  const QString insert = QStringLiteral(
      "insert into [燃料费用] ([日期],[车牌号码],[金额],[用油量],[备注]) "
      "values(:rq,:cphm,:je,:yyl,:bz)");
  struct Row {
    const char* date;
    const char* plate;
    double amount;
    double litres;
  };
  // The second row has another plate and is filtered out below. Its 7 and 1 would make the sums
  // 157.75 and 31.5.
  for (const Row& row :
       {Row{"2026-05-02", "京A0001", 100.5, 20.5}, Row{"2026-05-03", "京B0002", 7, 1},
        Row{"2026-05-09", "京A0001", 50.25, 10}}) {
    app.exec(insert, {{QStringLiteral("rq"), QString::fromUtf8(row.date)},
                      {QStringLiteral("cphm"), QString::fromUtf8(row.plate)},
                      {QStringLiteral("je"), row.amount},
                      {QStringLiteral("yyl"), row.litres},
                      {QStringLiteral("bz"), QStringLiteral("备注")}});
  }
  engine::Dataset& ds = app.dm.ADODS_rlfy;
  ds.open();
  ds.setFilter(engine::Filter::cond(QStringLiteral("车牌号码"), engine::Filter::Op::Eq,
                                    QStringLiteral("京A0001")));
  // Switches on the filter that was set just before. The report then takes its rows and its sums
  // from what the dataset shows.
  ds.setFiltered(true);

  reports::ReportLayout l;
  l.columns = {{QStringLiteral("日期"), QStringLiteral("日期"), 23.8},
               {QStringLiteral("车牌号码"), QStringLiteral("车牌号码"), 31.8},
               {QStringLiteral("金额"), QStringLiteral("金额"), 31.8},
               {QStringLiteral("用油量"), QStringLiteral("用油量"), 31.8}};
  l.summary.kind = reports::Summary::Kind::Row;
  l.summary.cells = {reports::SummaryCell::fixed(QStringLiteral("合计")),
                     reports::SummaryCell::hyphens(),
                     reports::SummaryCell::sum(QStringLiteral("金额")),
                     reports::SummaryCell::sum(QStringLiteral("用油量"))};
  const reports::RenderedReport r = reports::render(l, reports::DatasetRows(ds));
  ASSERT_EQ(r.pages.size(), 1u);
  // The values are printed in the form of their fields: the amounts with two decimals, 100.5 as
  // 100.50, and the litres without added zeros, 10 as 10.
  EXPECT_EQ(
      textsOf(itemsOf(r.pages[0], Role::Cell)),
      (QStringList{QStringLiteral("2026-05-02"), QStringLiteral("京A0001"),
                   QStringLiteral("100.50"), QStringLiteral("20.5"), QStringLiteral("2026-05-09"),
                   QStringLiteral("京A0001"), QStringLiteral("50.25"), QStringLiteral("10")}));
  EXPECT_EQ(textsOf(itemsOf(r.pages[0], Role::Summary)),
            (QStringList{QStringLiteral("合计"), reports::kHyphens, QStringLiteral("150.75"),
                         QStringLiteral("30.5")}));
  // The dataset belongs to the application, so it is left as it was found, unfiltered and closed.
  ds.setFiltered(false);
  ds.close();
}

TEST(ReportRender, UnknownFieldIsAnError) {
  reports::ReportLayout l = listLayout();
  // The heading stays as it was. Only the field name is wrong, and it is the field that is looked
  // up in the rows.
  l.columns[1].field = QStringLiteral("不存在");
  EXPECT_THROW(reports::render(l, numberedRows(1)), engine::EngineError);
  // Starts from a fresh layout, so the error can come only from the field of the summary cell.
  l = listLayout();
  l.summary.cells[2].field = QStringLiteral("不存在");
  EXPECT_THROW(reports::render(l, numberedRows(1)), engine::EngineError);
}

TEST(ReportRender, TitleBandWithPeriodAndPrintTimeLines) {
  reports::ReportLayout l = listLayout();
  l.margins = {10, 10, 7, 5};
  // The height of the whole band, title and lines together. With the top margin of 10 mm it ends
  // at 25.9 mm, where the lines end and the headings begin.
  l.title.heightMm = 15.9;
  l.title.leftLine = QStringLiteral("统计时间：2026-12-01 至 2026-12-15");
  // The trailing spaces are part of the text and must still be there in the item. In a line
  // aligned to the right they hold the time off the edge.
  l.title.rightLine = QStringLiteral("打印时间：2026-12-15 10:30:00    ");
  const reports::RenderedReport r = reports::render(l, numberedRows(1));
  const reports::Page& p = r.pages[0];
  const auto title = itemsOf(p, Role::Title);
  ASSERT_EQ(title.size(), 1u);
  EXPECT_EQ(title[0]->text, QStringLiteral("某单位测试清单"));
  EXPECT_TRUE(title[0]->alignment & Qt::AlignHCenter);
  // The title spans the printable width and is centred in it: 210 less 7 and 5 is 198 mm.
  EXPECT_DOUBLE_EQ(title[0]->rect.width(), 210 - 7 - 5);
  // The order of the families matters: the first one draws the characters it has, and the
  // ideographs it lacks come from the second.
  EXPECT_EQ(title[0]->font.families().value(0), QStringLiteral("DejaVu Serif"));
  EXPECT_EQ(title[0]->font.families().value(1), QStringLiteral("Noto Serif CJK SC"));
  EXPECT_TRUE(title[0]->font.bold());
  EXPECT_DOUBLE_EQ(title[0]->font.pointSizeF(), 16);

  const auto lines = itemsOf(p, Role::TitleLine);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]->text, l.title.leftLine);
  EXPECT_TRUE(lines[0]->alignment & Qt::AlignLeft);
  EXPECT_EQ(lines[1]->text, l.title.rightLine);
  EXPECT_TRUE(lines[1]->alignment & Qt::AlignRight);
  // The lines lie directly under the title, inside the same band.
  EXPECT_DOUBLE_EQ(lines[0]->rect.top(), title[0]->rect.bottom());
  EXPECT_NEAR(lines[1]->rect.bottom(), 10 + 15.9, kEps);
  EXPECT_NEAR(itemsOf(p, Role::Heading)[0]->rect.top(), 10 + 15.9, kEps);
}

TEST(ReportRender, OnePageFormPlacesItsItemsFromThePrintableCorner) {
  reports::ReportLayout l;
  l.paperMm = QSizeF(210, 149);
  l.margins = {15, 15, 10, 10};
  l.title.text = QStringLiteral("车 辆 调 度 单");
  l.title.font.pointSize = 21.75;
  reports::FixedItem label;
  label.rectMm = QRectF(0, 17.5, 21.2, 10.6);
  label.text = QStringLiteral("派车单号");
  label.font.pointSize = 12;
  label.border = true;
  // A copy of the label, so font and border are the same. Only the place, the text and the
  // clipping are changed below.
  reports::FixedItem value = label;
  // Starts at 21.2 mm, where the label ends, so the two boxes share an edge.
  value.rectMm = QRectF(21.2, 17.5, 45.0, 10.6);
  value.text = QStringLiteral("PC-2026-0001");
  value.clip = false;
  l.fixedItems = {label, value};

  // Without rows and columns there is no table: no headings, and not the blank row that an empty
  // list gets either.
  const reports::RenderedReport r = reports::render(l);
  EXPECT_EQ(r.paperMm, QSizeF(210, 149));
  ASSERT_EQ(r.pages.size(), 1u);
  const reports::Page& p = r.pages[0];
  EXPECT_TRUE(itemsOf(p, Role::Heading).empty());
  EXPECT_TRUE(itemsOf(p, Role::Cell).empty());
  EXPECT_EQ(textsOf(itemsOf(p, Role::Title)), QStringList{QStringLiteral("车 辆 调 度 单")});
  const auto fixed = itemsOf(p, Role::Fixed);
  ASSERT_EQ(fixed.size(), 2u);
  // The items are placed from the corner of the margins: 0 + 10 mm across and 15 + 17.5 = 32.5 mm
  // down.
  EXPECT_EQ(fixed[0]->rect, QRectF(10, 15 + 17.5, 21.2, 10.6));
  EXPECT_DOUBLE_EQ(fixed[0]->rect.right(), fixed[1]->rect.left());
  EXPECT_TRUE(fixed[0]->border);
  EXPECT_FALSE(fixed[1]->clip);
  EXPECT_DOUBLE_EQ(fixed[1]->font.pointSizeF(), 12);
}

// A picture item lies on the first page from the printable corner and is
// drawn from its commands, fitted into its rectangle with its proportions:
// edges land where the drawing puts them at every zoom.
TEST(ReportRender, APictureIsDrawnToScaleIntoItsRectangle) {
  auto picture = std::make_shared<QPicture>();
  {
    // The painter lives in a block of its own, so the recording is finished before the picture is
    // used.
    QPainter p(picture.get());
    // The edge between the colours lies at 33.3 units, between whole units. A drawing rounded to
    // units on its way to the page would move it.
    p.fillRect(QRectF(0, 0, 33.3, 50), Qt::blue);
    p.fillRect(QRectF(33.3, 0, 66.7, 50), Qt::red);
  }
  // Sets the picture's size to 100 × 50 units. The fitting into the rectangle goes by these
  // proportions.
  picture->setBoundingRect(QRect(0, 0, 100, 50));
  reports::ReportLayout l;
  l.margins = {10, 10, 10, 10};
  l.title.heightMm = 0;
  l.pictureItems.push_back({QRectF(0, 20, 100, 100), picture});
  const reports::RenderedReport r = reports::render(l);
  ASSERT_EQ(r.pages.size(), 1u);
  const auto items = itemsOf(r.pages[0], Role::Picture);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0]->rect, QRectF(10, 30, 100, 100));
  // Compares the pointers: the item shares the drawing and holds no copy of it.
  EXPECT_EQ(items[0]->picture, picture);
  // 100 × 50 units fill the width (1 mm a unit), centred in the height:
  // 10..110 mm across, 55..105 mm down; blue up to 43.3 mm.
  // On a screen and on a device of the page's own resolution (a printer's).
  for (const auto& [dots, deviceDpi] : {std::pair{2.0, 96.0}, {8.0, 96.0}, {8.0, 8 * 25.4}}) {
    SCOPED_TRACE(dots);
    SCOPED_TRACE(deviceDpi);
    QImage image(int(210 * dots), int(150 * dots), QImage::Format_RGB32);
    // An image keeps its resolution in dots per metre, and an inch is 0.0254 m: 96 dpi becomes
    // 3780. The resolution is varied apart from the scale, because it must not change where things
    // land.
    image.setDotsPerMeterX(qRound(deviceDpi / 0.0254));
    image.setDotsPerMeterY(qRound(deviceDpi / 0.0254));
    image.fill(Qt::white);
    {
      QPainter p(&image);
      reports::paintPage(p, r.pages[0], dots);
    }
    // Takes page millimetres and reads the pixel there.
    auto at = [&](double xMm, double yMm) {
      return image.pixelColor(int(xMm * dots), int(yMm * dots));
    };
    EXPECT_EQ(at(30, 80), QColor(Qt::blue));
    EXPECT_EQ(at(90, 80), QColor(Qt::red));
    // The next three points lie just outside the drawing, at 50 mm above it, at 108 mm below it
    // and at 5 mm left of it. The first two are still within the item's rectangle, which shows
    // that the drawing is not stretched to fill it.
    EXPECT_EQ(at(30, 50), QColor(Qt::white));
    EXPECT_EQ(at(90, 108), QColor(Qt::white));
    EXPECT_EQ(at(5, 80), QColor(Qt::white));
    // The edge is at 10 + 33.3 mm. Looking 0.6 mm to either side leaves about one pixel at 2 dots
    // per millimetre for the blending along the edge.
    EXPECT_EQ(at(43.3 - 0.6, 80), QColor(Qt::blue));
    EXPECT_EQ(at(43.3 + 0.6, 80), QColor(Qt::red));
  }
  // At a zoom finer than the drawing's units the edge is still where it was
  // drawn (no raster of the picture scaled up).
  QImage fine(int(120 * 20), int(10), QImage::Format_RGB32);
  fine.fill(Qt::white);
  {
    QPainter p(&fine);
    // Shifts the page up by 80 mm, so that the strip of 10 pixels shows the half millimetre below
    // that height.
    p.translate(0, -80 * 20);
    reports::paintPage(p, r.pages[0], 20);
  }
  // At 20 dots per millimetre the edge is at pixel 866, and the checks look 2 pixels to either
  // side. One unit of the drawing is 20 pixels here, so an edge rounded to whole units would miss.
  EXPECT_EQ(fine.pixelColor(int(43.3 * 20) - 2, 5), QColor(Qt::blue));
  EXPECT_EQ(fine.pixelColor(int(43.3 * 20) + 2, 5), QColor(Qt::red));
}

TEST(ReportRender, DesignerPixelsAndFonts) {
  // A designer pixel is 1/96 inch: 80 × 25.4 / 96 is 21.1667 mm.
  EXPECT_NEAR(reports::pxToMm(80), 21.1667, 1e-4);
  EXPECT_NEAR(reports::pxToMm(40), 10.5833, 1e-4);
  // The face named in the layout is replaced by the two families expected below, while size and
  // weight are kept.
  const QFont f = reports::reportFont({QStringLiteral("宋体"), 9, false});
  EXPECT_EQ(f.families(),
            (QStringList{QStringLiteral("DejaVu Serif"), QStringLiteral("Noto Serif CJK SC")}));
  EXPECT_DOUBLE_EQ(f.pointSizeF(), 9);
  EXPECT_FALSE(f.bold());
}

// Ink of a painted page: the bounding box of the non-white pixels in a region.
bool hasInk(const QImage& img, const QRect& region) {
  // The right and bottom of a QRect are its last pixels, not one past them, hence <=. Grey values
  // of 200 and more count as paper, so faint blending is no ink. The region must lie inside the
  // image.
  for (int y = region.top(); y <= region.bottom(); ++y)
    for (int x = region.left(); x <= region.right(); ++x)
      if (qGray(img.pixel(x, y)) < 200) return true;
  return false;
}

TEST(ReportRender, LongValueIsClippedToItsCell) {
  reports::ReportLayout l = listLayout();
  // Without title and summary the single cell lies near the top of the page, within the 60 mm that
  // the image shows.
  l.title.text.clear();
  l.title.heightMm = 0;
  l.summary = {};
  l.columns.resize(1);
  l.columns[0].widthMm = 20;
  reports::PlainRows rows({QStringLiteral("名称")});
  rows.addRow({QStringLiteral("很长很长很长很长很长很长很长很长的车辆名称1234567890")});
  const reports::RenderedReport r = reports::render(l, rows);

  const double dots = 4;  // pixels per millimetre
  // The resolution set on the image, 4000 dots per metre, is the same 4 dots per millimetre that
  // paintPage is given, so font sizes and places agree.
  auto paint = [dots](const reports::Page& page) {
    QImage img(int(210 * dots), int(60 * dots), QImage::Format_RGB32);
    img.setDotsPerMeterX(4000);
    img.setDotsPerMeterY(4000);
    img.fill(Qt::white);
    QPainter p(&img);
    reports::paintPage(p, page, dots);
    return img;
  };
  const QRectF cell = itemsOf(r.pages[0], Role::Cell)[0]->rect;
  // Drawn in by 4 pixels at the sides and 3 above and below, so that the lines of the border are
  // not taken for text.
  const QRect inside(int(cell.left() * dots) + 4, int(cell.top() * dots) + 3,
                     int(cell.width() * dots) - 8, int(cell.height() * dots) - 6);
  // Starts 3 pixels past the right edge, clear of the border line, and reaches 60 mm further.
  const QRect beyond(int(cell.right() * dots) + 3, int(cell.top() * dots), int(60 * dots),
                     int(cell.height() * dots));
  const QImage clipped = paint(r.pages[0]);
  // Needed beside the next check: a page on which nothing was drawn would also show no ink beyond
  // the cell.
  EXPECT_TRUE(hasInk(clipped, inside));
  EXPECT_FALSE(hasInk(clipped, beyond));
  // The same item allowed to grow does print beyond the cell.
  reports::Page grown = r.pages[0];
  // Changes a copy of the page. It also proves that the text is long enough to leave the cell once
  // it is not held back.
  for (PageItem& i : grown.items) i.clip = false;
  EXPECT_TRUE(hasInk(paint(grown), beyond));
}

// A paint device that records where each run of text is drawn: its
// baseline origin in device pixels and its text.
class TextRecorder final : public QPaintDevice {
 public:
  struct Run {
    QPointF origin;
    QString text;
    double scaleX;
  };

  class Engine final : public QPaintEngine {
   public:
    // Claims all features, so that QPainter hands over texts and transforms as they are and does
    // not work them out itself beforehand.
    Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    // Called with the parts of the state that changed. The transform is taken over only when it is
    // among them and is kept until then for the texts that follow.
    void updateState(const QPaintEngineState& changed) override {
      if (changed.state() & QPaintEngine::DirtyTransform) transform = changed.transform();
    }
    // Pixmaps and paths are dropped, for only texts are of interest here.
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    // The point is the start of the baseline in the painter's coordinates, so the current
    // transform turns it into device pixels. The transform's m11 is the horizontal scale, which
    // shows whether the text was narrowed. A text drawn with two faces arrives as several runs.
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
      runs.push_back({transform.map(p), item.text(), transform.m11()});
    }
    Type type() const override { return QPaintEngine::User; }
    QTransform transform;
    std::vector<Run> runs;
  };

  QPaintEngine* paintEngine() const override { return &engine; }
  // Describes an A4 sheet at 10 pixels per millimetre: 2100 × 2970 pixels for 210 × 297 mm, and
  // 254 dots per inch. This matches the scale of 10 with which the tests call paintPage.
  int metric(PaintDeviceMetric m) const override {
    switch (m) {
      case PdmWidth:
        return 2100;
      case PdmHeight:
        return 2970;
      case PdmWidthMM:
        return 210;
      case PdmHeightMM:
        return 297;
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY:
        return 254;
      case PdmDepth:
        return 32;
      case PdmNumColors:
        return INT_MAX;
      case PdmDevicePixelRatio:
        return 1;
      case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    }
    return 0;
  }
  // Mutable because paintEngine() is const but has to return a pointer through which the painter
  // changes the engine.
  mutable Engine engine;
};

TEST(ReportRender, TextsOfABandShareOneBaseline) {
  reports::ReportLayout l = listLayout();
  l.columns = {{QStringLiteral("姓名"), QStringLiteral("姓名"), 25},
               {QStringLiteral("车牌号码"), QStringLiteral("车牌号码"), 30},
               {QStringLiteral("派车单号"), QStringLiteral("派车单号"), 30},
               {QStringLiteral("里程"), QStringLiteral("里程"), 20}};
  l.summary.cells = {reports::SummaryCell::fixed(QStringLiteral("合计"), 3),
                     reports::SummaryCell::sum(QStringLiteral("里程"))};
  reports::PlainRows rows({QStringLiteral("姓名"), QStringLiteral("车牌号码"),
                           QStringLiteral("派车单号"), QStringLiteral("里程")},
                          {T::Text, T::Text, T::Text, T::Integer});
  rows.addRow({QStringLiteral("张三"), QStringLiteral("京A12345"), QStringLiteral("PC000123"),
               qint64(1250)});
  // Latin and Chinese are swapped against the first row in the name and the order number, so
  // neighbouring cells differ in script in both rows.
  rows.addRow(
      {QStringLiteral("Li Si"), QStringLiteral("津B6789"), QStringLiteral("调度一号"), qint64(88)});
  const reports::RenderedReport r = reports::render(l, rows);
  const reports::Page& page = r.pages[0];

  // In the page model: one baseline per band, inside the band.
  auto baselines = [](const std::vector<const PageItem*>& items, size_t from, size_t count) {
    // Equal baselines fall together in the set, so a size of one means that all the cells have
    // exactly the same value.
    std::set<double> out;
    for (size_t i = from; i < from + count; ++i) out.insert(items[i]->baselineMm);
    return out;
  };
  const auto headings = itemsOf(page, Role::Heading);
  const auto cells = itemsOf(page, Role::Cell);
  ASSERT_EQ(cells.size(), 8u);
  for (const auto& [name, items, from] :
       {std::tuple{"headings", headings, size_t(0)}, std::tuple{"row 1", cells, size_t(0)},
        std::tuple{"row 2", cells, size_t(4)}}) {
    const std::set<double> b = baselines(items, from, 4);
    ASSERT_EQ(b.size(), 1u) << name;
    // The baseline has to lie between 3 mm below the top and 1 mm above the bottom of the row, so
    // the text stands inside it and not on its line.
    EXPECT_GT(*b.begin(), items[from]->rect.top() + 3) << name;
    EXPECT_LT(*b.begin(), items[from]->rect.bottom() - 1) << name;
  }
  EXPECT_NEAR(cells[4]->baselineMm - cells[0]->baselineMm, l.rowHeightMm, kEps);

  // As painted: every run of glyphs of a row, Chinese or Latin, starts on
  // the row's baseline (10 pixels to the millimetre).
  TextRecorder device;
  {
    QPainter p(&device);
    reports::paintPage(p, page, 10);
  }
  std::map<QString, std::set<int>> rowOf;  // text -> baselines in tenths of a pixel
  // A run is assigned to the cells whose text contains it, since one cell may arrive as several
  // runs. Blank runs are skipped, because an empty text is contained in any other.
  for (const auto& run : device.engine.runs)
    for (size_t i = 0; i < cells.size(); ++i)
      if (cells[i]->text.contains(run.text.trimmed()) && !run.text.trimmed().isEmpty())
        rowOf[cells[i]->text].insert(qRound(run.origin.y() * 10));
  // All eight cells must have been found among the runs, or a text that was never drawn would go
  // unnoticed.
  ASSERT_EQ(rowOf.size(), 8u);
  for (size_t row = 0; row < 2; ++row) {
    std::set<int> all;
    for (size_t c = 0; c < 4; ++c) {
      const auto& b = rowOf[cells[row * 4 + c]->text];
      all.insert(b.begin(), b.end());
    }
    ASSERT_EQ(all.size(), 1u) << "row " << row + 1;
    // The set holds tenths of a pixel and the model millimetres, at 10 pixels each. Both sides are
    // therefore compared in pixels, to a tenth.
    EXPECT_NEAR(*all.begin() / 10.0, cells[row * 4]->baselineMm * 10, 0.1);
  }
}

TEST(ReportRender, TextALittleTooLongIsNarrowedAndALongOneCut) {
  reports::ReportLayout l = listLayout();
  l.summary = {};
  // As wide as the chassis number column of the vehicle list: 110 designer pixels are 29.1 mm.
  l.columns = {{QStringLiteral("车架号"), QStringLiteral("车架号"), 29.1}};
  reports::PlainRows rows({QStringLiteral("车架号")});
  struct Case {
    const char* text;
    double minScale, maxScale;
  };
  // The scale is 1 for a text that fits and never goes below 0.7. What is still too long at 0.7 is
  // cut at the cell's edge.
  const Case cases[] = {
      {"LFV2A21K", 1, 1},                       // fits
      {"LFV2A21K123456789", 0.7, 0.999},        // a 17-character chassis number: narrowed
      {"LFV2A21K123456789LFV2A21K", 0.7, 0.7},  // narrowed as far as it goes, then cut
  };
  for (const Case& c : cases) rows.addRow({QString::fromUtf8(c.text)});
  const reports::RenderedReport r = reports::render(l, rows);
  TextRecorder device;
  {
    QPainter p(&device);
    reports::paintPage(p, r.pages[0], 10);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Stays at -1 when no run carries the whole text, and then fails the lower bound. The longest
    // text is thus also shown to be handed to the painter in full, with only its drawing cut.
    double scale = -1;
    for (const auto& run : device.engine.runs)
      if (run.text == QString::fromUtf8(c.text)) scale = run.scaleX;
    EXPECT_GE(scale, c.minScale - 1e-9);
    EXPECT_LE(scale, c.maxScale + 1e-9);
  }
}

TEST(ReportRender, FiguresAreNumbersAloneOrAfterACaption) {
  // A figure may have a minus sign and needs digits on both sides of a decimal point, so "12." and
  // ".5" are none. A caption before it must end in a colon, full-width or ASCII. Dates, times,
  // plates and chassis numbers stay ordinary text although they contain digits.
  const struct {
    const char* text;
    bool figure;
  } cases[] = {{"1132940358.66", true},
               {"-3.20", true},
               {"88", true},
               {"里程合计：1250", true},
               {"合计: -0.50", true},
               {"", false},
               {"2026-12-10", false},
               {"08:30:00", false},
               {"京A12345", false},
               {"12.", false},
               {".5", false},
               {"第3次", false},
               {"1-2", false},
               {"LFV2A21K123456789", false}};
  for (const auto& c : cases)
    EXPECT_EQ(reports::isFigure(QString::fromUtf8(c.text)), c.figure) << c.text;
}

// A figure too wide for its cell is never cut: a smaller face, then two
// lines (and, for absurd lengths, more in a face that fits), every digit
// printed inside the cell; texts that are no figures keep their face.
TEST(ReportRender, FiguresTooWideForTheirCellsShrinkAndWrapButNeverCut) {
  reports::ReportLayout l = listLayout();
  // The height is set to zero after the reset, because a default title still has a height. The
  // table then starts at the top margin.
  l.title = {};
  l.title.heightMm = 0;
  l.columns = {{QStringLiteral("名称"), QStringLiteral("名称"), 18.5},
               {QStringLiteral("金额"), QStringLiteral("金额"), 14.6}};
  l.summary.cells = {reports::SummaryCell::fixed(QStringLiteral("合计")),
                     reports::SummaryCell::sum(QStringLiteral("金额"))};
  struct Case {
    double amount;
    const char* shown;
    int lines;  // 0: any number
    double minPt, maxPt;
  };
  // Sizes are in points. The usual size is 9, and 6 is the least expected here: a figure is first
  // made smaller on one line and goes onto two lines only when that is not enough.
  const Case cases[] = {
      {123.45, "123.45", 1, 9, 9},                // fits
      {1234.5, "1234.50", 1, 8, 8.9},             // a little too wide: a little smaller
      {1132940358.66, "1132940358.66", 2, 6, 9},  // too wide for the smallest face
      {227452660.49, "227452660.49", 2, 6, 9},
      {174757033.25, "174757033.25", 2, 6, 9},
      {123456.78, "123456.78", 1, 6, 8.9},  // a smaller face is enough
  };
  reports::PlainRows rows({QStringLiteral("名称"), QStringLiteral("金额")}, {T::Text, T::Money});
  // The long text in the first column is no figure. It is there to show that a neighbour keeps its
  // size of 9 while the amounts shrink.
  for (const Case& c : cases) rows.addRow({QStringLiteral("LFV2A21K123456789"), c.amount});
  const reports::RenderedReport r = reports::render(l, rows);
  ASSERT_EQ(r.pages.size(), 1u);
  const reports::Page& page = r.pages[0];
  // Joined and compared as text, so that a failure prints the figures that do not fit.
  EXPECT_EQ(testsupport::figuresNotFitting(r).join(u'\n').toStdString(), "");
  const auto headings = itemsOf(page, Role::Heading);
  ASSERT_EQ(headings.size(), 2u);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.shown);
    // Worked out from the headings and the row height of 6.6 mm instead of being read from an
    // item, because a figure on two lines is made of several items smaller than the cell.
    const QRectF cell(headings[1]->rect.left(), headings[1]->rect.bottom() + double(i) * 6.6, 14.6,
                      6.6);
    EXPECT_EQ(testsupport::printedIn(page, cell).toStdString(), std::string(c.shown));
    int lines = 0;
    bool framed = false;
    for (const PageItem& item : page.items) {
      // Keeps the items of this row that belong to the amount column. What starts further left is
      // the name.
      if (item.role != Role::Cell || item.row != int(i) || item.rect.left() < cell.left() - kEps)
        continue;
      // One item must draw the border around the whole cell. The lines of a wrapped figure must
      // not have borders of their own, or a rule would run between them.
      framed = framed || (item.border && item.rect == cell);
      // An item without text only draws the frame and does not count as a line.
      if (item.text.isEmpty()) continue;
      ++lines;
      EXPECT_GE(item.font.pointSizeF(), c.minPt);
      EXPECT_LE(item.font.pointSizeF(), c.maxPt);
      EXPECT_FALSE(item.border && item.rect != cell);
    }
    EXPECT_TRUE(framed);
    if (c.lines) {
      EXPECT_EQ(lines, c.lines);
    }
    // The text column beside it keeps its face (the painter narrows it).
    EXPECT_EQ(itemsOf(page, Role::Cell)[0]->font.pointSizeF(), 9);
  }
  // The sum too prints whole.
  const auto sums = itemsOf(page, Role::Summary);
  // Built like the cells above, since the sum may be wrapped too. Its top is that of the summary
  // band.
  const QRectF sumCell(headings[1]->rect.left(), sums.front()->rect.top(), 14.6, 6.6);
  // The exact sum of the six amounts, wider than any of them alone.
  EXPECT_EQ(testsupport::printedIn(page, sumCell), QStringLiteral("1535274867.13"));
  // As painted: every figure's runs of glyphs draw its digits unnarrowed
  // (or nearly) and uncut.
  TextRecorder device;
  {
    QPainter p(&device);
    reports::paintPage(p, page, 10);
  }
  // The runs are joined in the order of drawing and compared with the items in page order, both
  // after the same test for figures. A missing digit, or one drawn twice, makes them differ.
  QString painted;
  for (const auto& run : device.engine.runs) {
    if (!reports::isFigure(run.text)) continue;
    painted += run.text;
    // Figures are fitted by the size of their face, so the painter should hardly have to narrow
    // them. Ordinary texts may go down to 0.7.
    EXPECT_GT(run.scaleX, 0.95) << run.text.toStdString();
  }
  QString expected;
  for (const PageItem& item : page.items)
    if (reports::isFigure(item.text)) expected += item.text;
  EXPECT_EQ(painted, expected);

  // A figure of absurd length (from another program) takes as many lines
  // and as small a face as it needs, still whole.
  l.summary = {};
  reports::PlainRows absurd({QStringLiteral("名称"), QStringLiteral("金额")}, {T::Text, T::Money});
  // 1e30 has no exact double. The nearest one is the number expected below, and all its 31 digits
  // and two decimals have to be printed.
  absurd.addRow({QString(), 1e30});
  const reports::RenderedReport a = reports::render(l, absurd);
  EXPECT_EQ(testsupport::figuresNotFitting(a).join(u'\n').toStdString(), "");
  EXPECT_EQ(testsupport::printedIn(a.pages[0], QRectF(headings[1]->rect.left(),
                                                      headings[1]->rect.bottom(), 14.6, 6.6)),
            QStringLiteral("1000000000000000019884624838656.00"));
}

// Gives at most n bytes from the start of the file, and none when it cannot be opened.
QByteArray fileStart(const QString& path, int n) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.read(n) : QByteArray();
}

// The first page's size in whole points.
QSizeF mediaBox(const QByteArray& pdf) {
  // Finds the first page box written as plain text in the file. Without one the result is the
  // default QSizeF, -1 by -1, which equals no paper.
  const QRegularExpression re(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"));
  const QRegularExpressionMatch m = re.match(QString::fromLatin1(pdf));
  if (!m.hasMatch()) return {};
  return QSizeF(qRound(m.captured(1).toDouble()), qRound(m.captured(2).toDouble()));
}

TEST(ReportRender, PdfFileHasOnePagePerRenderedPageOnTheReportsPaper) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("清单.pdf"));
  reports::RenderedReport r = reports::render(listLayout(), numberedRows(100));
  // 100 rows are 39, 40 and 21 to a page.
  ASSERT_EQ(r.pages.size(), 3u);
  QString why;
  ASSERT_TRUE(reports::writePdf(r, path, &why)) << why.toStdString();
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray pdf = f.readAll();
  EXPECT_TRUE(pdf.startsWith("%PDF"));
  // The line break keeps the page tree, "/Type /Pages", from being counted as a page.
  EXPECT_EQ(pdf.count("/Type /Page\n"), 3);
  // In points of 1/72 inch: 210 mm is 595.3 and 297 mm is 841.9, rounded to 595 and 842.
  EXPECT_EQ(mediaBox(pdf), QSizeF(595, 842));

  // Only the paper is changed and the pages stay as rendered, which shows that the file's page
  // size comes from the report: 149 mm is 422.4 points.
  r.paperMm = QSizeF(210, 149);
  const QString slip = dir.filePath(QStringLiteral("slip.pdf"));
  ASSERT_TRUE(reports::writePdf(r, slip, &why));
  QFile s(slip);
  ASSERT_TRUE(s.open(QIODevice::ReadOnly));
  EXPECT_EQ(mediaBox(s.readAll()), QSizeF(595, 422));

  // The paper is given as it lies, wider than high, and the page box must be so too, without a
  // turn back to upright.
  r.paperMm = QSizeF(297, 210);
  const QString landscape = dir.filePath(QStringLiteral("landscape.pdf"));
  ASSERT_TRUE(reports::writePdf(r, landscape, &why));
  QFile a4(landscape);
  ASSERT_TRUE(a4.open(QIODevice::ReadOnly));
  EXPECT_EQ(mediaBox(a4.readAll()), QSizeF(842, 595));
}

TEST(ReportRender, FailedPdfLeavesNoFile) {
  QTemporaryDir dir;
  // The folder in this path does not exist, so the file cannot be created.
  const QString path = dir.filePath(QStringLiteral("没有/清单.pdf"));
  QString why;
  EXPECT_FALSE(reports::writePdf(reports::render(listLayout(), numberedRows(3)), path, &why));
  // A failure has to come with a reason, since the preview shows one to the user after its
  // message.
  EXPECT_FALSE(why.isEmpty());
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_TRUE(fileStart(path, 4).isEmpty());
}

}  // namespace

namespace {

// A list report of the kit: headings apart from fields, and its line of
// sums under the summed columns, exact for each column's type.
TEST(ListLayout, HeadingsApartFromFieldsAndExactSumsUnderTheirColumns) {
  // Widths are in designer pixels, 610 together or 161.4 mm. A column without a third value uses
  // its heading as field name. A sum names the field it adds up, and its caption may be empty.
  const reports::ReportLayout l =
      listLayout(QStringLiteral("车辆里程登记表"), {10, 10, 10, 10},
                 {{"登记日期", 100},
                  {"本月里程", 100},
                  {"用油量", 100},
                  {"金额", 100},
                  {"备      注", 210, "备注"}},
                 {{"里程合计：", "本月里程"}, {"", "用油量"}, {"", "金额"}});
  ASSERT_EQ(l.columns.size(), 5u);
  // The spaces that stretch the heading are for print only. The rows are searched for the plain
  // name checked on the next line.
  EXPECT_EQ(l.columns[4].heading, QStringLiteral("备      注"));
  EXPECT_EQ(l.columns[4].field, QStringLiteral("备注"));

  // The types decide how the sums are printed: whole numbers, decimals without added zeros, and
  // money with two places.
  reports::PlainRows rows(
      {QStringLiteral("登记日期"), QStringLiteral("本月里程"), QStringLiteral("用油量"),
       QStringLiteral("金额"), QStringLiteral("备注")},
      {T::Date, T::Integer, T::Decimal, T::Money, T::Text});
  // 0.10 + 0.20 is 0.30 to the cent; a thousand quantities of a tenth add
  // up without binary noise (as doubles: 100.099999999998).
  rows.addRow({QDate(2026, 12, 1), qint64(3000000000LL), 0.1, 0.10, QString()});
  rows.addRow({QDate(2026, 12, 2), qint64(7), 0.2, 0.20, QString()});
  // With the two rows above this makes 0.1 + 0.2 + 998 × 0.1 = 100.1 for the quantities. The
  // amounts are zero and leave 0.30 as it is.
  for (int i = 0; i < 998; ++i) rows.addRow({QDate(2026, 12, 3), qint64(0), 0.1, 0.0, QString()});
  const reports::RenderedReport r = reports::render(l, rows);
  // The rows fill many pages, and the sums stand on the last one only.
  const auto sums = itemsOf(r.pages.back(), Role::Summary);
  QStringList texts = textsOf(sums);
  // The first sum, 3000000007, does not fit into 32 bits. The caption goes into the column before
  // the first sum, and the last column, which has none, gets an empty cell.
  EXPECT_EQ(texts, (QStringList{QStringLiteral("里程合计："), QStringLiteral("3000000007"),
                                QStringLiteral("100.1"), QStringLiteral("0.30"), QString()}));
  // Each sum stands under its column.
  const auto headings = itemsOf(r.pages.front(), Role::Heading);
  ASSERT_EQ(sums.size(), 5u);
  // Indexes 1 to 3 are the summed columns. The headings come from the first page and the sums from
  // the last, so the columns must also lie alike on all pages.
  for (size_t i = 1; i < 4; ++i) EXPECT_NEAR(sums[i]->rect.left(), headings[i]->rect.left(), kEps);
  // The caption must end before the first summed column begins.
  EXPECT_LT(sums[0]->rect.right(), headings[1]->rect.left() + kEps);
}

}  // namespace
