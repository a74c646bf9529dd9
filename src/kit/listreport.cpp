#include "kit/listreport.h"

#include <QPrinter>

#include "reports/mypreview.h"
#include "reports/render/renderer.h"
#include "reports/render/rows.h"

ListReport::ListReport(AppContext& ctx, reports::ReportLayout layout)
    : ctx_(ctx), layout_(std::move(layout)) {}

ListReport::~ListReport() = default;

reports::RenderedReport ListReport::render(const engine::Dataset& ds) const {
  return reports::render(layout_, reports::DatasetRows(ds));
}

void ListReport::preview(const engine::Dataset& ds, QWidget* parent) {
  if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  showPreview(layout_, reports::DatasetRows(ds), parent, printer_.get());
}

reports::Column pxColumn(const QString& heading, const QString& field, double px) {
  return {heading, field, reports::pxToMm(px)};
}

reports::ReportLayout listLayout(const QString& title, const reports::Margins& margins,
                                 std::initializer_list<PxColumn> columns) {
  reports::ReportLayout l;
  l.name = title;
  l.margins = margins;
  l.title.text = title;
  l.title.font.bold = true;
  for (const auto& c : columns)
    l.columns.push_back(pxColumn(QString::fromUtf8(c.title), QString::fromUtf8(c.title), c.px));
  return l;
}
