#pragma once

#include <QDialog>
#include <QSizeF>
#include <QString>
#include <functional>
#include <memory>

#include "reports/render/layout.h"

class QPrinter;
class QScrollArea;
class QSlider;
class QToolButton;
struct AppContext;

namespace reports {
class PageView;
class RowSource;
}  // namespace reports

// The print preview: the rendered pages of one report on a green page view,
// with zoom, paging, printer set-up, printing and saving as PDF.
class TMavoPreview : public QDialog {
  Q_OBJECT

 public:
  // The instance created at start-up; it holds no report and is never shown.
  explicit TMavoPreview(AppContext& ctx, QWidget* parent = nullptr);
  explicit TMavoPreview(reports::RenderedReport report, QWidget* parent = nullptr);
  ~TMavoPreview() override;

  // Lays the report out on a page: the paper as it lies (wider than high in
  // landscape) and the margins.
  using Relayout =
      std::function<reports::RenderedReport(const QSizeF& paperMm, const reports::Margins&)>;

  void setReport(reports::RenderedReport report);
  // With a relayout the report follows the printer's page set-up.
  void setRelayout(Relayout relayout) { relayout_ = std::move(relayout); }
  const reports::RenderedReport& report() const { return report_; }
  // Lays the report out again when the printer's paper, orientation or
  // margins differ from those of the pages shown.
  void followPrinterPage();

  double zoomPercent() const;
  // Zoom in percent; requests outside 2 to 2000 are ignored.
  void setZoomPercent(double percent);
  int currentPage() const { return page_; }  // 1-based; 0 without pages
  int pageCount() const { return int(report_.pages.size()); }
  // Shows a page and scrolls to its top-left corner; requests outside
  // 1 to pageCount() are ignored.
  void showPage(int page);

  // The tool bar's controls by their tooltip ("第一页", ...) or caption ("关闭").
  QToolButton* button(const QString& name) const;
  QSlider* zoomSlider() const { return slider_; }
  QScrollArea* pageView() const { return scroll_; }
  // The printer used by "打印", as "打印机和页面设置" left it.
  QPrinter* printer() const { return printer_.get(); }

 private:
  void build();
  void fitHeight();
  void fitWidth();
  void setUpPrinter();
  void print();
  void saveAsPdf();

  reports::RenderedReport report_;
  Relayout relayout_;
  std::unique_ptr<QPrinter> printer_;
  QScrollArea* scroll_ = nullptr;
  reports::PageView* view_ = nullptr;
  QSlider* slider_ = nullptr;
  int page_ = 0;
};

// The print command of every report: previews the rendered pages in a new
// preview window and returns when it is closed.
// With choices, the printer set-up of the report's earlier previews is
// used again, and what the user chose in this one is kept there.
void showPreview(const reports::RenderedReport& report, QWidget* parent,
                 QPrinter* choices = nullptr, TMavoPreview::Relayout relayout = {});
// The same for a layout over rows, laid out again for the page set up.
void showPreview(const reports::ReportLayout& layout, const reports::RowSource& rows,
                 QWidget* parent, QPrinter* choices = nullptr);
// The printer, copies, range, sides, colour and orientation of a set-up.
void rememberPrinterChoices(const QPrinter& from, QPrinter& to);
