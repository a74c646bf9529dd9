/*
 * Inspects the items of rendered pages, either measuring each figure's text against its rectangle
 * in millimetres or collecting the text that lies inside a given cell.
 */
#include "support/figures.h"

#include <QFontMetricsF>
#include <QImage>
#include <algorithm>
#include <vector>

#include "reports/render/fit.h"

namespace testsupport {

namespace {

double printedWidthMm(const QString& text, const QFont& font) {
  QImage device(1, 1, QImage::Format_RGB32);
  // 10000 dots per metre are 10 per millimetre, so an advance of 125 dots divided by 10 gives 12.5
  // mm.
  device.setDotsPerMeterX(10000);
  device.setDotsPerMeterY(10000);
  return QFontMetricsF(font, &device).horizontalAdvance(text) / 10.0;
}

}  // namespace

QStringList figuresNotFitting(const reports::RenderedReport& report) {
  QStringList faults;
  for (size_t p = 0; p < report.pages.size(); ++p)
    for (const reports::PageItem& i : report.pages[p].items) {
      if (!reports::isFigure(i.text)) continue;
      const double room = i.rect.width() - 2 * reports::kTextInsetMm;
      const double width = printedWidthMm(i.text, i.font);
      const double height = reports::lineHeightMm(i.font);
      // The 1e-9 absorbs rounding when a figure fills its room exactly; a line break is a fault
      // whatever the size.
      if (width > room + 1e-9 || height > i.rect.height() + 1e-9 || i.text.contains(u'\n'))
        faults << QStringLiteral("page %1: \"%2\" %3 pt, %4 x %5 mm in %6 x %7 mm")
                      .arg(p + 1)
                      .arg(i.text)
                      .arg(i.font.pointSizeF())
                      .arg(width, 0, 'f', 2)
                      .arg(height, 0, 'f', 2)
                      .arg(room, 0, 'f', 2)
                      .arg(i.rect.height(), 0, 'f', 2);
    }
  return faults;
}

QString printedIn(const reports::Page& page, const QRectF& cell) {
  std::vector<const reports::PageItem*> inside;
  // Widened slightly so that an item sharing the cell's edge is not lost to rounding.
  const QRectF bounds = cell.adjusted(-1e-6, -1e-6, 1e-6, 1e-6);
  for (const reports::PageItem& i : page.items)
    if (!i.text.isEmpty() && bounds.contains(i.rect)) inside.push_back(&i);
  // Stable, so items with the same top keep their order in the page.
  std::stable_sort(inside.begin(), inside.end(),
                   [](const auto* a, const auto* b) { return a->rect.top() < b->rect.top(); });
  QString out;
  for (const reports::PageItem* i : inside) out += i->text;
  return out;
}

}  // namespace testsupport
