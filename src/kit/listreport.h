#pragma once

#include <QObject>
#include <initializer_list>
#include <memory>

#include "kit/context.h"
#include "reports/render/layout.h"

class QPrinter;
class QWidget;
namespace engine {
class Dataset;
}

// A printed report over a register's dataset: a layout descriptor, the
// title set before each preview, and the preview itself.
class ListReport : public QObject {
  Q_OBJECT

 public:
  ListReport(AppContext& ctx, reports::ReportLayout layout);
  ~ListReport() override;

  reports::ReportLayout& layout() { return layout_; }
  const reports::ReportLayout& layout() const { return layout_; }
  void setTitle(const QString& text) { layout_.title.text = text; }
  // The rows of the dataset as it is filtered and ordered now.
  reports::RenderedReport render(const engine::Dataset& ds) const;
  // Renders and shows the print preview; returns when it is closed.
  void preview(const engine::Dataset& ds, QWidget* parent);

 protected:
  AppContext& ctx_;

 private:
  reports::ReportLayout layout_;
  // The printer set-up chosen in this report's previews, for the next print.
  std::unique_ptr<QPrinter> printer_;
};

// A column of a list report whose width the designer gave in pixels.
reports::Column pxColumn(const QString& heading, const QString& field, double px);

// A column of a plain list report: its heading, its width in designer
// pixels and the printed field (none: the field named like the heading).
struct PxColumn {
  const char* heading;
  double px;
  const char* field = nullptr;
};
// A sum printed after the last row under its column, the caption left of
// it ("里程合计：" under "本月里程").
struct ListSum {
  const char* caption;
  const char* field;
};

// The layout of a plain list report: A4 portrait, a bold title, the
// columns, and a line of sums after the last row when sums are given.
reports::ReportLayout listLayout(const QString& title, const reports::Margins& margins,
                                 std::initializer_list<PxColumn> columns,
                                 std::initializer_list<ListSum> sums = {});
