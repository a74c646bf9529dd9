#pragma once

#include <QString>

#include "reports/render/layout.h"

class QPrinter;

namespace reports {

class PagedReport;

// Gives a printer the report's paper, orientation, margins and document
// name; it paints from the paper's corner.
void preparePrinter(QPrinter& printer, const RenderedReport& report);
void preparePrinter(QPrinter& printer, const PagedReport& report);

// Prints the pages chosen on the printer (all, or its page range) in its
// number of copies. False with the reason when printing cannot start.
// Into a PDF file, the file is written as writePdf writes one: its text
// reads back as drawn, and it replaces the target only when complete.
bool printReport(const RenderedReport& report, QPrinter& printer, QString* error);
// The same with each page laid out when it is printed.
bool printReport(const PagedReport& report, QPrinter& printer, QString* error);

}  // namespace reports
