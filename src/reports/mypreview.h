#pragma once

#include <QDialog>
#include <QSizeF>
#include <QString>
#include <functional>
#include <memory>

#include "reports/render/layout.h"
#include "reports/render/renderer.h"

class QPrinter;
class QScrollArea;
class QSlider;
class QToolButton;
struct AppContext;

namespace reports {
class PageView;
class RowSource;
}  // namespace reports

// The print preview: the pages of one report on a green page view, with
// zoom, paging, printer set-up, printing and saving as PDF. It holds the
// page shown; the others are laid out when they are shown or printed.
class TMavoPreview : public QDialog {
  Q_OBJECT

 public:
  // The instance created at start-up; it holds no report and is never shown.
  explicit TMavoPreview(AppContext& ctx, QWidget* parent = nullptr);
  explicit TMavoPreview(reports::PagedReport report, QWidget* parent = nullptr);
  ~TMavoPreview() override;

  // Lays the report out on a page: the paper as it lies (wider than high in
  // landscape) and the margins.
  using Relayout =
      std::function<reports::PagedReport(const QSizeF& paperMm, const reports::Margins&)>;

  void setReport(reports::PagedReport report);
  // With a relayout the report follows the printer's page set-up.
  void setRelayout(Relayout relayout) { relayout_ = std::move(relayout); }
  const reports::PagedReport& pages() const { return report_; }
  // Every page laid out, as printing gives them.
  reports::RenderedReport report() const { return report_.all(); }
  // The page shown (no items without pages).
  const reports::Page& shownPage() const { return shown_; }
  // Lays the report out again when the printer's paper, orientation or
  // margins differ from those of the pages shown.
  void followPrinterPage();

  double zoomPercent() const;
  // Zoom in percent; requests outside 2 to 2000 are ignored.
  void setZoomPercent(double percent);
  int currentPage() const { return page_; }  // 1-based; 0 without pages
  int pageCount() const { return report_.pageCount(); }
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

  reports::PagedReport report_;
  reports::Page shown_;
  Relayout relayout_;
  std::unique_ptr<QPrinter> printer_;
  QScrollArea* scroll_ = nullptr;
  reports::PageView* view_ = nullptr;
  QSlider* slider_ = nullptr;
  int page_ = 0;
};

// The print command of every report: previews the pages in a new preview
// window and returns when it is closed.
// With choices, the printer set-up of the report's earlier previews is
// used again, and what the user chose in this one is kept there.
void showPreview(const reports::PagedReport& report, QWidget* parent, QPrinter* choices = nullptr,
                 TMavoPreview::Relayout relayout = {});
// The same for a layout over rows, laid out again for the page set up;
// each page is laid out when it is shown or printed.
void showPreview(const reports::ReportLayout& layout, const reports::RowSource& rows,
                 QWidget* parent, QPrinter* choices = nullptr);
// The printer, copies, range, sides, colour and orientation of a set-up.
void rememberPrinterChoices(const QPrinter& from, QPrinter& to);
