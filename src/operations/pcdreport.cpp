#include "operations/pcdreport.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPrinter>

#include "reports/mypreview.h"
#include "reports/render/renderer.h"

namespace {

using reports::FixedItem;
using reports::FontDesign;

const FontDesign kCellFont{QStringLiteral("宋体"), 12, false};
constexpr double kSmallestPt = 6;

// Text widths in millimetres in a face as printed.
class Measure {
 public:
  Measure() : device_(1, 1, QImage::Format_RGB32) {
    // Ten dots to the millimetre.
    device_.setDotsPerMeterX(10000);
    device_.setDotsPerMeterY(10000);
  }
  double width(const QString& text, double pointSize) const {
    FontDesign d = kCellFont;
    d.pointSize = pointSize;
    return QFontMetricsF(reports::reportFont(d), &device_).horizontalAdvance(text) / 10.0;
  }

 private:
  QImage device_;
};

// The text split into at most two lines no wider than room: after the
// last blank that leaves a fitting first line, else after the last
// character that fits; empty when it needs more.
QStringList twoLines(const Measure& m, const QString& text, double room, double pt) {
  int fits = 0;
  while (fits < text.size() && m.width(text.left(fits + 1), pt) <= room) ++fits;
  if (fits == 0) return {};
  const int blank = text.lastIndexOf(QLatin1Char(' '), fits);
  const QString first = (blank > 0 ? text.left(blank) : text.left(fits)).trimmed();
  const QString rest = (blank > 0 ? text.mid(blank) : text.mid(fits)).trimmed();
  if (m.width(rest, pt) > room) return {};
  return {first, rest};
}

// A value cell: ruled, its text on one line, or on two within the row.
void addValue(std::vector<FixedItem>& items, const QRectF& cell, const QString& text) {
  static const Measure m;
  // A little room is kept for faces that print wider than measured.
  const double room = (cell.width() - 2 * reports::kTextInsetMm) * 0.96;
  FixedItem box{cell, QString(), kCellFont};
  box.border = true;
  if (text.isEmpty() || m.width(text, kCellFont.pointSize) <= room) {
    box.text = text;
    items.push_back(box);
    return;
  }
  items.push_back(box);
  double pt = kCellFont.pointSize;
  QStringList lines = twoLines(m, text, room, pt);
  while (lines.isEmpty() && pt > kSmallestPt) {
    pt -= 0.5;
    lines = twoLines(m, text, room, pt);
  }
  if (lines.isEmpty()) lines = QStringList{text};  // cut at the cell's edge
  FontDesign face = kCellFont;
  face.pointSize = pt;
  const double h = cell.height() / double(lines.size());
  for (int i = 0; i < lines.size(); ++i)
    items.push_back(
        FixedItem{QRectF(cell.left(), cell.top() + i * h, cell.width(), h), lines[i], face});
}

}  // namespace

TpcdreportForm::TpcdreportForm(AppContext&)
    : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {}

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
  const std::vector<std::vector<Cell>> rows = {
      {{"派车单号", &s.slipNumber, 45.0}, {"用车部门", &s.department, 100.5}},
      {{"车牌号码", &s.plate, 45.0},
       {"驾驶人员", &s.driver, 39.7},
       {"里程表数", &s.odometer, 39.7}},
      {{"用 车 人", &s.user, 45.0}, {"随行人员", &s.companions, 100.5}},
      {{"出车时间", &s.departure, 45.0}, {"目 的 地", &s.destination, 100.5}},
      {{"出车原因", &s.purpose, 166.7}},
      {{"出车备注", &s.remarks, 166.7}}};
  double y = kTableTopMm;
  for (const auto& row : rows) {
    double x = 0;
    for (const Cell& c : row) {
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

void TpcdreportForm::preview(const DispatchSlip& slip, QWidget* parent) {
  // The slip keeps its own paper whatever page the printer set-up chose.
  showPreview(render(slip), parent, printer_.get(),
              [slip](const QSizeF&, const reports::Margins&) { return render(slip); });
}
