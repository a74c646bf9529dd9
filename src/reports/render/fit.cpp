#include "reports/render/fit.h"

#include <QFontMetricsF>
#include <QStringList>
#include <QTextBoundaryFinder>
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

// Wrapped lines stack the CJK faces' ideographic em boxes (the top 0.88 em
// above the baseline), a little apart.
constexpr double kLinePitchEm = 1.03;
constexpr double kIdeographicAscentEm = 0.88;

// More lines than this are not tried: a text that needs them prints in
// the face that fits its cell in as many lines.
constexpr int kMostLines = 200;

bool isDigit(QChar c) {
  return c >= u'0' && c <= u'9';
}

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

// The room in which a text that is no figure prints as it is: the whole
// width inside the insets (the painter narrows it a little where a device
// prints it wider).
double fullRoomIn(double cellWidthMm) {
  return std::max(0.0, cellWidthMm - 2 * kTextInsetMm);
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

QStringList shapedPieces(const QString& text) {
  const bool latin = std::any_of(text.begin(), text.end(), [](QChar c) {
    return c.script() == QChar::Script_Latin && c.isLetter();
  });
  if (!latin) return {text};
  QStringList out;
  qsizetype start = 0;
  for (qsizetype i = 1; i <= text.size(); ++i)
    if (i == text.size() || isDigit(text[i]) != isDigit(text[i - 1])) {
      out << text.mid(start, i - start);
      start = i;
    }
  return out;
}

double textWidthMm(const QFont& font, const QString& text) {
  const QFontMetricsF m(designFace(font));
  double width = 0;
  for (const QString& piece : shapedPieces(text)) width += m.horizontalAdvance(piece);
  return width / kEmPixels * emMm(font);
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

namespace {

// Where a text may break into lines, and how wide its pieces are: the
// widths of its code units (a character's advance on its first unit) and,
// per position, whether a line may start there.
class Breaking {
 public:
  Breaking(const QString& text, const QFont& font) : text_(text), at_(size_t(text.size()) + 1) {
    const QFontMetricsF m(designFace(font));
    const double mmPerUnit = emMm(font) / kEmPixels;
    prefix_.assign(size_t(text.size()) + 1, 0);
    for (qsizetype i = 0; i < text.size(); ++i) {
      double w = 0;
      if (text[i].isHighSurrogate() && i + 1 < text.size())
        w = m.horizontalAdvance(text.mid(i, 2));
      else if (!text[i].isLowSurrogate())
        w = m.horizontalAdvance(text[i]);
      prefix_[size_t(i) + 1] = prefix_[size_t(i)] + w * mmPerUnit;
    }
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype p = graphemes.toNextBoundary(); p > 0; p = graphemes.toNextBoundary())
      at_[size_t(p)] = kGrapheme;
    QTextBoundaryFinder lines(QTextBoundaryFinder::Line, text);
    for (qsizetype p = lines.toNextBoundary(); p > 0; p = lines.toNextBoundary())
      if (p < text.size() && (lines.boundaryReasons() & QTextBoundaryFinder::BreakOpportunity))
        at_[size_t(p)] = kOpportunity;
  }

  double total() const { return prefix_.back(); }

  // The widest character.
  double widestCharacter() const {
    double widest = 0;
    qsizetype from = 0;
    for (qsizetype p = 1; p <= text_.size(); ++p)
      if (at_[size_t(p)] != kNone || p == text_.size()) {
        widest = std::max(widest, width(from, p));
        from = p;
      }
    return widest;
  }

  // The lines of at most limit millimetres each, filled one after another;
  // empty when that takes more than most lines.
  QStringList lines(double limit, int most) const {
    QStringList out;
    const qsizetype n = text_.size();
    qsizetype start = 0;
    while (start < n) {
      if (out.size() == most) return {};
      qsizetype fits = -1;         // the last character boundary that fits
      qsizetype opportunity = -1;  // the last break that fits
      qsizetype first = -1;        // the first character boundary
      for (qsizetype p = start + 1; p <= n; ++p) {
        if (at_[size_t(p)] == kNone && p < n) continue;
        if (first < 0) first = p;
        if (width(start, p) > limit + 1e-9) {
          if (prefix_[size_t(p)] - prefix_[size_t(start)] > limit + 1e-9 && !text_[p - 1].isSpace())
            break;
          continue;
        }
        fits = p;
        if (at_[size_t(p)] == kOpportunity) opportunity = p;
      }
      qsizetype cut = fits == n ? n : opportunity > 0 ? opportunity : fits > 0 ? fits : first;
      out << line(start, cut);
      start = cut;
    }
    return out;
  }

 private:
  enum : char { kNone = 0, kGrapheme = 1, kOpportunity = 2 };

  // The width of text[from, to) without the blanks it ends in.
  double width(qsizetype from, qsizetype to) const {
    while (to > from && text_[to - 1].isSpace()) --to;
    return prefix_[size_t(to)] - prefix_[size_t(from)];
  }
  QString line(qsizetype from, qsizetype to) const {
    QString l = text_.mid(from, to - from);
    if (to < text_.size())
      while (!l.isEmpty() && l.back().isSpace()) l.chop(1);
    return l;
  }

  const QString& text_;
  std::vector<char> at_;
  std::vector<double> prefix_;
};

// The fewest lines of text, at most count, with the narrowest widest line.
QStringList narrowestLines(const Breaking& b, int count) {
  double low = b.widestCharacter();
  double high = b.total();
  QStringList best = b.lines(high, count);
  for (int k = 0; k < 30 && high - low > 0.01; ++k) {
    const double mid = (low + high) / 2;
    QStringList l = b.lines(mid, count);
    if (l.isEmpty()) {
      low = mid;
    } else {
      high = mid;
      best = std::move(l);
    }
  }
  if (best.isEmpty()) best = b.lines(high, count);
  return best;
}

}  // namespace

std::vector<FittedLine> fitText(const QString& text, const QFont& font, const QRectF& rect) {
  const double room = roomIn(rect.width());
  const double height = rect.height();
  const double pt = font.pointSizeF() > 0 ? font.pointSizeF() : emMm(font) * 72.0 / 25.4;
  const double width = textWidthMm(font, text);
  if (width <= fullRoomIn(rect.width()) || text.isEmpty()) return {{text, font, rect}};
  const double emPerPt = emMm(font) / pt;
  // The largest face in which count lines stack within the height.
  auto stacked = [&](int count) { return height / (count * kLinePitchEm * emPerPt); };
  auto tenths = [](double size) { return std::max(0.1, std::floor(size * 10 + 1e-9) / 10); };
  double best = std::min({pt, pt * room / width, stacked(1)});
  QStringList bestLines{text};
  const Breaking breaking(text, font);
  for (int count = 2; count <= kMostLines && best < pt - 1e-9; ++count) {
    if (std::min(pt, stacked(count)) <= best) break;
    const QStringList lines = narrowestLines(breaking, count);
    if (lines.size() < 2) continue;
    double widest = 0;
    for (const QString& l : lines) widest = std::max(widest, textWidthMm(font, l));
    const double size = std::min({pt, pt * room / widest, stacked(int(lines.size()))});
    if (size > best) {
      best = size;
      bestLines = lines;
    }
  }
  const QFont face = best >= pt - 1e-9 ? font : sized(font, tenths(best));
  if (bestLines.size() == 1) return {{text, face, rect}};
  // Each line's rectangle is as high as the face's lines, inside the cell
  // (neighbours overlap); the baselines space the em boxes evenly.
  std::vector<FittedLine> out;
  const qsizetype count = bestLines.size();
  const double pitch = height / double(count);
  const double em = emMm(face);
  const double lineHeight = std::min(height, lineHeightMm(face));
  for (qsizetype i = 0; i < count; ++i) {
    const double top = rect.top() + double(i) * (height - lineHeight) / double(count - 1);
    const double baseline =
        rect.top() + double(i) * pitch + (pitch - em) / 2 + kIdeographicAscentEm * em;
    out.push_back(
        {bestLines[i], face, QRectF(rect.left(), top, rect.width(), lineHeight), baseline});
  }
  return out;
}

std::vector<FittedLine> fitCell(const QString& text, const QFont& font, const QRectF& rect) {
  return isFigure(text) ? fitFigure(text, font, rect) : fitText(text, font, rect);
}

bool CellFitter::needsFitting(const QString& text, const QFont& font, double cellWidthMm) {
  // Most cell texts are short: told by their length (no character is much
  // wider than an em), else by their characters' advances (kerning and the
  // shaping of a run narrow a text by less than the margin kept).
  if (text.isEmpty()) return false;
  const double room = isFigure(text) ? roomIn(cellWidthMm) : fullRoomIn(cellWidthMm);
  if (double(text.size()) * emMm(font) * 1.1 <= room) return false;
  const double sum = advancesMm(text, font);
  if (sum >= 0 && sum <= room * 0.98) return false;
  return textWidthMm(font, text) > room;
}

double CellFitter::advancesMm(const QString& text, const QFont& font) {
  auto it = std::find_if(fonts_.begin(), fonts_.end(),
                         [&font](const Entry& e) { return e.font == font; });
  if (it == fonts_.end()) {
    if (fonts_.size() >= 16) fonts_.clear();
    fonts_.push_back({font, {}});
    it = fonts_.end() - 1;
  }
  double sum = 0;
  for (const QChar c : text) {
    if (c.isSurrogate() || c.category() == QChar::Mark_NonSpacing) return -1;
    auto known = it->advanceMm.constFind(c.unicode());
    if (known == it->advanceMm.constEnd())
      known = it->advanceMm.insert(c.unicode(), textWidthMm(font, QString(c)));
    sum += *known;
  }
  return sum;
}

}  // namespace reports
