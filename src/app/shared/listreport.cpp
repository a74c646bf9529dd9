/*
 * Joins a layout fixed at construction to whichever dataset is passed in: preview() renders the
 * rows afresh at each call and shows the result, and pxColumn() converts widths given in pixels to
 * millimetres.
 */
#include "app/shared/listreport.h"

#include "reports/mypreview.h"
#include "reports/render/renderer.h"
#include "reports/render/rows.h"

ListReport::ListReport(AppContext& ctx, reports::ReportLayout layout)
    : ctx_(ctx), layout_(std::move(layout)) {}

reports::RenderedReport ListReport::render(const engine::Dataset& ds) const {
  return reports::render(layout_, reports::DatasetRows(ds));
}

void ListReport::preview(const engine::Dataset& ds, QWidget* parent) {
  showPreview(render(ds), parent);
}

reports::Column pxColumn(const QString& heading, const QString& field, double px) {
  return {heading, field, reports::pxToMm(px)};
}
