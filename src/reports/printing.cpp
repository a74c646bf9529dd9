/*
 * Sends a finished or page-by-page report to a QPrinter. Both printReport overloads hand their
 * page count and a paintPages call to printWith, which picks the range, runs the painter and, for
 * PDF output, passes the finished file through mendPdfFile before it takes the target's name.
 * preparePrinter sets paper and margins from the report, so it belongs before printReport.
 */
#include "reports/printing.h"

#include <QFile>
#include <QMarginsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <optional>

#include "platform/userfile.h"
#include "reports/render/output.h"
#include "reports/render/pdftext.h"
#include "reports/render/renderer.h"

namespace reports {

namespace {

bool mendPdfFile(const QString& path, QString* error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    if (error) *error = file.errorString();
    return false;
  }
  const QByteArray written = file.readAll();
  file.close();
  const QByteArray mended = withReadableText(written);
  if (mended == written) return true;  // nothing to mend
  // Truncating in place is acceptable because printWith passes the file written beside the target,
  // not the target itself. The flush brings out write errors still held in the buffer.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      file.write(mended) != mended.size() || !file.flush()) {
    if (error) *error = file.errorString();
    return false;
  }
  return true;
}

}  // namespace

namespace {

void prepare(QPrinter& printer, const QString& name, const QSizeF& paperMm, const Margins& m) {
  // QMarginsF takes left, top, right, bottom, unlike the field order of Margins.
  printer.setPageLayout(pageLayout(paperMm, QMarginsF(m.left, m.top, m.right, m.bottom)));
  printer.setFullPage(true);
  printer.setDocName(name);
}

// Prints pages 1..count through paint(painter, from, to, copies, collate,
// dotsPerMm) as printReport does.
template <class Paint>
bool printWith(int count, QPrinter& printer, QString* error, const Paint& paint) {
  int from = 1;
  int to = count;
  if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
    from = std::max(1, printer.fromPage());
    // With 5 pages, a range of 4 to 9 prints 4 to 5, and 4 to 2 prints page 4 alone. A range of 7
    // to 9 leaves from above to, as does a report without pages.
    to = std::min(count, std::max(printer.toPage(), printer.fromPage()));
  }
  if (from > to) return true;  // nothing of the report lies in the range
  // Printing into a PDF file writes it beside its target, its text layer
  // mended, and puts it in the target's place when complete.
  const QString target =
      printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
  std::optional<platform::UserFile> out;
  if (!target.isEmpty()) {
    out.emplace(target);
    if (!out->open(error)) return false;
    // The printer opens the file by name itself, so this handle is not kept.
    out->file().close();
    printer.setOutputFileName(out->writtenName());
  }
  // Printers that cannot repeat a job themselves get the copies painted.
  const bool ownCopies = !printer.supportsMultipleCopies();
  const int copies = ownCopies ? std::max(1, printer.copyCount()) : 1;
  printer.setFullPage(true);
  QPainter painter;
  bool ok = painter.begin(&printer);
  if (!ok) {
    if (error) *error = QStringLiteral("打印机无法开始打印");
  } else {
    const double dotsPerMm = printer.resolution() / 25.4;
    ok = paint(painter, from, to, copies, printer.collateCopies(), dotsPerMm);
    // Ending the painter completes the PDF, so it must come before the file is read back for
    // mending.
    painter.end();
    if (!ok && error) *error = QStringLiteral("打印机无法换页");
  }
  if (!out) return ok;
  // The caller's printer gets its own file name back, also after a failed print.
  printer.setOutputFileName(target);
  // The order matters: a failed print or mend stops before finish, so an incomplete file never
  // replaces the target.
  return ok && mendPdfFile(out->writtenName(), error) && out->finish(error);
}

}  // namespace

void preparePrinter(QPrinter& printer, const RenderedReport& r) {
  prepare(printer, r.name, r.paperMm, r.margins);
}

void preparePrinter(QPrinter& printer, const PagedReport& r) {
  prepare(printer, r.name(), r.paperMm(), r.margins());
}

bool printReport(const RenderedReport& r, QPrinter& printer, QString* error) {
  return printWith(
      int(r.pages.size()), printer, error,
      [&](QPainter& painter, int from, int to, int copies, bool collate, double dotsPerMm) {
        return paintPages(painter, printer, r, from, to, copies, collate, dotsPerMm);
      });
}

bool printReport(const PagedReport& r, QPrinter& printer, QString* error) {
  return printWith(
      r.pageCount(), printer, error,
      [&](QPainter& painter, int from, int to, int copies, bool collate, double dotsPerMm) {
        return paintPages(painter, printer, r, from, to, copies, collate, dotsPerMm);
      });
}

}  // namespace reports
