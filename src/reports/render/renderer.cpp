/*
 * Lays a report out as pages of items placed in millimetres. Both render functions use a Builder:
 * its constructor works out the printable area, the fonts and the column widths, and build places
 * the title, the fixed items and the pictures, then moves down the page with y_ for the headings,
 * rows and summary. Items go to the last page of out_, so newPage has to run before the first of
 * them. build moves out_ away, which makes a Builder good for one report. sumText offers the sums
 * of the summary band to other callers too.
 */
#include "reports/render/renderer.h"

#include <QFontMetricsF>
#include <QHash>
#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/error.h"
#include "reports/render/fit.h"

namespace reports {

// The order of the families matters: DejaVu Serif supplies the characters it has, the CJK family
// the rest. An empty family and the two named here become Noto Serif CJK SC; others are kept.
QFont reportFont(const FontDesign& design) {
  QString cjk = design.family;
  if (cjk.isEmpty() || cjk == QStringLiteral("宋体") || cjk == QStringLiteral("华文中宋"))
    cjk = QStringLiteral("Noto Serif CJK SC");
  QFont f(QStringLiteral("DejaVu Serif"));
  f.setFamilies({QStringLiteral("DejaVu Serif"), cjk});
  f.setPointSizeF(design.pointSize);
  f.setBold(design.bold);
  f.setStyleStrategy(QFont::PreferAntialias);
  return f;
}

// The distance from the band's top to the baseline that centres a line in the band. The largest
// ascent and descent among the font's families count, so Latin and Chinese text share one
// baseline.
double baselineInBandMm(const QFont& font, double bandHeightMm) {
  // Metrics of a large pixel size, in ems: free of hinting and of any
  // device's resolution.
  constexpr double kPixels = 1000;
  double ascent = 0;
  double descent = 0;
  for (const QString& family : font.families()) {
    QFont face(family);
    face.setPixelSize(int(kPixels));
    face.setBold(font.bold());
    face.setItalic(font.italic());
    const QFontMetricsF m(face);
    ascent = std::max(ascent, m.ascent() / kPixels);
    descent = std::max(descent, m.descent() / kPixels);
  }
  // A point is 25.4 / 72 mm. At 12 pt an em is about 4.23 mm; with an ascent of 1.0 and a descent
  // of 0.25, the line takes 5.29 mm of a 10 mm band and its baseline lies at 2.35 + 4.23 = 6.59
  // mm.
  const double emMm = font.pointSizeF() * 25.4 / 72.0;
  return (bandHeightMm - (ascent + descent) * emMm) / 2 + ascent * emMm;
}

namespace {

// Tolerance in millimetres: rounding errors in added heights and widths must not push a band that
// just fits to a new page or narrow a table that just fits.
constexpr double kEpsilon = 1e-6;

// A text drawn on one line, vertically centred.
bool oneLine(const QString& text, Qt::Alignment alignment) {
  return (alignment & Qt::AlignVertical_Mask) == Qt::AlignVCenter &&
         !text.contains(QLatin1Char('\n'));
}

// An unknown field is an error only when there are rows. Without rows the result may be -1, which
// callers have to handle before they use it as an index.
int requireField(const RowSource& rows, const QString& field) {
  const int i = rows.fieldIndex(field);
  if (i < 0 && rows.rowCount() > 0)
    throw engine::EngineError(QStringLiteral("报表字段“%1”不存在").arg(field));
  return i;
}

// A number as a whole count of 10^-scale units, rounded.
qint64 scaled(double v, int scale) {
  return std::llround(v * std::pow(10.0, scale));
}

// A count of 10^-scale units as text: "45678.9", "0.30" with fixed decimals.
QString scaledText(qint64 units, int scale, bool fixed) {
  const bool negative = units < 0;
  // Negated as an unsigned number, because the smallest qint64 has no positive counterpart.
  const quint64 a = negative ? 0 - quint64(units) : quint64(units);
  quint64 div = 1;
  for (int i = 0; i < scale; ++i) div *= 10;
  // The padding keeps zeros after the point: -5 at scale 2 gives "05" and so "-0.05". Without
  // fixed decimals, 1500000 at scale 6 loses its trailing zeros and reads "1.5".
  QString frac = QString::number(a % div).rightJustified(scale, u'0');
  if (!fixed)
    while (frac.endsWith(u'0')) frac.chop(1);
  QString out = QString::number(a / div);
  if (!frac.isEmpty()) out += u'.' + frac;
  return negative && a ? u'-' + out : out;
}

// Decimal quantities carry at most this many decimals.
constexpr int kDecimalScale = 6;

// A column's sum, exact for its type: money in whole cents, decimals on
// their decimal digits, whole numbers as whole numbers; a column of text
// adds the numbers it holds.
QString sumOf(const RowSource& rows, int field, engine::ColumnType type) {
  using engine::ColumnType;
  qint64 units = 0;  // cents, 10^-6 or ones
  double total = 0;
  bool allWhole = true;
  for (int r = 0; r < rows.rowCount(); ++r) {
    const engine::Value v = rows.value(r, field);
    if (v.isNull() || !v.isValid()) continue;
    const int id = v.typeId();
    bool ok = true;
    const bool whole = id == QMetaType::LongLong || id == QMetaType::Int || id == QMetaType::Bool;
    const double d =
        id == QMetaType::QString ? v.toString().trimmed().toDouble(&ok) : v.toDouble(&ok);
    // Text that is no number is left out of the sum, as empty values are.
    if (!ok) continue;
    switch (type) {
      case ColumnType::Money:
        // Rounded to cents before it is added, so no binary fractions pile up: 0.1 and 0.2 count
        // as 10 and 20 and give "0.30".
        units += scaled(engine::roundMoney(d), 2);
        break;
      case ColumnType::Decimal:
        units += scaled(d, kDecimalScale);
        break;
      case ColumnType::Integer:
        units += whole ? v.toLongLong() : std::llround(d);
        break;
      default:
        // Both sums are kept, as the type of later values is not known yet. A single value that is
        // not whole makes the result the floating-point total; otherwise the exact whole number is
        // used.
        if (whole)
          units += v.toLongLong();
        else
          allWhole = false;
        total += d;
    }
  }
  switch (type) {
    case ColumnType::Money:
      return scaledText(units, 2, true);
    case ColumnType::Decimal:
      return scaledText(units, kDecimalScale, false);
    case ColumnType::Integer:
      return QString::number(units);
    default:
      return allWhole ? QString::number(units) : QString::number(total, 'g', 15);
  }
}

class Builder {
 public:
  Builder(const ReportLayout& l, const RowSource* rows) : l_(l), rows_(rows) {
    out_.name = l.name;
    out_.paperMm = l.paperMm;
    out_.margins = l.margins;
    left_ = l.margins.left;
    top_ = l.margins.top;
    bottom_ = l.paperMm.height() - l.margins.bottom;
    width_ = l.paperMm.width() - l.margins.left - l.margins.right;
    headerFont_ = reportFont(l.headerFont);
    detailFont_ = reportFont(l.detailFont);
    // A table wider than the printable width (a narrow paper) is narrowed
    // to it, every column in proportion.
    double tableWidth = 0;
    for (const Column& c : l.columns) tableWidth += c.widthMm;
    // Columns of 120 and 80 mm on a printable width of 160 mm get the scale 0.8 and are printed 96
    // and 64 mm wide. Narrower tables are not stretched.
    const double scale = tableWidth > width_ + kEpsilon ? width_ / tableWidth : 1.0;
    for (const Column& c : l.columns) widths_.push_back(c.widthMm * scale);
    tableWidth_ = tableWidth * scale;
  }

  RenderedReport build() {
    newPage();
    titleBand();
    fixedItems();
    pictureItems();
    if (l_.columns.empty() || !rows_) return std::move(out_);
    // Comes before the first band of the table because the rows need fields_ and the summary needs
    // sums_. A field that does not exist throws here.
    resolveFields();
    headerBand();
    const int n = rows_->rowCount();
    for (int r = 0; r < n; ++r) detailBand(r);
    // A report without rows still shows one empty row under its headings.
    if (n == 0) detailBand(-1);
    summaryBand();
    return std::move(out_);
  }

 private:
  // Only the position and the row count start again; the title and the fixed items are not
  // repeated on later pages.
  void newPage() {
    out_.pages.emplace_back();
    y_ = top_;
    rowsOnPage_ = 0;
  }

  void add(PageItem::Role role, const QRectF& rect, const QString& text, const QFont& font,
           Qt::Alignment alignment, bool border, int row = -1, bool clip = true) {
    // A figure is never cut: too wide for its cell, it takes a smaller face
    // or several lines (the cell's frame drawn once around them).
    if (clip && role != PageItem::Role::Title && role != PageItem::Role::TitleLine &&
        figures_.needsFitting(text, font, rect.width())) {
      const std::vector<FittedLine> lines = fitFigure(text, font, rect);
      if (lines.size() == 1) {
        addItem(role, rect, lines[0].text, lines[0].font, alignment, border, row, clip);
        return;
      }
      // The frame goes first as an item without text, over the whole cell; the lines that follow
      // have their own rectangles and no border.
      if (border) addItem(role, rect, QString(), font, alignment, border, row, clip);
      for (const FittedLine& l : lines)
        addItem(role, l.rect, l.text, l.font, alignment, false, row, clip);
      return;
    }
    addItem(role, rect, text, font, alignment, border, row, clip);
  }

  void addItem(PageItem::Role role, const QRectF& rect, const QString& text, const QFont& font,
               Qt::Alignment alignment, bool border, int row, bool clip) {
    PageItem item;
    item.role = role;
    item.rect = rect;
    item.text = text;
    item.font = font;
    item.alignment = alignment;
    item.border = border;
    item.clip = clip;
    item.row = row;
    // Measured from the top of the page. Other texts, with several lines or another vertical
    // alignment, get no baseline here.
    if (oneLine(text, alignment)) item.baselineMm = rect.top() + baseline(font, rect.height());
    out_.pages.back().items.push_back(std::move(item));
  }

  void titleBand() {
    const TitleBand& t = l_.title;
    if (t.heightMm <= 0) return;
    const bool lines = !t.leftLine.isEmpty() || !t.rightLine.isEmpty();
    // The two lines share one strip at the bottom of the band, one set to the left and one to the
    // right; without them the title has the full height.
    const double titleHeight = lines ? t.heightMm - t.lineHeightMm : t.heightMm;
    if (!t.text.isEmpty())
      add(PageItem::Role::Title, QRectF(left_, y_, width_, titleHeight), t.text, reportFont(t.font),
          Qt::AlignCenter, false);
    const QRectF lineRect(left_, y_ + titleHeight, width_, t.lineHeightMm);
    const QFont lineFont = reportFont(t.lineFont);
    if (!t.leftLine.isEmpty())
      add(PageItem::Role::TitleLine, lineRect, t.leftLine, lineFont,
          Qt::AlignLeft | Qt::AlignVCenter, false);
    if (!t.rightLine.isEmpty())
      add(PageItem::Role::TitleLine, lineRect, t.rightLine, lineFont,
          Qt::AlignRight | Qt::AlignVCenter, false);
    y_ += t.heightMm;
  }

  void fixedItems() {
    // The rectangles count from the corner of the margins, not of the paper. These items do not
    // move y_, so the table starts below the title whatever they cover.
    for (const FixedItem& f : l_.fixedItems)
      add(PageItem::Role::Fixed, f.rectMm.translated(left_, top_), f.text, reportFont(f.font),
          f.alignment, f.border, -1, f.clip);
  }

  void pictureItems() {
    for (const PictureItem& p : l_.pictureItems) {
      PageItem item;
      item.role = PageItem::Role::Picture;
      item.rect = p.rectMm.translated(left_, top_);
      item.picture = p.picture;
      out_.pages.back().items.push_back(std::move(item));
    }
  }

  void resolveFields() {
    for (const Column& c : l_.columns) fields_.push_back(requireField(*rows_, c.field));
    auto sumOf = [this](const QString& field) {
      // A field that several cells or parts name is added up once.
      if (!sums_.contains(field)) sums_.insert(field, sumText(*rows_, field));
    };
    for (const SummaryCell& c : l_.summary.cells)
      if (c.kind == SummaryCell::Kind::Sum) sumOf(c.field);
    for (const SummaryPart& p : l_.summary.parts) sumOf(p.field);
  }

  void headerBand() {
    double x = left_;
    for (size_t i = 0; i < l_.columns.size(); ++i) {
      add(PageItem::Role::Heading, QRectF(x, y_, widths_[i], l_.headerHeightMm),
          l_.columns[i].heading, headerFont_, Qt::AlignLeft | Qt::AlignVCenter, true);
      x += widths_[i];
    }
    y_ += l_.headerHeightMm;
  }

  // Starts a new page with its header band when a band of this height does
  // not fit above the bottom margin; a page takes at least one band.
  void makeRoom(double height) {
    // The second test keeps a band that is taller than the page where it is; moving it would leave
    // a page with headings only.
    if (y_ + height <= bottom_ + kEpsilon || rowsOnPage_ == 0) return;
    newPage();
    headerBand();
  }

  void detailBand(int row) {
    makeRoom(l_.rowHeightMm);
    double x = left_;
    for (size_t i = 0; i < l_.columns.size(); ++i) {
      // Row -1 stands for the empty row, and a negative field index occurs only when there are no
      // rows; both give blank cells.
      const QString text =
          row >= 0 && fields_[i] >= 0 ? rows_->displayText(row, fields_[i]) : QString();
      add(PageItem::Role::Cell, QRectF(x, y_, widths_[i], l_.rowHeightMm), text, detailFont_,
          Qt::AlignLeft | Qt::AlignVCenter, true, row);
      x += widths_[i];
    }
    y_ += l_.rowHeightMm;
    ++rowsOnPage_;
  }

  void summaryBand() {
    const Summary& s = l_.summary;
    if (s.kind == Summary::Kind::None) return;
    makeRoom(l_.rowHeightMm);
    if (s.kind == Summary::Kind::Box) {
      QStringList texts;
      for (const SummaryPart& p : s.parts) texts << p.caption + sums_.value(p.field);
      // A box without a width of its own is as wide as the printed table, after any narrowing.
      const double w = s.boxWidthMm > 0 ? std::min(s.boxWidthMm, width_) : tableWidth_;
      add(PageItem::Role::Summary, QRectF(left_, y_, w, l_.rowHeightMm), texts.join(s.separator),
          detailFont_, Qt::AlignLeft | Qt::AlignVCenter, true);
    } else {
      double x = left_;
      size_t col = 0;
      for (const SummaryCell& c : s.cells) {
        if (col >= l_.columns.size()) break;
        double w = 0;
        // A cell covers at least one column and stops at the last: in a table of five columns,
        // spans of 2 and 4 cover two and three.
        for (int k = 0; k < std::max(1, c.span) && col < l_.columns.size(); ++k)
          w += widths_[col++];
        QString text;
        switch (c.kind) {
          case SummaryCell::Kind::Text:
            text = c.text;
            break;
          case SummaryCell::Kind::Sum:
            text = c.text + sums_.value(c.field);
            break;
          case SummaryCell::Kind::Hyphens:
            text = kHyphens;
            break;
        }
        add(PageItem::Role::Summary, QRectF(x, y_, w, l_.rowHeightMm), text, detailFont_,
            Qt::AlignLeft | Qt::AlignVCenter, s.bordered);
        x += w;
      }
    }
    y_ += l_.rowHeightMm;
  }

  // Band fonts are few: their baselines are worked out once per height.
  double baseline(const QFont& font, double height) {
    // Compared by exact equality, which works because the heights come unchanged from the same
    // layout values; a near miss would only cost another calculation.
    for (const auto& [f, h, b] : baselines_)
      if (h == height && f == font) return b;
    const double b = baselineInBandMm(font, height);
    baselines_.push_back({font, height, b});
    return b;
  }

  // Neither the layout nor the rows are copied, so both have to outlive the Builder; in render
  // they last for the whole call.
  const ReportLayout& l_;
  const RowSource* rows_;
  std::vector<std::tuple<QFont, double, double>> baselines_;
  RenderedReport out_;
  double left_ = 0, top_ = 0, bottom_ = 0, width_ = 0, y_ = 0, tableWidth_ = 0;
  std::vector<double> widths_;  // of the columns as printed
  int rowsOnPage_ = 0;
  QFont headerFont_, detailFont_;
  std::vector<int> fields_;
  QHash<QString, QString> sums_;
  FigureFitter figures_;
};

}  // namespace

RenderedReport render(const ReportLayout& layout, const RowSource& rows) {
  return Builder(layout, &rows).build();
}

RenderedReport render(const ReportLayout& layout) {
  // With null for the rows, build stops after the pictures, even when the layout has columns.
  return Builder(layout, nullptr).build();
}

QString sumText(const RowSource& rows, const QString& field) {
  const int i = requireField(rows, field);
  // Here the field is unknown and there are no rows, so there is no type to format by. A known
  // money field without rows goes on to sumOf and gives "0.00".
  if (i < 0) return QStringLiteral("0");
  return sumOf(rows, i, rows.fieldType(i));
}

}  // namespace reports
