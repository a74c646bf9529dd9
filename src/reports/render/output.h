#pragma once

#include <QString>

#include "reports/render/layout.h"

class QPainter;
class QPrinter;

namespace reports {

// Draws one page with the paper's top-left corner at the painter's origin,
// dotsPerMm device pixels to the millimetre (fonts scale with it).
void paintPage(QPainter& painter, const Page& page, double dotsPerMm);

// Gives a printer the report's paper, margins and document name; it paints
// from the paper's corner.
void preparePrinter(QPrinter& printer, const RenderedReport& report);

// Prints the pages chosen on the printer (all, or its page range) in its
// number of copies. False with the reason when printing cannot start.
bool printReport(const RenderedReport& report, QPrinter& printer, QString* error);

// Writes the report as a PDF file. The file appears under its name only when
// it is complete: a failure leaves whatever was there before.
bool writePdf(const RenderedReport& report, const QString& fileName, QString* error);

}  // namespace reports
