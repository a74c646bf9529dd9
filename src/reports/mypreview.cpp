/*
 * Shows a paged report on screen and sends it to a printer or a PDF file. TMavoPreview owns the
 * report, the printer and a copy of the page shown; PageView paints that copy through a bare
 * pointer. Page changes go through showPage() and zoom changes through setZoomPercent(), which
 * both ignore requests out of range. When the printer's page set-up changes, a relayout function,
 * if one is set, produces a new report for that page. The showPreview functions wrap this in one
 * modal run and carry printer choices from one run to the next.
 */
#include "reports/mypreview.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/services.h"
#include "platform/userfile.h"
#include "platform/windowframe.h"
#include "reports/printing.h"
#include "reports/render/output.h"
#include "reports/render/renderer.h"

namespace reports {

// One page of the report drawn on white paper at the current zoom.
class PageView final : public QWidget {
 public:
  explicit PageView(QWidget* parent) : QWidget(parent) {}

  // Keeps the pointer without copying or owning the page, so the page must outlive its display;
  // null shows blank paper.
  void setPage(const Page* page, const QSizeF& paperMm) {
    page_ = page;
    paperMm_ = paperMm;
    relayout();
  }
  double zoom() const { return zoom_; }
  // Takes any value; the range is checked in TMavoPreview::setZoomPercent().
  void setZoom(double percent) {
    zoom_ = percent;
    relayout();
  }
  // Screen pixels per millimetre at 100 %.
  double actualDotsPerMm() const { return logicalDpiX() / 25.4; }
  QSizeF paperMm() const { return paperMm_; }
  static constexpr int kPad = 10;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // Pixels per millimetre at this zoom: at 96 dpi and 50 % this is 3.78 * 0.5 = 1.89, so 210 mm
    // of paper become about 397 pixels.
    const double dots = actualDotsPerMm() * zoom_ / 100.0;
    const QRectF paper(kPad, kPad, paperMm_.width() * dots, paperMm_.height() * dots);
    // The shadow is painted first, so that the white paper leaves just its right and bottom edges
    // visible.
    p.fillRect(paper.translated(3, 3), QColor(0, 60, 0));
    p.fillRect(paper, Qt::white);
    if (!page_) return;
    p.translate(paper.topLeft());
    p.setRenderHint(QPainter::Antialiasing, false);
    paintPage(p, *page_, dots);
  }

 private:
  void relayout() {
    const double dots = actualDotsPerMm() * zoom_ / 100.0;
    // Room for the pad on both sides plus the 3 pixels of shadow. A4 at 96 dpi and 100 % gives 793
    // + 20 + 3 = 816 pixels across. fitHeight() and fitWidth() subtract the same amounts, so
    // change them together.
    setFixedSize(int(paperMm_.width() * dots) + 2 * kPad + 3,
                 int(paperMm_.height() * dots) + 2 * kPad + 3);
    update();
  }

  const Page* page_ = nullptr;
  QSizeF paperMm_{210, 297};
  double zoom_ = 100;
};

}  // namespace reports

namespace {

using reports::PageView;

enum class Picture {
  FitHeight,
  FitWidth,
  ActualSize,
  First,
  Previous,
  Next,
  Last,
  PrinterSetup,
  Print,
  SavePdf
};

void drawSheet(QPainter& p, const QRectF& r) {
  p.setPen(QPen(QColor(60, 60, 60), 1));
  p.setBrush(Qt::white);
  p.drawRect(r);
}

// dir must have length 1; n is dir turned by a right angle. The head is 4 long and 6 wide: tip
// (12, 3.5) with dir (0, -1) puts the base corners at (15, 7.5) and (9, 7.5).
void drawArrowHead(QPainter& p, QPointF tip, QPointF dir) {
  const QPointF n(-dir.y(), dir.x());
  QPolygonF head;
  head << tip << tip - dir * 4 + n * 3 << tip - dir * 4 - n * 3;
  p.drawPolygon(head);
}

// x is the left edge whichever way the triangle points; it is 9 wide and centred on y = 12, the
// middle of the icon.
void drawTriangle(QPainter& p, double x, bool right) {
  QPolygonF t;
  if (right)
    t << QPointF(x, 6) << QPointF(x + 9, 12) << QPointF(x, 18);
  else
    t << QPointF(x + 9, 6) << QPointF(x, 12) << QPointF(x + 9, 18);
  p.drawPolygon(t);
}

void drawPrinter(QPainter& p) {
  p.setPen(QPen(QColor(50, 50, 50), 1));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(7.5, 3.5, 9, 6));
  p.setBrush(QColor(120, 130, 145));
  p.drawRoundedRect(QRectF(3.5, 9.5, 17, 8), 1.5, 1.5);
  p.setBrush(Qt::white);
  p.drawRect(QRectF(7.5, 14.5, 9, 6));
  p.setPen(QColor(40, 200, 40));
  p.drawPoint(QPointF(18, 11.5));
}

QIcon picture(Picture which) {
  QPixmap pm(24, 24);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor blue(30, 90, 180);
  switch (which) {
    case Picture::FitHeight:
      drawSheet(p, QRectF(6.5, 1.5, 11, 21));
      p.setPen(QPen(blue, 1.5));
      p.setBrush(blue);
      p.drawLine(QPointF(12, 6), QPointF(12, 18));
      drawArrowHead(p, QPointF(12, 3.5), QPointF(0, -1));
      drawArrowHead(p, QPointF(12, 20.5), QPointF(0, 1));
      break;
    case Picture::FitWidth:
      drawSheet(p, QRectF(1.5, 5.5, 21, 13));
      p.setPen(QPen(blue, 1.5));
      p.setBrush(blue);
      p.drawLine(QPointF(6, 12), QPointF(18, 12));
      drawArrowHead(p, QPointF(3.5, 12), QPointF(-1, 0));
      drawArrowHead(p, QPointF(20.5, 12), QPointF(1, 0));
      break;
    // The braces end the life of f inside this case; without them the jumps to later labels would
    // cross its initialisation and not compile.
    case Picture::ActualSize: {
      drawSheet(p, QRectF(3.5, 1.5, 17, 21));
      QFont f(QStringLiteral("DejaVu Sans"));
      f.setPixelSize(9);
      f.setBold(true);
      p.setFont(f);
      p.setPen(blue);
      p.drawText(QRectF(3, 1, 18, 22), Qt::AlignCenter, QStringLiteral("1:1"));
      break;
    }
    case Picture::First:
    case Picture::Last:
    case Picture::Previous:
    case Picture::Next: {
      p.setPen(Qt::NoPen);
      p.setBrush(blue);
      const bool right = which == Picture::Next || which == Picture::Last;
      if (which == Picture::First) p.drawRect(QRectF(5, 6, 2.5, 12));
      if (which == Picture::Last) p.drawRect(QRectF(16.5, 6, 2.5, 12));
      // First has its bar at 5 to 7.5 and its triangle from 8.5; Last mirrors this with the
      // triangle ending at 15.5 and the bar from 16.5. Without a bar, 7.5 centres the triangle.
      drawTriangle(p, which == Picture::First ? 8.5 : which == Picture::Last ? 6.5 : 7.5, right);
      break;
    }
    case Picture::PrinterSetup: {
      drawPrinter(p);
      // A small gear over the printer's corner.
      p.setPen(QPen(QColor(90, 60, 20), 1));
      p.setBrush(QColor(240, 190, 60));
      QPainterPath gear;
      const QPointF c(18, 18);
      // Eight teeth, 45 degrees apart, each a 2 by 2 square centred 4 from the middle: i = 0
      // covers x 21 to 23 and y 17 to 19.
      for (int i = 0; i < 8; ++i) {
        const double a = i * 3.14159265 / 4;
        gear.addRect(QRectF(c.x() + 4 * std::cos(a) - 1, c.y() + 4 * std::sin(a) - 1, 2, 2));
      }
      gear.addEllipse(c, 3.5, 3.5);
      // Teeth and body overlap; simplified() merges them into one outline, where the path's
      // odd-even fill would leave the overlaps empty.
      p.drawPath(gear.simplified());
      p.setBrush(Qt::white);
      p.drawEllipse(c, 1.2, 1.2);
      break;
    }
    case Picture::Print:
      drawPrinter(p);
      break;
    case Picture::SavePdf: {
      drawSheet(p, QRectF(3.5, 1.5, 17, 21));
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(200, 30, 30));
      p.drawRect(QRectF(1.5, 11, 21, 8));
      QFont f(QStringLiteral("DejaVu Sans"));
      f.setPixelSize(7);
      f.setBold(true);
      p.setFont(f);
      p.setPen(Qt::white);
      p.drawText(QRectF(1.5, 11, 21, 8), Qt::AlignCenter, QStringLiteral("PDF"));
      break;
    }
  }
  return QIcon(pm);
}

// Everything of a printer: the user's choices, the paper and the job name.
void copyPrinterSettings(const QPrinter& from, QPrinter& to) {
  // The order matters: this sets the orientation alone, the page layout then replaces it with
  // paper and margins as well, and full-page mode comes last because a page layout carries a mode
  // of its own.
  rememberPrinterChoices(from, to);
  to.setPageLayout(from.pageLayout());
  to.setDocName(from.docName());
  to.setFullPage(true);
}

}  // namespace

TMavoPreview::TMavoPreview(AppContext&, QWidget* parent)
    : TMavoPreview(reports::PagedReport(), parent) {}

TMavoPreview::TMavoPreview(reports::PagedReport report, QWidget* parent)
    : QDialog(parent), printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
  // The widgets must exist first, since setReport() uses the view and, through showPage(), the
  // scroll area.
  build();
  setReport(std::move(report));
  // 100 / 3 gives 33 in whole numbers, so the slider's signal sets the opening zoom to 66 %.
  slider_->setValue(slider_->maximum() / 3);
}

// Defined here because the header only forward-declares QPrinter, and unique_ptr needs the full
// type to delete it.
TMavoPreview::~TMavoPreview() = default;

void TMavoPreview::build() {
  setWindowTitle(QStringLiteral("打印预览"));
  platform::setFrame(this, platform::Frame::Resizable);
  platform::centreOnScreen(this);
  setSizeGripEnabled(true);
  resize(680, 480);
  if (const QScreen* s = QGuiApplication::primaryScreen())
    move(s->availableGeometry().center() - rect().center());

  auto* bar = new QToolBar(this);
  bar->setObjectName(QStringLiteral("previewToolBar"));
  bar->setIconSize(QSize(24, 24));
  bar->setMovable(false);
  auto tool = [this, bar](Picture pic, const QString& tip, std::function<void()> action) {
    auto* b = new QToolButton(bar);
    // The tooltip doubles as the object name by which button() finds the control, so changing the
    // text changes the lookup key.
    b->setObjectName(tip);
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    b->setIcon(picture(pic));
    b->setAutoRaise(true);
    connect(b, &QToolButton::clicked, this, std::move(action));
    bar->addWidget(b);
  };
  tool(Picture::FitHeight, QStringLiteral("按页面高度显示"), [this] { fitHeight(); });
  tool(Picture::FitWidth, QStringLiteral("按页面宽度显示"), [this] { fitWidth(); });
  tool(Picture::ActualSize, QStringLiteral("按实际大小显示"), [this] { setZoomPercent(100); });

  slider_ = new QSlider(Qt::Horizontal, bar);
  slider_->setObjectName(QStringLiteral("任意比例调节"));
  slider_->setToolTip(QStringLiteral("任意比例调节"));
  slider_->setAccessibleName(QStringLiteral("任意比例调节"));
  slider_->setRange(0, 100);
  slider_->setTickPosition(QSlider::TicksBelow);
  slider_->setTickInterval(10);
  slider_->setFixedWidth(120);
  // Slider steps count double: 50 is 100 % and 100 is 200 %. Position 0 asks for 0 %, which
  // setZoomPercent() ignores, so the previous zoom stays.
  connect(slider_, &QSlider::valueChanged, this, [this](int v) { setZoomPercent(2.0 * v); });
  bar->addWidget(slider_);
  bar->addSeparator();

  tool(Picture::First, QStringLiteral("第一页"), [this] { showPage(1); });
  // No check is needed at the ends of the report: showPage() ignores page 0 and pages past the
  // last.
  tool(Picture::Previous, QStringLiteral("前一页"), [this] { showPage(page_ - 1); });
  tool(Picture::Next, QStringLiteral("后一页"), [this] { showPage(page_ + 1); });
  tool(Picture::Last, QStringLiteral("最后一页"), [this] { showPage(pageCount()); });
  bar->addSeparator();
  tool(Picture::PrinterSetup, QStringLiteral("打印机和页面设置"), [this] { setUpPrinter(); });
  tool(Picture::Print, QStringLiteral("打印"), [this] { print(); });
  bar->addSeparator();
  tool(Picture::SavePdf, QStringLiteral("另存为PDF"), [this] { saveAsPdf(); });

  auto* close = new QToolButton(bar);
  close->setObjectName(QStringLiteral("关闭"));
  close->setText(QStringLiteral("关闭"));
  close->setToolButtonStyle(Qt::ToolButtonTextOnly);
  close->setAutoRaise(true);
  connect(close, &QToolButton::clicked, this, &QDialog::close);
  bar->addWidget(close);

  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("pageView"));
  scroll_->setAlignment(Qt::AlignCenter);
  scroll_->setWidgetResizable(false);
  scroll_->setStyleSheet(QStringLiteral("QScrollArea#pageView { background: #008000; }"));
  view_ = new PageView(scroll_);
  // setWidget() turns on the widget's background filling, so the call that turns it off has to
  // follow.
  scroll_->setWidget(view_);
  view_->setAutoFillBackground(false);  // the green of the view shows around the paper

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(bar);
  layout->addWidget(scroll_, 1);
}

// Starts the new report at its first page. For a report without pages showPage(1) does nothing,
// which leaves the state set just before it: page 0, an empty shown page and blank paper of the
// report's size.
void TMavoPreview::setReport(reports::PagedReport report) {
  report_ = std::move(report);
  reports::preparePrinter(*printer_, report_);
  page_ = 0;
  shown_ = reports::Page();
  view_->setPage(nullptr, report_.paperMm());
  showPage(1);
}

double TMavoPreview::zoomPercent() const {
  return view_->zoom();
}

void TMavoPreview::setZoomPercent(double percent) {
  // Also catches the fit commands in a tiny window, where the space left after the pads is
  // negative.
  if (percent < 2 || percent > 2000) return;
  view_->setZoom(percent);
}

void TMavoPreview::showPage(int page) {
  if (page < 1 || page > pageCount()) return;
  page_ = page;
  // Lays out just this page. The view holds the address of shown_, so the assignment replaces what
  // it paints, and setPage() then triggers the repaint.
  shown_ = report_.page(page);
  view_->setPage(&shown_, report_.paperMm());
  scroll_->horizontalScrollBar()->setValue(0);
  scroll_->verticalScrollBar()->setValue(0);
}

void TMavoPreview::fitHeight() {
  // For a viewport 600 pixels high, 577 remain; A4 at 96 dpi is about 1122.5 pixels high at 100 %,
  // so the zoom becomes about 51.4 %.
  const double available = scroll_->viewport()->height() - 2 * PageView::kPad - 3;
  setZoomPercent(100.0 * available / (view_->paperMm().height() * view_->actualDotsPerMm()));
}

void TMavoPreview::fitWidth() {
  const double available = scroll_->viewport()->width() - 2 * PageView::kPad - 3;
  setZoomPercent(100.0 * available / (view_->paperMm().width() * view_->actualDotsPerMm()));
}

// Searches by object name and returns null when no tool button has it.
QToolButton* TMavoPreview::button(const QString& name) const {
  return findChild<QToolButton*>(name);
}

void TMavoPreview::setUpPrinter() {
  // The dialog works on a copy, so that cancelling leaves the printer as it was.
  QPrinter scratch(QPrinter::HighResolution);
  copyPrinterSettings(*printer_, scratch);
  if (!platform::services().printer->setup(&scratch, this, pageCount())) return;
  // Reached only when the dialog was confirmed; followPrinterPage() then compares the printer's
  // new page with the report's.
  copyPrinterSettings(scratch, *printer_);
  followPrinterPage();
}

void TMavoPreview::followPrinterPage() {
  // Without a relayout function the pages stay as they were laid out, whatever the printer's page
  // is.
  if (!relayout_) return;
  const QPageLayout page = printer_->pageLayout();
  // The full rectangle follows the orientation: A4 in landscape gives 297 by 210, as Relayout
  // expects.
  const QSizeF paper = page.fullRect(QPageLayout::Millimeter).size();
  const QMarginsF m = page.margins(QPageLayout::Millimeter);
  // The order here is top, bottom, left, right, unlike QMarginsF, which takes left, top, right,
  // bottom.
  const reports::Margins margins{m.top(), m.bottom(), m.left(), m.right()};
  // Lengths are compared with a tolerance because unit conversion can leave tiny differences: 297
  // and 297.004 count as equal, and the report is not laid out again for them.
  auto near = [](double a, double b) { return std::abs(a - b) < 0.01; };
  // Refers into report_, so it must not be used after setReport() below.
  const reports::Margins& was = report_.margins();
  if (near(paper.width(), report_.paperMm().width()) &&
      near(paper.height(), report_.paperMm().height()) && near(margins.top, was.top) &&
      near(margins.bottom, was.bottom) && near(margins.left, was.left) &&
      near(margins.right, was.right))
    return;
  // setReport() goes back to page 1, so the page is noted first and then limited to the new count:
  // page 7 becomes page 5 if the new layout has five pages.
  const int shown = page_;
  setReport(relayout_(paper, margins));
  showPage(std::min(shown, pageCount()));
}

void TMavoPreview::print() {
  QString why;
  // Hands over the whole report, not the page on screen, together with the printer as the set-up
  // dialog left it.
  if (!reports::printReport(report_, *printer_, &why))
    platform::errorBox(this, QStringLiteral("打印失败：") + why);
}

void TMavoPreview::saveAsPdf() {
  const QString base = report_.name().isEmpty() ? QStringLiteral("报表") : report_.name();
  QString name = platform::services().files->saveFile(
      this, QStringLiteral("另存为PDF"), QDir::home().filePath(base + QStringLiteral(".pdf")),
      QStringLiteral("PDF 文件 (*.pdf)"), nullptr);
  // An empty name means that no file was chosen, so nothing is written or reported.
  if (name.isEmpty()) return;
  // Only a name without a suffix gets one: 清单 becomes 清单.pdf, while a name with another suffix
  // stays as typed.
  if (QFileInfo(name).suffix().isEmpty()) name += QStringLiteral(".pdf");
  const QString path = QDir::toNativeSeparators(QFileInfo(name).absoluteFilePath());
  // Written beside the target and renamed over it only when complete, with
  // the mode of any new file of the user's.
  QString why;
  platform::UserFile out(name);
  const bool opened = out.open(&why);
  // writePdf() takes a file name rather than this open file, so the handle is closed before it
  // writes.
  if (opened) out.file().close();
  // The steps run in order and stop at the first failure, so finish() is not reached after an
  // incomplete PDF and the message carries the reason of the step that failed.
  if (!opened || !reports::writePdf(report_, out.writtenName(), &why) || !out.finish(&why)) {
    platform::errorBox(this, QStringLiteral("PDF文件保存失败：") + path + QLatin1Char('\n') + why);
    return;
  }
  platform::warningBox(this, QStringLiteral("PDF文件已保存到：") + path);
}

void rememberPrinterChoices(const QPrinter& from, QPrinter& to) {
  // PDF output is identified by its file and other output by its printer's name, so the format
  // decides which of the two is copied.
  if (from.outputFormat() == QPrinter::PdfFormat) {
    to.setOutputFormat(QPrinter::PdfFormat);
    to.setOutputFileName(from.outputFileName());
  } else {
    to.setOutputFormat(QPrinter::NativeFormat);
    to.setPrinterName(from.printerName());
  }
  // Takes the orientation alone; paper size and margins are not among the remembered choices, and
  // copyPrinterSettings() adds them where they are needed.
  to.setPageOrientation(from.pageLayout().orientation());
  to.setCopyCount(from.copyCount());
  to.setCollateCopies(from.collateCopies());
  to.setPrintRange(from.printRange());
  to.setFromTo(from.fromPage(), from.toPage());
  to.setDuplex(from.duplex());
  to.setColorMode(from.colorMode());
}

void showPreview(const reports::PagedReport& report, QWidget* parent, QPrinter* choices,
                 TMavoPreview::Relayout relayout) {
  auto preview = std::make_unique<TMavoPreview>(report, parent);
  // Must come before followPrinterPage(), which returns at once without a relayout function. With
  // remembered landscape, a 210 by 297 report is then laid out for 297 by 210 before the window
  // appears.
  preview->setRelayout(std::move(relayout));
  if (choices) {
    rememberPrinterChoices(*choices, *preview->printer());
    preview->followPrinterPage();
  }
  platform::execModal(preview.get());
  // Runs however the window was closed, so a confirmed set-up is kept even if nothing was printed.
  if (choices) rememberPrinterChoices(*preview->printer(), *choices);
}

void showPreview(const reports::ReportLayout& layout, const reports::RowSource& rows,
                 QWidget* parent, QPrinter* choices) {
  // The function holds references to layout and rows. This works because the preview is modal and
  // destroyed before showPreview() returns, so both outlive it; a preview that stayed open would
  // need copies.
  showPreview(reports::PagedReport(layout, rows), parent, choices,
              [&layout, &rows](const QSizeF& paperMm, const reports::Margins& margins) {
                // Works on a copy, so the caller's layout keeps its own paper and margins.
                reports::ReportLayout onPage = layout;
                onPage.paperMm = paperMm;
                onPage.margins = margins;
                return reports::PagedReport(onPage, rows);
              });
}
