#pragma once

#include <QFont>
#include <QPicture>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <memory>
#include <vector>

// Descriptors of the banded reports and the page model they render to. All
// sizes are millimetres.
namespace reports {

// Widths of the report designer are screen pixels at 96 dpi.
constexpr double pxToMm(double px) {
  return px * 25.4 / 96.0;
}

struct FontDesign {
  QString family = QStringLiteral("宋体");
  double pointSize = 9;
  bool bold = false;
};

// The printed face of a designed font: 宋体 and 华文中宋 print in Noto Serif
// CJK SC, its own Latin letters and digits included (drawn as
// shapedPieces() says, so that digits keep their characters in PDF).
QFont reportFont(const FontDesign& design);

struct Margins {
  double top = 10;
  double bottom = 10;
  double left = 10;
  double right = 10;
};

// Printed once at the top of the first page: the title centred, and below it
// optionally one line at the left edge and one right-aligned at the right.
struct TitleBand {
  QString text;
  double heightMm = 10.6;
  FontDesign font{QStringLiteral("华文中宋"), 16, true};
  QString leftLine;
  QString rightLine;
  FontDesign lineFont;
  double lineHeightMm = 5.3;
};

struct Column {
  QString heading;
  QString field;
  double widthMm = 0;
  // Of the heading, the values and a sum under the column alone.
  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
};

// One cell of a "合计" row; it spans one or more columns.
struct SummaryCell {
  enum class Kind { Text, Sum, Hyphens };
  Kind kind = Kind::Text;
  QString text;   // the fixed text, or the caption printed in front of a sum
  QString field;  // the summed field
  int span = 1;

  static SummaryCell fixed(const QString& text, int span = 1) {
    return {Kind::Text, text, QString(), span};
  }
  static SummaryCell sum(const QString& field, const QString& caption = QString(), int span = 1) {
    return {Kind::Sum, caption, field, span};
  }
  static SummaryCell hyphens(int span = 1) { return {Kind::Hyphens, QString(), QString(), span}; }
};

// A caption immediately followed by the sum of a field.
struct SummaryPart {
  QString caption;
  QString field;
};

// Printed once after the last row: either a row of cells aligned with the
// columns, or one rectangle holding captions and their sums.
struct Summary {
  enum class Kind { None, Row, Box };
  Kind kind = Kind::None;
  std::vector<SummaryCell> cells;  // Row
  bool bordered = true;            // Row: cells ruled
  std::vector<SummaryPart> parts;  // Box
  double boxWidthMm = 0;           // Box: 0 = the width of the table
  QString separator = QStringLiteral("    ");
};

inline const QString kHyphens = QStringLiteral("--------");

// A text in a rectangle on the first page, placed from the top-left corner
// of the printable area; for the ruled one-page forms.
struct FixedItem {
  QRectF rectMm;
  QString text;
  FontDesign font;
  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
  bool border = false;
  bool clip = true;  // false: the text grows beyond the rectangle
};

// A drawing on the first page (a chart), placed like a fixed item and
// scaled to fit its rectangle with its proportions kept, centred; painted
// from its recorded commands, so that it stays sharp at any zoom.
struct PictureItem {
  QRectF rectMm;
  std::shared_ptr<const QPicture> picture;
};

struct ReportLayout {
  QString name;  // document name of the printed job
  QSizeF paperMm{210, 297};
  Margins margins;
  TitleBand title;
  std::vector<Column> columns;  // none: a one-page form without a data walk
  FontDesign headerFont;
  FontDesign detailFont;
  double headerHeightMm = 6.6;
  double rowHeightMm = 6.6;
  Summary summary;
  std::vector<FixedItem> fixedItems;
  std::vector<PictureItem> pictureItems;
};

// The rendered pages.
struct PageItem {
  enum class Role { Title, TitleLine, Heading, Cell, Summary, Fixed, Picture };
  Role role = Role::Fixed;
  QRectF rect;  // from the paper's top-left corner
  QString text;
  QFont font;
  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
  bool border = false;
  bool clip = true;
  int row = -1;  // Cell: the data row (-1 in the empty row of an empty report)
  // The baseline of a one-line text centred in its band, from the paper's
  // top; every text of a band shares it whichever face draws its glyphs.
  // Negative: the painter centres the text in its rectangle.
  double baselineMm = -1;
  std::shared_ptr<const QPicture> picture;  // Picture: drawn into rect
};

struct Page {
  std::vector<PageItem> items;
};

struct RenderedReport {
  QString name;
  QSizeF paperMm{210, 297};
  Margins margins;
  std::vector<Page> pages;
};

// Horizontal space between a cell's border and its text.
constexpr double kTextInsetMm = 0.8;

}  // namespace reports
