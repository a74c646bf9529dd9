// The print preview: tool bar, zoom and page rules, printer set-up,
// printing and saving as PDF, and the modal print command.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QPrinter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "kit/kit_fixture.h"
#include "reports/mypreview.h"
#include "reports/render/renderer.h"

namespace {

using T = engine::ColumnType;

// The two columns take 40 and 30 mm, so a row's first cell starts at the left margin and its
// second 40 mm further in. The page set-up test tells them apart by that.
reports::ReportLayout listLayout() {
  reports::ReportLayout l;
  l.name = QStringLiteral("出车统计表");
  l.title.text = QStringLiteral("某单位出车统计表");
  l.columns = {{QStringLiteral("车牌号码"), QStringLiteral("车牌号码"), 40},
               {QStringLiteral("里程"), QStringLiteral("里程"), 30}};
  return l;
}

// Row i holds the plate 京A followed by i, and i itself as a 64-bit integer for the Integer column.
// Counting starts at 0, and n = 0 gives a table without rows.
reports::PlainRows listRows(int n) {
  reports::PlainRows rows({QStringLiteral("车牌号码"), QStringLiteral("里程")},
                          {T::Text, T::Integer});
  for (int i = 0; i < n; ++i) rows.addRow({QStringLiteral("京A%1").arg(i), qint64(i)});
  return rows;
}

// A list of n rows; 100 rows make three A4 pages.
reports::RenderedReport listReport(int n) {
  // Layout and rows are temporaries that end with this statement, so the report returned has to
  // stand without them.
  return reports::render(listLayout(), listRows(n));
}

// The button is looked up by its Chinese name. A missing one fails the test, but ASSERT_NE leaves
// only this helper, so the calling test runs on. The click is delivered before mouseClick returns,
// and its effect can be checked on the next line.
void click(TMavoPreview& p, const QString& name) {
  QToolButton* b = p.button(name);
  ASSERT_NE(b, nullptr) << name.toStdString();
  QTest::mouseClick(b, Qt::LeftButton);
}

// A file that cannot be opened reads as empty. Callers look for the %PDF start, so a missing file
// fails there.
QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// GoogleTest builds a new fixture for each test, so queued answers, recorded messages and the
// folder do not pass from one test to the next. A preview local to the test body is gone before
// these members are.
class PreviewTest : public ::testing::Test {
 protected:
  // Tests queue the user's answers here beforehand (files.next, modal.then) and afterwards read
  // what was shown (messages.shown, modal.shownTitles).
  platform::testing::Doubles doubles;
  QTemporaryDir dir;
};

TEST_F(PreviewTest, WindowAndToolBarInOrder) {
  TMavoPreview p(listReport(3));
  EXPECT_EQ(p.windowTitle(), QStringLiteral("打印预览"));
  EXPECT_EQ(p.size(), QSize(680, 480));
  EXPECT_FALSE(p.windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_TRUE(p.windowFlags() & Qt::WindowMaximizeButtonHint);

  auto* bar = p.findChild<QToolBar*>();
  ASSERT_NE(bar, nullptr);
  QStringList order;
  // Actions come in tool bar order. Separators are written as "|", so the comparison below fixes
  // the grouping as well as the order.
  for (QAction* a : bar->actions()) {
    if (a->isSeparator()) {
      order << QStringLiteral("|");
      continue;
    }
    QWidget* w = bar->widgetForAction(a);
    ASSERT_NE(w, nullptr);
    order << w->objectName();
    if (w->objectName() != QStringLiteral("关闭")) {
      EXPECT_EQ(w->toolTip(), w->objectName());
    }
    // A widget of the bar that is no tool button gives null here and is not asked for an icon. The
    // close button is exempt too: it carries text, checked further down.
    if (auto* b = qobject_cast<QToolButton*>(w); b && b->objectName() != QStringLiteral("关闭")) {
      EXPECT_FALSE(b->icon().isNull()) << b->objectName().toStdString();
    }
  }
  // These object names are also the keys the other tests pass to click(), so renaming a button
  // breaks them as well.
  EXPECT_EQ(order, (QStringList{
                       QStringLiteral("按页面高度显示"), QStringLiteral("按页面宽度显示"),
                       QStringLiteral("按实际大小显示"), QStringLiteral("任意比例调节"),
                       QStringLiteral("|"), QStringLiteral("第一页"), QStringLiteral("前一页"),
                       QStringLiteral("后一页"), QStringLiteral("最后一页"), QStringLiteral("|"),
                       QStringLiteral("打印机和页面设置"), QStringLiteral("打印"),
                       QStringLiteral("|"), QStringLiteral("另存为PDF"), QStringLiteral("关闭")}));
  EXPECT_EQ(p.button(QStringLiteral("关闭"))->text(), QStringLiteral("关闭"));
  QSlider* s = p.zoomSlider();
  EXPECT_EQ(s->minimum(), 0);
  EXPECT_EQ(s->maximum(), 100);
  EXPECT_EQ(s->tickPosition(), QSlider::TicksBelow);
}

TEST_F(PreviewTest, SliderZoomIsTwiceItsPositionAndOutOfRangeZoomIsIgnored) {
  TMavoPreview p(listReport(3));
  // The slider starts at 33, which is 66 percent.
  EXPECT_EQ(p.zoomSlider()->value(), 33);
  EXPECT_DOUBLE_EQ(p.zoomPercent(), 66);
  // Taken at 66 percent, before the slider moves. The steps end at 100 percent, where the page
  // should be 100/66 times as wide.
  const int width66 = p.pageView()->widget()->width();

  struct Step {
    int slider;
    double zoom;
  };
  // The order matters, for an ignored step is seen by the zoom staying at the previous value.
  // Position 0 would mean 0 percent, below the least zoom, so it leaves 66 the first time and 2
  // the second, after position 1 has set 2.
  for (const Step& s : {Step{0, 66}, Step{100, 200}, Step{1, 2}, Step{0, 2}, Step{50, 100}}) {
    p.zoomSlider()->setValue(s.slider);
    EXPECT_DOUBLE_EQ(p.zoomPercent(), s.zoom) << s.slider;
  }
  // The page view follows the zoom.
  EXPECT_NEAR(p.pageView()->widget()->width(), width66 * 100.0 / 66, 30);

  // Moves the zoom to 20 percent first, so that the button has something to change.
  p.zoomSlider()->setValue(10);
  click(p, QStringLiteral("按实际大小显示"));
  EXPECT_DOUBLE_EQ(p.zoomPercent(), 100);
  // 1.9 and 2000.5 lie just outside the accepted range. The zoom is left as it was, not moved to
  // the nearest limit.
  for (double ignored : {1.9, 0.0, 2000.5, -5.0}) {
    p.setZoomPercent(ignored);
    EXPECT_DOUBLE_EQ(p.zoomPercent(), 100) << ignored;
  }
  // The upper limit itself is accepted. It is far beyond the slider, whose last position gives
  // 200.
  p.setZoomPercent(2000);
  EXPECT_DOUBLE_EQ(p.zoomPercent(), 2000);
}

TEST_F(PreviewTest, FitButtonsFitThePageIntoTheView) {
  TMavoPreview p(listReport(3));
  // The view gets its real size only when the window is shown and its layout events have run. The
  // fit is measured against that size.
  p.show();
  QApplication::processEvents();
  const QSize viewport = p.pageView()->viewport()->size();
  QWidget* page = p.pageView()->widget();

  click(p, QStringLiteral("按页面宽度显示"));
  // Together the two checks want the page within the view and less than 5 pixels short of filling
  // it.
  EXPECT_LE(page->width(), viewport.width());
  EXPECT_GT(page->width(), viewport.width() - 5);
  EXPECT_GT(page->height(), viewport.height());  // A4 is taller than wide

  click(p, QStringLiteral("按页面高度显示"));
  // The viewport is asked for again, because scroll bars that come or go with the zoom change its
  // size.
  EXPECT_LE(page->height(), p.pageView()->viewport()->height());
  EXPECT_GT(page->height(), p.pageView()->viewport()->height() - 5);
  EXPECT_LT(page->width(), viewport.width());
}

TEST_F(PreviewTest, PageButtonsStayWithinTheReport) {
  TMavoPreview p(listReport(100));
  ASSERT_EQ(p.pageCount(), 3);
  EXPECT_EQ(p.currentPage(), 1);
  struct Step {
    const char* button;
    int page;
  };
  // Walks against both ends: back from page 1 stays at 1, and forward from page 3 stays at 3.
  for (const Step& s : {Step{"前一页", 1}, Step{"后一页", 2}, Step{"后一页", 3}, Step{"后一页", 3},
                        Step{"前一页", 2}, Step{"第一页", 1}, Step{"最后一页", 3}}) {
    click(p, QString::fromUtf8(s.button));
    EXPECT_EQ(p.currentPage(), s.page) << s.button;
  }
  // The valid pages are 1 to 3. A number outside them leaves page 3 showing.
  for (int ignored : {0, 4, -1}) {
    p.showPage(ignored);
    EXPECT_EQ(p.currentPage(), 3) << ignored;
  }
}

TEST_F(PreviewTest, ChangingThePageScrollsToTheTopLeftCorner) {
  TMavoPreview p(listReport(100));
  p.show();
  // At 200 percent the page is larger than the view both ways, so both bars have a range to
  // scroll. The assertions below make sure of it.
  p.zoomSlider()->setValue(100);
  QApplication::processEvents();
  QScrollBar* h = p.pageView()->horizontalScrollBar();
  QScrollBar* v = p.pageView()->verticalScrollBar();
  ASSERT_GT(h->maximum(), 0);
  ASSERT_GT(v->maximum(), 0);
  // From page 1 this order goes to 2, 3, 2 and 1, so each click really changes the page.
  for (const char* button : {"后一页", "最后一页", "前一页", "第一页"}) {
    // Both bars are moved off zero before each click, or the checks for zero would prove nothing.
    h->setValue(h->maximum());
    v->setValue(v->maximum() / 2);
    click(p, QString::fromUtf8(button));
    EXPECT_EQ(h->value(), 0) << button;
    EXPECT_EQ(v->value(), 0) << button;
  }
}

// A printer dialog that makes its choices on the printer it is given and
// then answers OK or Cancel.
class ChoosingPrinterDialog final : public platform::PrinterDialogService {
 public:
  // The choices are written to the printer before the answer is given, even when it is Cancel. The
  // preview's own printer must therefore be unchanged after a refused set-up, whatever the dialog
  // did to the one it got.
  bool setup(QPrinter* printer, QWidget*, int) override {
    ++asked;
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(output);
    printer->setCopyCount(2);
    printer->setPrintRange(QPrinter::PageRange);
    printer->setFromTo(2, 3);
    return answer;
  }
  QString output;
  bool answer = false;
  int asked = 0;
};

// Counts page objects by their dictionary entry. The line break in the pattern keeps "/Type
// /Pages", the page tree, out of the count.
int pdfPages(const QByteArray& pdf) {
  return int(pdf.count("/Type /Page\n"));
}

TEST_F(PreviewTest, CancelledPrinterSetUpChangesNothingAndConfirmedOneIsUsedByPrint) {
  ChoosingPrinterDialog dialog;
  dialog.output = dir.filePath(QStringLiteral("printed.pdf"));
  platform::services().printer = &dialog;
  TMavoPreview p(listReport(100));
  const QString before = p.printer()->outputFileName();

  click(p, QStringLiteral("打印机和页面设置"));
  EXPECT_EQ(dialog.asked, 1);
  EXPECT_EQ(p.printer()->outputFileName(), before);
  EXPECT_EQ(p.printer()->copyCount(), 1);
  EXPECT_EQ(p.printer()->printRange(), QPrinter::AllPages);

  // The same dialog now answers OK, so the choices it makes must reach the preview's printer.
  dialog.answer = true;
  click(p, QStringLiteral("打印机和页面设置"));
  EXPECT_EQ(p.printer()->outputFileName(), dialog.output);
  EXPECT_EQ(p.printer()->copyCount(), 2);
  EXPECT_EQ(p.printer()->printRange(), QPrinter::PageRange);
  EXPECT_EQ(p.printer()->fromPage(), 2);
  EXPECT_EQ(p.printer()->toPage(), 3);
  // Setting up only takes over the settings. The file appears with the print command.
  EXPECT_FALSE(QFile::exists(dialog.output));

  click(p, QStringLiteral("打印"));
  const QByteArray pdf = readAll(dialog.output);
  ASSERT_TRUE(pdf.startsWith("%PDF"));
  // Pages 2 and 3, twice: the PDF printer leaves the copies to the program.
  EXPECT_EQ(pdfPages(pdf), p.printer()->supportsMultipleCopies() ? 2 : 4);
  EXPECT_TRUE(doubles.messages.shown.isEmpty());
}

// A printer dialog that sets up a paper and orientation and prints into a PDF file.
class PageSetUpDialog final : public platform::PrinterDialogService {
 public:
  // Paper size and orientation are given apart: the size names the upright sheet and the
  // orientation turns it. The answer is always OK.
  bool setup(QPrinter* printer, QWidget*, int) override {
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(output);
    printer->setPageSize(QPageSize(size));
    printer->setPageOrientation(orientation);
    return true;
  }
  QString output;
  QPageSize::PageSizeId size = QPageSize::A4;
  QPageLayout::Orientation orientation = QPageLayout::Portrait;
};

// The first page's size in whole points.
QSizeF mediaBox(const QByteArray& pdf) {
  const QRegularExpression re(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"));
  const QRegularExpressionMatch m = re.match(QString::fromLatin1(pdf));
  // The default QSizeF is -1 by -1, so a file without a match equals none of the expected sizes.
  if (!m.hasMatch()) return {};
  return QSizeF(qRound(m.captured(1).toDouble()), qRound(m.captured(2).toDouble()));
}

TEST_F(PreviewTest, PrinterPageSetUpLaysTheReportOutAgainAndPrintsEveryRow) {
  struct Case {
    const char* name;
    QPageSize::PageSizeId size;
    QPageLayout::Orientation orientation;
    QSizeF paperMm;  // as it lies
    QSizeF mediaBox;
  };
  // Points are millimetres × 72 / 25.4, rounded: 148 mm is 419.5, so 420, and 279.4 mm is 792.
  const Case cases[] = {
      {"A4 portrait", QPageSize::A4, QPageLayout::Portrait, {210, 297}, {595, 842}},
      {"A4 landscape", QPageSize::A4, QPageLayout::Landscape, {297, 210}, {842, 595}},
      {"A5 portrait", QPageSize::A5, QPageLayout::Portrait, {148, 210}, {420, 595}},
      {"Letter landscape", QPageSize::Letter, QPageLayout::Landscape, {279.4, 215.9}, {792, 612}},
  };
  const int n = 40;
  const reports::ReportLayout layout = listLayout();
  const reports::PlainRows rows = listRows(n);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PageSetUpDialog dialog;
    dialog.output = dir.filePath(QString::fromUtf8(c.name) + QStringLiteral(".pdf"));
    dialog.size = c.size;
    dialog.orientation = c.orientation;
    platform::services().printer = &dialog;
    int pages = 0;
    // Only queues what the user does. It runs while showPreview below has the dialog open, so the
    // references it captures are still alive and pages is set when that call returns.
    doubles.modal.then([&](QDialog* d) {
      auto* p = static_cast<TMavoPreview*>(d);
      click(*p, QStringLiteral("打印机和页面设置"));
      const reports::RenderedReport& r = p->report();
      EXPECT_NEAR(r.paperMm.width(), c.paperMm.width(), 0.05);
      EXPECT_NEAR(r.paperMm.height(), c.paperMm.height(), 0.05);
      EXPECT_EQ(p->currentPage(), 1);
      std::vector<int> seen(size_t(n), 0);
      for (const reports::Page& page : r.pages) {
        int headings = 0;
        for (const reports::PageItem& item : page.items) {
          EXPECT_LE(item.rect.bottom(), r.paperMm.height() - r.margins.bottom + 1e-6);
          EXPECT_LE(item.rect.right(), r.paperMm.width() - r.margins.right + 1e-6);
          if (item.role == reports::PageItem::Role::Heading) ++headings;
          // Only first-column cells start at the 10 mm margin, so a row is counted once although
          // it has two cells.
          if (item.role == reports::PageItem::Role::Cell && item.rect.left() < 10 + 1e-6)
            ++seen[size_t(item.row)];
        }
        EXPECT_EQ(headings, 2);
      }
      for (int row = 0; row < n; ++row) EXPECT_EQ(seen[size_t(row)], 1) << "row " << row;
      pages = p->pageCount();
      click(*p, QStringLiteral("打印"));
    });
    // Hands over layout and rows, not a finished report, so that the preview can lay them out
    // again for the paper chosen.
    showPreview(layout, rows, nullptr);
    const QByteArray pdf = readAll(dialog.output);
    ASSERT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_EQ(int(pdf.count("/Type /Page\n")), pages);
    EXPECT_EQ(mediaBox(pdf), c.mediaBox);
  }
  // The dialog of the last case ended with the loop, so the service is pointed back at the
  // fixture's own.
  platform::services().printer = &doubles.printer;
}

TEST_F(PreviewTest, SavedPdfHasTheModeOfANewFileAlsoOverAnOldOne) {
  // With this mask a new file gets 0666 less 022, which is 0644. The mask belongs to the whole
  // process, so the old one is put back at the end.
  const mode_t old = ::umask(022);
  TMavoPreview p(listReport(10));
  const QString path = dir.filePath(QStringLiteral("旧.pdf"));
  QFile existing(path);
  ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
  existing.close();
  // 0600 differs from the mode of a new file, so a mode kept from the old file would show.
  ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0600), 0);
  doubles.files.next.push_back(path);
  click(p, QStringLiteral("另存为PDF"));
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  EXPECT_TRUE(readAll(path).startsWith("%PDF"));
  // Hidden files are listed too, so a temporary file left by the saving would be a second entry.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
  ::umask(old);
}

TEST_F(PreviewTest, SaveAsPdfWritesTheRenderedPagesAndSaysWhere) {
  TMavoPreview p(listReport(100));
  const QString base = dir.filePath(QStringLiteral("出车统计"));
  // The name is chosen without a suffix, and ".pdf" is added on saving. The folder listing below
  // shows that no file of the bare name is made.
  doubles.files.next.push_back(base);
  click(p, QStringLiteral("另存为PDF"));
  EXPECT_EQ(doubles.files.lastFilter, QStringLiteral("PDF 文件 (*.pdf)"));
  const QString path = base + QStringLiteral(".pdf");
  const QByteArray pdf = readAll(path);
  EXPECT_TRUE(pdf.startsWith("%PDF"));
  EXPECT_EQ(pdfPages(pdf), 3);
  ASSERT_EQ(doubles.messages.shown.size(), 1);
  const auto& m = doubles.messages.shown.first();
  EXPECT_EQ(m.icon, platform::Icon::Warning);
  EXPECT_EQ(m.caption, QStringLiteral("提示信息"));
  EXPECT_EQ(m.text, QStringLiteral("PDF文件已保存到：") + QDir::toNativeSeparators(path));
  EXPECT_FALSE(m.question);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("出车统计.pdf")});

  // Cancelled: nothing happens.
  click(p, QStringLiteral("另存为PDF"));
  // No file name is queued for this second click, which stands for Cancel. The count therefore
  // stays at the one message of the first save.
  EXPECT_EQ(doubles.messages.shown.size(), 1);
}

TEST_F(PreviewTest, SaveAsPdfThatCannotBeWrittenShowsWhyAndLeavesNothing) {
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("已有文件夹.pdf")));
  struct Case {
    const char* name;
    const char* chosen;  // in the temporary folder
    bool folderRemains;
  };
  for (const Case& c : {Case{"missing folder", "没有这个文件夹/统计.pdf", false},
                        Case{"name of a folder", "已有文件夹.pdf", true}}) {
    SCOPED_TRACE(c.name);
    // The fixture's messages outlast a case, so they are emptied to let the count of one hold for
    // each.
    doubles.messages.clear();
    TMavoPreview p(listReport(3));
    const QString path = dir.filePath(QString::fromUtf8(c.chosen));
    doubles.files.next.push_back(path);
    click(p, QStringLiteral("另存为PDF"));
    ASSERT_EQ(doubles.messages.shown.size(), 1);
    const auto& m = doubles.messages.shown.first();
    EXPECT_EQ(m.icon, platform::Icon::Error);
    EXPECT_EQ(m.caption, QStringLiteral("提示信息"));
    const QString head = QStringLiteral("PDF文件保存失败：") + QDir::toNativeSeparators(path);
    EXPECT_TRUE(m.text.startsWith(head)) << m.text.toStdString();
    EXPECT_GT(m.text.trimmed().size(), head.size() + 1);  // the reason follows
    // A folder that already bears the chosen name must survive the failed save.
    EXPECT_EQ(QFileInfo(path).isDir(), c.folderRemains);
    EXPECT_FALSE(QFileInfo(path).isFile());
    // No half-written file beside it either.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
  }
}

TEST_F(PreviewTest, PrintCommandShowsANewModalPreviewAndFreesItWhenClosed) {
  // A QPointer turns null when its object is deleted, which is how the last check sees that the
  // preview was freed.
  QPointer<QDialog> shown;
  int pages = 0;
  doubles.modal.then([&](QDialog* d) {
    shown = d;
    auto* p = qobject_cast<TMavoPreview*>(d);
    ASSERT_NE(p, nullptr);
    pages = p->pageCount();
    EXPECT_DOUBLE_EQ(p->zoomPercent(), 66);
    click(*p, QStringLiteral("关闭"));
    EXPECT_FALSE(p->isVisible());
  });
  // The preview gets no parent here, so no parent could free it: the command has to do so itself.
  showPreview(listReport(100), nullptr);
  EXPECT_EQ(doubles.modal.shownTitles, QStringList{QStringLiteral("打印预览")});
  EXPECT_EQ(pages, 3);
  EXPECT_TRUE(shown.isNull());
}

TEST(PreviewStartUp, InstanceCreatedAtStartUpHoldsNoPagesAndStaysHidden) {
  testsupport::WindowsApp app;
  TMavoPreview* p = app.windows().preview;
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(p->isVisible());
  // Without pages the current page is 0, and the button for the next page leaves it there.
  EXPECT_EQ(p->pageCount(), 0);
  click(*p, QStringLiteral("后一页"));
  EXPECT_EQ(p->currentPage(), 0);
}

}  // namespace
