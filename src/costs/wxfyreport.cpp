/*
 * Lays out one repair row as a fixed printed form. The current row of a dataset is first turned
 * into a RepairSheet of finished texts, and the layout is then built from that sheet alone as
 * ruled cells placed by coordinates. Row heights are in millimetres, while horizontal positions
 * and widths start as designer pixels and are converted as each cell is made. The preview keeps
 * its own copy of the sheet, so it can render again without going back to the dataset.
 */
#include "costs/wxfyreport.h"

#include <QPrinter>

#include "costs/costkinds.h"
#include "engine/dataset.h"
#include "kit/money.h"
#include "reports/mypreview.h"
#include "reports/render/renderer.h"

namespace {

using reports::FixedItem;
using reports::FontDesign;
using reports::pxToMm;

const FontDesign kBodyFont;  // 宋体 9 pt

// An amount may be held as text or as a number; both become cents before the test for zero, so
// 0.001 as a number or text that does not parse prints blank just like 0.
QString amountText(const engine::Value& v) {
  if (v.isNull()) return QString();
  const money::Cents cents = v.typeId() == QMetaType::QString
                                 ? money::parse(v.toString()).value_or(0)
                                 : money::fromDouble(v.toDouble());
  return cents == 0 ? QString() : money::format(cents);
}

// Text that is not a stored date is printed as it stands, so that the sheet still shows what the
// file holds; a null or invalid date value gives an empty cell.
QString dateText(const engine::Value& v) {
  QDate d;
  if (v.typeId() == QMetaType::QString) {
    QTime t;
    if (!engine::parseStoredDate(v.toString(), &d, &t)) return v.toString();
  } else {
    d = v.toDate();
  }
  return d.isValid() ? d.toString(engine::kDateFormat) : QString();
}

// A ruled cell one row high; its left edge and width in designer pixels.
void addCell(std::vector<FixedItem>& items, double xPx, double widthPx, double y,
             const QString& text) {
  FixedItem item{QRectF(pxToMm(xPx), y, pxToMm(widthPx), TwxfyreportForm::kRowHeightMm), text,
                 kBodyFont};
  item.border = true;
  items.push_back(item);
}

// Cells side by side from the left edge: widths in designer pixels.
struct Cell {
  double px;
  QString text;
};

// Each cell starts where the previous one ended, so the widths of a row must add up to the table's
// 670 pixels for its right edge to line up with the other rows.
void addRow(std::vector<FixedItem>& items, double y, std::initializer_list<Cell> cells) {
  double x = 0;
  for (const Cell& c : cells) {
    addCell(items, x, c.px, y, c.text);
    x += c.px;
  }
}

// A ruled caption cell spanning the part block, its characters one under
// another, one to a row, centred in the cell.
void addStackedCaption(std::vector<FixedItem>& items, double xPx, double y, int rows,
                       const QString& characters) {
  const double h = TwxfyreportForm::kRowHeightMm;
  FixedItem cell{QRectF(pxToMm(xPx), y, pxToMm(80), rows * h), QString(), kBodyFont};
  cell.border = true;
  items.push_back(cell);
  // The free rows are split evenly above and below. With 10 rows, four characters start (10 - 4) /
  // 2 = 3 rows down and two characters start 4 rows down.
  const double top = y + (rows - characters.size()) * h / 2;
  for (int i = 0; i < characters.size(); ++i)
    items.push_back(FixedItem{QRectF(pxToMm(xPx), top + i * h, pxToMm(80), h), characters.mid(i, 1),
                              kBodyFont, Qt::AlignCenter});
}

}  // namespace

RepairSheet RepairSheet::fromCurrentRow(const engine::Dataset& ds) {
  auto text = [&ds](const QString& column) { return ds.field(column).toString(); };
  RepairSheet s;
  s.date = dateText(ds.field(QStringLiteral("日期")));
  s.plate = text(QStringLiteral("车牌号码"));
  s.handler = text(QStringLiteral("经手人"));
  // The columns are numbered from 1 and the arrays from 0. Dataset::field throws for a column that
  // the select does not give, so all ten pairs must be in the command.
  for (size_t i = 0; i < 10; ++i) {
    s.partNames[i] = text(QStringLiteral("零件名称%1").arg(i + 1));
    s.amounts[i] = amountText(ds.field(QStringLiteral("金额%1").arg(i + 1)));
  }
  s.labour = amountText(ds.field(QStringLiteral("工时费")));
  s.total = amountText(ds.field(QStringLiteral("合计")));
  s.remark = text(QStringLiteral("备注"));
  return s;
}

TwxfyreportForm::TwxfyreportForm(AppContext& ctx)
    : ctx_(ctx), printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
  setObjectName(costs::costKind(1).reportForm);
}

TwxfyreportForm::~TwxfyreportForm() = default;

reports::ReportLayout TwxfyreportForm::describedLayout(const RepairSheet& s) {
  reports::ReportLayout l;
  l.name = costs::costKind(1).reg.printTitle;
  l.margins = {32, 30, 16, 16};
  l.title.text = s.title;
  l.title.font = FontDesign{QStringLiteral("华文中宋"), 22, true};
  // The title takes exactly the height above the table, whose first row starts at kTableTopMm.
  l.title.heightMm = kTableTopMm;
  const double h = kRowHeightMm;
  double y = kTableTopMm;
  addRow(l.fixedItems, y,
         {{80, QStringLiteral("日期")},
          {120, s.date},
          {100, QStringLiteral("车牌号码")},
          {150, s.plate},
          {100, QStringLiteral("经手人")},
          {120, s.handler}});
  y += h;
  // The part block: names and amounts side by side, a caption column
  // before each.
  addStackedCaption(l.fixedItems, 0, y, 10, QStringLiteral("零件名称"));
  // 385 is the first caption's 80 plus the 305 of the name cells; the amounts follow at 385 + 80 =
  // 465 and end at 670.
  addStackedCaption(l.fixedItems, 385, y, 10, QStringLiteral("金额"));
  for (size_t i = 0; i < 10; ++i) {
    const double top = y + double(i) * h;
    addCell(l.fixedItems, 80, 305, top, s.partNames[i]);
    addCell(l.fixedItems, 465, 205, top, s.amounts[i]);
  }
  y += 10 * h;
  addRow(l.fixedItems, y,
         {{80, QStringLiteral("工时费")},
          {305, s.labour},
          {80, QStringLiteral("合计")},
          {205, s.total}});
  y += h;
  addRow(l.fixedItems, y, {{80, QStringLiteral("备注")}, {590, s.remark}});
  return l;
}

reports::RenderedReport TwxfyreportForm::render(const RepairSheet& sheet) {
  return reports::render(describedLayout(sheet));
}

void TwxfyreportForm::preview(const engine::Dataset& ds, QWidget* parent) {
  RepairSheet sheet = RepairSheet::fromCurrentRow(ds);
  sheet.title = ctx_.session.organisationName() + costs::costKind(1).reg.printTitle;
  // The sheet keeps its own page whatever the printer set-up chose.
  showPreview(render(sheet), parent, printer_.get(),
              [sheet](const QSizeF&, const reports::Margins&) { return render(sheet); });
}
