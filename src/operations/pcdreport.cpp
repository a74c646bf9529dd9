/*
 * Turns a DispatchSlip into a one-page layout of fixed, ruled cells and shows it in the print
 * preview. describedLayout() places the cells, render() passes the layout to the renderer, and
 * preview() displays the result. The first two are static and work from the slip alone, while
 * preview() also uses the printer the object keeps.
 */
#include "operations/pcdreport.h"

#include <QPrinter>

#include "reports/mypreview.h"
#include "reports/render/renderer.h"

namespace {

using reports::FixedItem;
using reports::FontDesign;

const FontDesign kCellFont{QStringLiteral("宋体"), 12, false};

// A value cell: ruled, its text on one line, or wrapped within the row and
// then smaller as the renderer fits a cell's text.
void addValue(std::vector<FixedItem>& items, const QRectF& cell, const QString& text) {
  FixedItem box{cell, text, kCellFont};
  box.border = true;
  items.push_back(box);
}

}  // namespace

TpcdreportForm::TpcdreportForm(AppContext&)
    : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {}

// Defined here because the header only declares QPrinter, and unique_ptr needs the complete type
// to delete it.
TpcdreportForm::~TpcdreportForm() = default;

reports::ReportLayout TpcdreportForm::describedLayout(const DispatchSlip& s) {
  reports::ReportLayout l;
  l.name = QStringLiteral("派车单");
  l.paperMm = QSizeF(210, 149);
  l.margins = {15, 15, 10, 10};
  l.title.text = QStringLiteral("车 辆 调 度 单");
  l.title.font = FontDesign{QStringLiteral("华文中宋"), 21.75, true};
  l.title.heightMm = kTableTopMm;
  // Each row: label and value width pairs.
  struct Cell {
    const char* label;
    const QString* value;
    double widthMm;
  };
  // The cells point into s, so the table must not outlive this call. Widths in a row, with 21.2
  // for each label, add up to 187.9 or 188.0 mm; keep to that sum so the right edges line up.
  const std::vector<std::vector<Cell>> rows = {
      {{"派车单号", &s.slipNumber, 45.0}, {"用车部门", &s.department, 100.5}},
      {{"车牌号码", &s.plate, 45.0},
       {"驾驶人员", &s.driver, 39.7},
       {"里程表数", &s.odometer, 39.7}},
      {{"用 车 人", &s.user, 45.0}, {"随行人员", &s.companions, 100.5}},
      {{"出车时间", &s.departure, 45.0}, {"目 的 地", &s.destination, 100.5}},
      {{"出车原因", &s.purpose, 166.7}},
      {{"出车备注", &s.remarks, 166.7}}};
  // Six rows of 10.6 mm starting at 17.5 end at 81.1 mm.
  double y = kTableTopMm;
  for (const auto& row : rows) {
    double x = 0;
    for (const Cell& c : row) {
      // In the first row the labels start at 0 and 66.2 mm and the values at 21.2 and 87.4.
      FixedItem label{QRectF(x, y, kLabelWidthMm, kRowHeightMm), QString::fromUtf8(c.label),
                      kCellFont, Qt::AlignCenter};
      label.border = true;
      l.fixedItems.push_back(label);
      x += kLabelWidthMm;
      addValue(l.fixedItems, QRectF(x, y, c.widthMm, kRowHeightMm), c.value->trimmed());
      x += c.widthMm;
    }
    y += kRowHeightMm;
  }
  return l;
}

reports::RenderedReport TpcdreportForm::render(const DispatchSlip& slip) {
  return reports::render(describedLayout(slip));
}

// The callback keeps its own copy of the slip, as the dispatch form passes a temporary.
void TpcdreportForm::preview(const DispatchSlip& slip, QWidget* parent) {
  // The slip keeps its own paper whatever page the printer set-up chose.
  showPreview(render(slip), parent, printer_.get(),
              [slip](const QSizeF&, const reports::Margins&) { return render(slip); });
}
