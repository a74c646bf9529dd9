#include "reports/printing.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <algorithm>

#include "reports/render/output.h"

namespace reports {

void preparePrinter(QPrinter& printer, const RenderedReport& r) {
  const Margins& m = r.margins;
  printer.setPageLayout(pageLayout(r, QMarginsF(m.left, m.top, m.right, m.bottom)));
  printer.setFullPage(true);
  printer.setDocName(r.name);
}

bool printReport(const RenderedReport& r, QPrinter& printer, QString* error) {
  const int count = int(r.pages.size());
  int from = 1;
  int to = count;
  if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
    from = std::max(1, printer.fromPage());
    to = std::min(count, std::max(printer.toPage(), printer.fromPage()));
  }
  if (from > to) return true;  // nothing of the report lies in the range
  // Printers that cannot repeat a job themselves get the copies painted.
  const bool ownCopies = !printer.supportsMultipleCopies();
  const int copies = ownCopies ? std::max(1, printer.copyCount()) : 1;
  printer.setFullPage(true);
  QPainter painter;
  if (!painter.begin(&printer)) {
    if (error) *error = QStringLiteral("打印机无法开始打印");
    return false;
  }
  const double dotsPerMm = printer.resolution() / 25.4;
  const bool ok =
      paintPages(painter, printer, r, from, to, copies, printer.collateCopies(), dotsPerMm);
  painter.end();
  if (!ok && error) *error = QStringLiteral("打印机无法换页");
  return ok;
}

}  // namespace reports
