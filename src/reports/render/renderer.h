#pragma once

#include <memory>

#include "reports/render/layout.h"
#include "reports/render/rows.h"

namespace reports {

// The pages of a report, each laid out when it is asked for. Over rows,
// bands of fixed heights make the page count and the rows of each page
// follow from the row count: a report holds its layout and no page, and
// works its sums out in one pass over the rows when the page that prints
// them is laid out. Copies share their pages.
class PagedReport {
 public:
  PagedReport();  // no pages
  // Pages laid out already (a one-page form).
  PagedReport(RenderedReport laidOut);  // NOLINT: a laid-out report is a paged one
  // The pages render(layout, rows) gives, one at a time; rows must outlive
  // the report and stay as they are. Throws engine::EngineError as render
  // does.
  PagedReport(const ReportLayout& layout, const RowSource& rows);

  const QString& name() const;
  QSizeF paperMm() const;
  const Margins& margins() const;
  int pageCount() const;
  // Page number (1-based, up to pageCount()) laid out.
  Page page(int number) const;
  // Every page laid out.
  RenderedReport all() const;

  struct Impl;

 private:
  std::shared_ptr<const Impl> impl_;
};

// Lays a report out over its rows: the title band once on the first page,
// the column header band at the top of every page, one detail band per row,
// the summary once after the last row. A report without rows still prints
// one page with one empty ruled row. Throws engine::EngineError when a
// column or a sum names a field the rows do not have.
RenderedReport render(const ReportLayout& layout, const RowSource& rows);

// A one-page form without a data walk: the title band and the fixed items.
RenderedReport render(const ReportLayout& layout);

// The baseline of one line of text in this font centred vertically in a
// band of this height, from the band's top: the line spans the highest
// ascent and the deepest descent of the font's faces (a Latin face and a
// Chinese one), so that Latin and Chinese texts of the band line up.
double baselineInBandMm(const QFont& font, double bandHeightMm);

// The sum of a field over all rows, as the field's type prints it.
QString sumText(const RowSource& rows, const QString& field);

}  // namespace reports
