#pragma once

#include <QString>
#include <QStringList>

#include "reports/render/layout.h"

namespace testsupport {

// The figures of a rendered report that would not print whole: every item
// whose text is a figure must fit its rectangle in its face, measured as
// a device of ten dots to the millimetre prints it, within the cell's text
// insets and the line's height. One line per fault, naming page, text,
// width and room; empty when every figure fits.
QStringList figuresNotFitting(const reports::RenderedReport& report);

// What a cell prints: the texts of the items of a page inside the
// rectangle, top to bottom, joined (a figure on two lines is one text).
QString printedIn(const reports::Page& page, const QRectF& cell);

}  // namespace testsupport
