#pragma once

#include <QFont>
#include <QHash>
#include <QRectF>
#include <QString>
#include <vector>

// Texts that do not fit their cells, never cut at the cell's edge: a
// figure prints in a smaller face, and on several lines when that is not
// enough; any other text takes a second line first, and only then a
// smaller face.
namespace reports {

// The pieces in which a line of text is shaped and drawn. Shaped after a
// Latin letter, the CJK faces give digits glyphs of their own that are in
// no character map, and the PDF's text layer loses them ("京A12345" reads
// "京A"): in a text with Latin letters, each run of digits is shaped apart.
QStringList shapedPieces(const QString& text);

// The width of a one-line text in a font as the pieces are drawn, in
// millimetres, from the faces' design metrics (free of any device's
// hinting).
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
  // The line's baseline from the paper's top; negative: the text centred
  // in rect as a band's texts are.
  double baselineMm = -1;
};

// The lines in which a figure prints inside rect (millimetres, the text
// kept kTextInsetMm from the sides): the text as it is when it fits; else
// one line in a smaller face, down to kSmallestFigurePt; else the fewest
// lines, one under another, in the largest face in which each line fits
// its width and all lines the height. A figure too long even for that
// (hundreds of digits) takes the face that fits, however small.
std::vector<FittedLine> fitFigure(const QString& text, const QFont& font, const QRectF& rect);

// The lines in which any other text prints inside rect, whole: the text as
// it is when it fits; else the fewest lines in the largest face (the
// designed one when it can) in which each line fits the width, the lines
// one under another within the height. Lines break where the text allows
// a break (between Chinese characters, at blanks and punctuation, a blank
// at the break left out), inside a word or number only when it is wider
// than a line by itself; no other character is lost or repeated.
std::vector<FittedLine> fitText(const QString& text, const QFont& font, const QRectF& rect);

// The lines of one cell's one-line text: a figure's (fitFigure) or another
// text's (fitText).
std::vector<FittedLine> fitCell(const QString& text, const QFont& font, const QRectF& rect);

// Measures cell texts for the renderer: whether a text surely fits without
// laying it out, from its length or the sum of its characters' advances
// (kept per font).
class CellFitter {
 public:
  // True when text does not fit a cell cellWidthMm wide.
  bool needsFitting(const QString& text, const QFont& font, double cellWidthMm);

 private:
  // The sum of the characters' advances in millimetres; negative for a
  // text whose characters are not measured one by one.
  double advancesMm(const QString& text, const QFont& font);

  struct Entry {
    QFont font;
    QHash<char16_t, double> advanceMm;
  };
  std::vector<Entry> fonts_;
};

}  // namespace reports
