#pragma once

#include <QString>

#include "reports/render/layout.h"

class QMarginsF;
class QPageLayout;
class QPagedPaintDevice;
class QPainter;

namespace reports {

class PagedReport;

// Draws one page with the paper's top-left corner at the painter's origin,
// dotsPerMm device pixels to the millimetre (fonts scale with it).
void paintPage(QPainter& painter, const Page& page, double dotsPerMm);

// The report's paper as it lies (a page wider than high is the upright
// paper turned to landscape) with these margins in millimetres.
QPageLayout pageLayout(const RenderedReport& report, const QMarginsF& margins);
QPageLayout pageLayout(const QSizeF& paperMm, const QMarginsF& margins);

// Paints the pages numbered from..to (1-based) onto a paged device, copies
// times, collated or each page repeated. False when a new page cannot start.
bool paintPages(QPainter& painter, QPagedPaintDevice& device, const RenderedReport& report,
                int from, int to, int copies, bool collate, double dotsPerMm);
// The same for pages laid out one at a time as they are painted.
bool paintPages(QPainter& painter, QPagedPaintDevice& device, const PagedReport& report, int from,
                int to, int copies, bool collate, double dotsPerMm);

// Writes the report as a PDF file whose text reads back as drawn (see
// withReadableText). The file appears under its name only when it is
// complete: a failure leaves whatever was there before.
bool writePdf(const RenderedReport& report, const QString& fileName, QString* error);
bool writePdf(const PagedReport& report, const QString& fileName, QString* error);

}  // namespace reports
