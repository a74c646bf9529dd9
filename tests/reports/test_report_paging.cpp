// A list of several pages: the pages the preview shows, prints and saves
// as PDF, against golden files of the first and the last page.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "platform/testing.h"
#include "reports/mypreview.h"
#include "reports/render/renderer.h"

namespace {

using T = engine::ColumnType;
using reports::PageItem;
using reports::SummaryCell;

// Renders one made-up fuel list with two kinds of summary and compares the pages, as text, with
// golden files and with what the preview shows, prints and saves. The first test holds render() to
// the golden first and last pages; the second takes render()'s pages as the measure for the
// preview and reads its PDFs back with pdftotext, which must be on the path. Rows and layout are
// fixed by formula, so a change to them, to the renderer or to the dump format changes the golden
// files too.
reports::ReportLayout fuelLayout(reports::Summary::Kind summary) {
  reports::ReportLayout l;
  l.name = QStringLiteral("加油费用统计表");
  l.title.text = QStringLiteral("华东运输有限公司加油费用统计表");
  l.title.leftLine = QStringLiteral("统计日期：2026-01-01至2026-12-31");
  l.title.rightLine = QStringLiteral("单位：元");
  l.title.heightMm = 15.9;
  l.columns = {{QStringLiteral("日期"), QStringLiteral("日期"), 30},
               {QStringLiteral("车牌号码"), QStringLiteral("车牌号码"), 30},
               {QStringLiteral("加油时间"), QStringLiteral("加油时间"), 40},
               {QStringLiteral("金额"), QStringLiteral("金额"), 22},
               {QStringLiteral("用油量"), QStringLiteral("用油量"), 22},
               {QStringLiteral("次数"), QStringLiteral("次数"), 16},
               {QStringLiteral("备注"), QStringLiteral("备注"), 30}};
  l.summary.kind = summary;
  if (summary == reports::Summary::Kind::Row) {
    // Six cells cover the seven columns because the first one spans two: 2+1+1+1+1+1.
    l.summary.cells = {
        SummaryCell::fixed(QStringLiteral("合计"), 2), SummaryCell::hyphens(),
        SummaryCell::sum(QStringLiteral("金额")),      SummaryCell::sum(QStringLiteral("用油量")),
        SummaryCell::sum(QStringLiteral("次数")),      SummaryCell::fixed(QString())};
  } else {
    l.summary.parts = {{QStringLiteral("金额合计："), QStringLiteral("金额")},
                       {QStringLiteral("用油量合计："), QStringLiteral("用油量")}};
  }
  return l;
}

// Each value follows from the row number alone, so every run gives the same pages. The remainders
// keep the time parts in range, and every eleventh row, from row 0, has a remark.
reports::PlainRows fuelRows(int n) {
  reports::PlainRows rows(
      {QStringLiteral("日期"), QStringLiteral("车牌号码"), QStringLiteral("加油时间"),
       QStringLiteral("金额"), QStringLiteral("用油量"), QStringLiteral("次数"),
       QStringLiteral("备注")},
      {T::Date, T::Text, T::DateTime, T::Money, T::Decimal, T::Integer, T::Text});
  for (int i = 0; i < n; ++i) {
    const QDate day = QDate(2026, 1, 1).addDays(i % 365);
    // The last term adds a third decimal, so rounding is tested as well: row 1 is 100 + 1.25 +
    // 0.005 = 101.255.
    engine::Value money = 100 + i * 1.25 + (i % 7) * 0.005;
    if (i == 3) money = 123456789012.34;  // wider than its cell
    // Row 5 has no amount, so both the cell and the sum meet a null.
    if (i == 5) money = engine::Value();
    rows.addRow({day, QStringLiteral("京A%1").arg(10000 + i % 50),
                 engine::storedDateTime(day, QTime(i % 24, i % 60, i % 59)), money,
                 20 + (i % 60) * 0.5 + (i % 3) * 0.001, qint64(i % 4),
                 i % 11 == 0 ? QStringLiteral("第%1次加油").arg(i) : QString()});
  }
  return rows;
}

// One line per item, in page order. Positions and sizes are multiplied by 100 and rounded to whole
// numbers, so tiny floating-point differences do not upset the comparison: 15.9 becomes 1590.
QString dump(const reports::Page& page) {
  // Indexed by the numeric value of the item's role, so the order must follow the enum, and a new
  // role needs a name here.
  static const char* roles[] = {"title",   "titleline", "heading", "cell",
                                "summary", "fixed",     "picture"};
  QString out;
  for (const auto& i : page.items)
    out += QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8\n")
               .arg(QString::fromLatin1(roles[int(i.role)]))
               .arg(i.border ? QStringLiteral("ruled") : QStringLiteral("plain"))
               .arg(qRound(i.rect.left() * 100))
               .arg(qRound(i.rect.top() * 100))
               .arg(qRound(i.rect.width() * 100))
               .arg(qRound(i.rect.height() * 100))
               .arg(i.row)
               .arg(i.text);
  return out;
}

// The sumrow case has 130 rows: 38 + 40 + 40 = 118 fill three pages, and the other 12 go on the
// fourth with the row of sums.
struct PagingCase {
  const char* name;  // also of the golden files
  reports::Summary::Kind summary;
  int rows;
  int pages;
};

// 38 rows on the first page, 40 on each other: 118 rows fill three pages
// and the box of sums takes a fourth.
const PagingCase kCases[] = {{"sumrow", reports::Summary::Kind::Row, 130, 4},
                             {"sumbox", reports::Summary::Kind::Box, 118, 4}};

QString golden(const PagingCase& c, const char* which) {
  return QDir(QString::fromUtf8(QT_TESTCASE_SOURCEDIR))
      .filePath(QStringLiteral("reports/golden/%1_%2.txt")
                    .arg(QString::fromLatin1(c.name), QString::fromLatin1(which)));
}

// A missing file reads as an empty text, which cannot equal the dump of a page with items, so the
// comparison fails.
QString readText(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

TEST(ReportPaging, RenderedFirstAndLastPagesAreTheGoldenOnes) {
  for (const PagingCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const reports::RenderedReport r = reports::render(fuelLayout(c.summary), fuelRows(c.rows));
    // Must stop the test here, as front() and back() below need at least one page.
    ASSERT_EQ(int(r.pages.size()), c.pages);
    // With this variable set, the golden files in the source folder are rewritten before they are
    // compared, so such a run compares the output with itself.
    if (!qEnvironmentVariableIsEmpty("LUMORA_GOLDEN_OUT")) {
      for (const auto& [which, page] :
           {std::pair{"first", &r.pages.front()}, std::pair{"last", &r.pages.back()}}) {
        // Closed at the end of each turn of the loop, so the text is on disk before readText opens
        // the file.
        QFile out(golden(c, which));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(dump(*page).toUtf8());
      }
    }
    EXPECT_EQ(dump(r.pages.front()), readText(golden(c, "first")));
    EXPECT_EQ(dump(r.pages.back()), readText(golden(c, "last")));
  }
}

// The text pdftotext reads on page n of a PDF file.
QString pdfPageText(const QString& path, int n) {
  QProcess p;
  p.start(
      QStringLiteral("pdftotext"),
      {QStringLiteral("-enc"), QStringLiteral("UTF-8"), QStringLiteral("-f"), QString::number(n),
       QStringLiteral("-l"), QString::number(n), path, QStringLiteral("-")});
  // A missing program, a timeout of 60 seconds or a failing exit gives this text, which then
  // appears in the message of the failed word check.
  if (!p.waitForFinished(60000) || p.exitCode() != 0) return QStringLiteral("(not read)");
  return QString::fromUtf8(p.readAllStandardOutput());
}

int pdfPages(const QString& path) {
  QFile f(path);
  // The newline after Page keeps the /Pages node of the document from being counted. A file that
  // cannot be opened gives -1, which no expected count equals.
  return f.open(QIODevice::ReadOnly) ? int(f.readAll().count("/Type /Page\n")) : -1;
}

// Each word of each text of a page is on the PDF's page (which reads a
// line of the page across its columns).
void expectTextsOn(const reports::Page& page, const QString& path, int n) {
  const QRegularExpression blank(QStringLiteral("\\s+"));
  // All blanks are removed, since pdftotext may put spaces or line breaks inside a text. The check
  // is therefore that each word occurs, not where it stands.
  const QString text = pdfPageText(path, n).remove(blank);
  for (const PageItem& item : page.items)
    for (const QString& word : item.text.split(blank, Qt::SkipEmptyParts)) {
      EXPECT_TRUE(text.contains(word)) << word.toStdString() << " not in " << text.toStdString();
    }
}

// The preview lays out each page when it is shown, and prints and saves
// them one at a time: the pages are the ones render() gives, the golden
// first and last pages with the sums.
TEST(ReportPaging, PreviewShowsPrintsAndSavesTheRenderedPages) {
  platform::testing::Doubles doubles;
  QTemporaryDir dir;
  for (const PagingCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const reports::ReportLayout layout = fuelLayout(c.summary);
    const reports::PlainRows rows = fuelRows(c.rows);
    const reports::RenderedReport all = reports::render(layout, rows);
    TMavoPreview p(reports::PagedReport(layout, rows));
    ASSERT_EQ(p.pageCount(), c.pages);
    // Jumps to the pages out of order, 4, 2, 1, 3, so a page that relied on the one before it
    // being laid out first would differ.
    for (int n : {c.pages, 2, 1, c.pages - 1}) {
      p.showPage(n);
      // The preview counts pages from 1, the rendered list from 0.
      EXPECT_EQ(dump(p.shownPage()), dump(all.pages[size_t(n - 1)])) << n;
    }
    p.showPage(1);
    EXPECT_EQ(dump(p.shownPage()), readText(golden(c, "first")));
    p.showPage(c.pages);
    EXPECT_EQ(dump(p.shownPage()), readText(golden(c, "last")));

    const QString printed = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral("-打印.pdf"));
    // Sends the print to a file, and has to be set before the click on 打印.
    p.printer()->setOutputFormat(QPrinter::PdfFormat);
    p.printer()->setOutputFileName(printed);
    QTest::mouseClick(p.button(QStringLiteral("打印")), Qt::LeftButton);
    const QString saved = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral("-另存.pdf"));
    // The scripted file dialog answers with this path, so it is queued before the click.
    doubles.files.next.push_back(saved);
    QTest::mouseClick(p.button(QStringLiteral("另存为PDF")), Qt::LeftButton);
    // Printing and saving are separate ways out of the preview, and both must give the same pages.
    for (const QString& pdf : {printed, saved}) {
      SCOPED_TRACE(pdf.toStdString());
      EXPECT_EQ(pdfPages(pdf), c.pages);
      expectTextsOn(all.pages.front(), pdf, 1);
      expectTextsOn(all.pages.back(), pdf, c.pages);
    }
  }
}

}  // namespace
