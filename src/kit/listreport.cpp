/*
 * Prints a dataset as a list report. A ListReport holds a layout and feeds it with the dataset's
 * rows, either rendered or shown in the preview; listLayout builds such a layout from column and
 * sum descriptions.
 */
#include "kit/listreport.h"

#include <QPrinter>

#include "reports/mypreview.h"
#include "reports/render/renderer.h"
#include "reports/render/rows.h"

ListReport::ListReport(AppContext& ctx, reports::ReportLayout layout)
    : ctx_(ctx), layout_(std::move(layout)) {}

// Defined here because destroying the unique_ptr needs the complete QPrinter, which the header
// only declares.
ListReport::~ListReport() = default;

reports::RenderedReport ListReport::render(const engine::Dataset& ds) const {
  return reports::render(layout_, reports::DatasetRows(ds));
}

void ListReport::preview(const engine::Dataset& ds, QWidget* parent) {
  // Created at the first preview and kept, so that later previews of this report get the same
  // printer.
  if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  showPreview(layout_, reports::DatasetRows(ds), parent, printer_.get());
}

reports::Column pxColumn(const QString& heading, const QString& field, double px) {
  return {heading, field, reports::pxToMm(px)};
}

reports::ReportLayout listLayout(const QString& title, const reports::Margins& margins,
                                 std::initializer_list<PxColumn> columns,
                                 std::initializer_list<ListSum> sums) {
  reports::ReportLayout l;
  l.name = title;
  l.margins = margins;
  l.title.text = title;
  l.title.font.bold = true;
  for (const auto& c : columns)
    l.columns.push_back(pxColumn(QString::fromUtf8(c.heading),
                                 QString::fromUtf8(c.field ? c.field : c.heading), c.px));
  if (sums.size() == 0) return l;
  // Per column: its sum, or the caption of the sum to its right, or blank;
  // blank neighbours share one cell.
  auto sumAt = [&](size_t col) -> const ListSum* {
    // The loop below also asks for the column after the last one, which has no sum.
    if (col >= l.columns.size()) return nullptr;
    for (const ListSum& s : sums)
      if (QString::fromUtf8(s.field) == l.columns[col].field) return &s;
    return nullptr;
  };
  l.summary.kind = reports::Summary::Kind::Row;
  l.summary.bordered = false;
  // With five columns and one sum under the fourth, the first two share a blank cell, the third
  // holds the caption, the fourth the sum, and the fifth a new blank cell.
  for (size_t col = 0; col < l.columns.size(); ++col) {
    if (const ListSum* s = sumAt(col)) {
      // A sum in the first column carries its caption in front.
      l.summary.cells.push_back(reports::SummaryCell::sum(
          l.columns[col].field, col == 0 ? QString::fromUtf8(s->caption) : QString()));
    } else if (const ListSum* next = sumAt(col + 1)) {
      l.summary.cells.push_back(reports::SummaryCell::fixed(QString::fromUtf8(next->caption)));
    } else if (!l.summary.cells.empty() &&
               l.summary.cells.back().kind == reports::SummaryCell::Kind::Text &&
               l.summary.cells.back().text.isEmpty()) {
      ++l.summary.cells.back().span;
    } else {
      l.summary.cells.push_back(reports::SummaryCell::fixed(QString()));
    }
  }
  return l;
}
