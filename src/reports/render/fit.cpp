#include "reports/render/fit.h"

#include <QFontMetricsF>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "reports/render/layout.h"

namespace reports {

namespace {

// Metrics of a large pixel size, in ems: free of hinting and of any
// device's resolution.
constexpr double kEmPixels = 1000;

// A little of the room is kept for faces that print a little wider on a
// device than measured; the painter narrows what is still over.
constexpr double kRoomShare = 0.96;

const QString kFigureCharacters = QStringLiteral("0123456789.-");

double emMm(const QFont& font) {
  const double pt = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / 96.0;
  return pt * 25.4 / 72.0;
}

QFont designFace(const QFont& font) {
  QFont face = font;
  face.setPixelSize(int(kEmPixels));
  return face;
}

QFont sized(const QFont& font, double pointSize) {
  QFont f = font;
  f.setPointSizeF(pointSize);
  return f;
}

// The room for a text in a cell of this width.
double roomIn(double cellWidthMm) {
  return std::max(0.0, cellWidthMm - 2 * kTextInsetMm) * kRoomShare;
}

// The caption before a figure's number ("合计："), or empty.
QString captionOf(const QString& text) {
  int i = int(text.size());
  while (i > 0 && kFigureCharacters.contains(text[i - 1])) --i;
  return text.left(i);
}

// text cut into count lines of about equal length, the last the shortest;
// fewer lines when the text is too short for them.
QStringList balanced(const QString& text, int count) {
  QStringList out;
  const int each = int((text.size() + count - 1) / count);
  for (int at = 0; at < text.size(); at += each) out << text.mid(at, each);
  return out;
}

// A figure in count lines: a caption on a line of its own, the number cut
// into the others.
QStringList linesOf(const QString& text, int count) {
  const QString caption = captionOf(text);
  if (caption.isEmpty()) return balanced(text, count);
  if (count < 2) return {text};
  return QStringList{caption} + balanced(text.mid(caption.size()), count - 1);
}

}  // namespace

double textWidthMm(const QFont& font, const QString& text) {
  const QFontMetricsF m(designFace(font));
  return m.horizontalAdvance(text) / kEmPixels * emMm(font);
}

double lineHeightMm(const QFont& font) {
  double ascent = 0;
  double descent = 0;
  for (const QString& family : font.families()) {
    QFont face(family);
    face.setPixelSize(int(kEmPixels));
    face.setBold(font.bold());
    face.setItalic(font.italic());
    const QFontMetricsF m(face);
    ascent = std::max(ascent, m.ascent());
    descent = std::max(descent, m.descent());
  }
  if (font.families().isEmpty()) {
    const QFontMetricsF m(designFace(font));
    ascent = m.ascent();
    descent = m.descent();
  }
  return (ascent + descent) / kEmPixels * emMm(font);
}

bool isFigure(const QString& text) {
  // Read from the end: digits, optionally a point and digits before it, an
  // optional minus sign; then nothing, or a caption ending in a colon.
  auto digit = [](QChar c) { return c >= u'0' && c <= u'9'; };
  qsizetype i = text.size();
  const qsizetype end = i;
  while (i > 0 && digit(text[i - 1])) --i;
  if (i == end) return false;
  if (i > 0 && text[i - 1] == u'.') {
    const qsizetype point = --i;
    while (i > 0 && digit(text[i - 1])) --i;
    if (i == point) return false;
  }
  if (i > 0 && text[i - 1] == u'-') --i;
  if (i == 0) return true;
  qsizetype c = i;
  while (c > 0 && text[c - 1].isSpace()) --c;
  if (c == 0 || (text[c - 1] != u'：' && text[c - 1] != u':')) return false;
  return std::none_of(text.begin(), text.begin() + c, digit);
}

std::vector<FittedLine> fitFigure(const QString& text, const QFont& font, const QRectF& rect) {
  const double room = roomIn(rect.width());
  const double height = rect.height();
  const double pt = font.pointSizeF() > 0 ? font.pointSizeF() : emMm(font) * 72.0 / 25.4;
  const double width = textWidthMm(font, text);
  if (width <= room || text.isEmpty()) return {{text, font, rect}};
  // Widths and heights grow with the face's size in proportion.
  const double line = lineHeightMm(font);
  auto largest = [&](double widest, int lines) {
    return std::min({pt, pt * room / widest, pt * height / (lines * line)});
  };
  // Sizes are kept to tenths of a point, rounded down.
  auto tenths = [](double size) { return std::max(0.1, std::floor(size * 10 + 1e-9) / 10); };
  double best = largest(width, 1);
  if (best >= kSmallestFigurePt) return {{text, sized(font, tenths(best)), rect}};
  QStringList bestLines{text};
  for (int count = 2; count <= text.size(); ++count) {
    // More lines only lower the face a line's height allows.
    if (pt * height / (count * line) <= best) break;
    const QStringList lines = linesOf(text, count);
    if (lines.size() != count) continue;
    double widest = 0;
    for (const QString& l : lines) widest = std::max(widest, textWidthMm(font, l));
    const double size = largest(widest, count);
    if (size > best) {
      best = size;
      bestLines = lines;
    }
    if (best >= kSmallestFigurePt) break;
  }
  const QFont face = sized(font, tenths(best));
  std::vector<FittedLine> out;
  const double h = height / double(bestLines.size());
  for (int i = 0; i < bestLines.size(); ++i)
    out.push_back({bestLines[i], face, QRectF(rect.left(), rect.top() + i * h, rect.width(), h)});
  return out;
}

bool FigureFitter::needsFitting(const QString& text, const QFont& font, double cellWidthMm) {
  // Most cell texts are short, or no figures: told by their length and
  // their last character (no character is much wider than an em).
  if (text.isEmpty() || !text.back().isDigit()) return false;
  const double room = roomIn(cellWidthMm);
  if (double(text.size()) * emMm(font) * 1.1 <= room) return false;
  const bool plain =
      std::all_of(text.begin(), text.end(), [](QChar c) { return kFigureCharacters.contains(c); });
  if (plain) {
    // Most figures fit by far: their length times the widest figure
    // character tells so without measuring them.
    auto it = std::find_if(widest_.begin(), widest_.end(),
                           [&font](const Entry& e) { return e.font == font; });
    if (it == widest_.end()) {
      double w = 0;
      for (const QChar c : kFigureCharacters) w = std::max(w, textWidthMm(font, QString(c)));
      if (widest_.size() >= 16) widest_.clear();
      widest_.push_back({font, w});
      it = widest_.end() - 1;
    }
    if (double(text.size()) * it->widestMm <= room) return false;
  }
  return isFigure(text) && textWidthMm(font, text) > room;
}

}  // namespace reports
