#pragma once

#include <QFont>
#include <QRectF>
#include <QString>
#include <vector>

// Figures that do not fit their cells: printed in a smaller face, and on
// several lines when that is not enough, never cut at the cell's edge.
namespace reports {

// The width of a one-line text in a font, in millimetres, from the faces'
// design metrics (free of any device's hinting).
double textWidthMm(const QFont& font, const QString& text);
// The height of one line in the font: the highest ascent and the deepest
// descent of its faces (a Latin face and a Chinese one), in millimetres.
double lineHeightMm(const QFont& font);

// A figure: a number ("-1234.50", "88"), alone or after a caption without
// digits that ends in a colon ("里程合计：1250"). Dates and times are none.
bool isFigure(const QString& text);

// The smallest face a figure shrinks to before it takes a second line.
inline constexpr double kSmallestFigurePt = 6;

struct FittedLine {
  QString text;
  QFont font;
  QRectF rect;  // a part of the cell's rectangle, one line high
};

// The lines in which a figure prints inside rect (millimetres, the text
// kept kTextInsetMm from the sides): the text as it is when it fits; else
// one line in a smaller face, down to kSmallestFigurePt; else the fewest
// lines, one under another, in the largest face in which each line fits
// its width and all lines the height. A figure too long even for that
// (hundreds of digits) takes the face that fits, however small.
std::vector<FittedLine> fitFigure(const QString& text, const QFont& font, const QRectF& rect);

// Measures figures for the renderer: whether a text surely fits without
// laying it out, from the widest character a figure has in each font.
class FigureFitter {
 public:
  // True when text is a figure that does not fit room millimetres.
  bool needsFitting(const QString& text, const QFont& font, double room);

 private:
  struct Entry {
    QFont font;
    double widestMm;
  };
  std::vector<Entry> widest_;
};

}  // namespace reports
