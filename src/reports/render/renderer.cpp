#include "reports/render/renderer.h"

#include <QFontMetricsF>
#include <QHash>
#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/error.h"
#include "reports/render/fit.h"

namespace reports {

QFont reportFont(const FontDesign& design) {
  QString cjk = design.family;
  if (cjk.isEmpty() || cjk == QStringLiteral("宋体") || cjk == QStringLiteral("华文中宋"))
    cjk = QStringLiteral("Noto Serif CJK SC");
  // One design for Chinese, Latin letters and digits: the CJK face's own.
  QFont f(cjk);
  f.setFamilies({cjk});
  f.setPointSizeF(design.pointSize);
  f.setBold(design.bold);
  f.setStyleStrategy(QFont::PreferAntialias);
  return f;
}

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
  const double emMm = font.pointSizeF() * 25.4 / 72.0;
  return (bandHeightMm - (ascent + descent) * emMm) / 2 + ascent * emMm;
}

namespace {

constexpr double kEpsilon = 1e-6;

// A text drawn on one line, vertically centred.
bool oneLine(const QString& text, Qt::Alignment alignment) {
  return (alignment & Qt::AlignVertical_Mask) == Qt::AlignVCenter &&
         !text.contains(QLatin1Char('\n'));
}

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
  const quint64 a = negative ? 0 - quint64(units) : quint64(units);
  quint64 div = 1;
  for (int i = 0; i < scale; ++i) div *= 10;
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
class Sum {
 public:
  Sum(int field, engine::ColumnType type) : field_(field), type_(type) {}
  int field() const { return field_; }

  void add(const engine::Value& v) {
    using engine::ColumnType;
    if (v.isNull() || !v.isValid()) return;
    const int id = v.typeId();
    bool ok = true;
    const bool whole = id == QMetaType::LongLong || id == QMetaType::Int || id == QMetaType::Bool;
    const double d =
        id == QMetaType::QString ? v.toString().trimmed().toDouble(&ok) : v.toDouble(&ok);
    if (!ok) return;
    switch (type_) {
      case ColumnType::Money:
        units_ += scaled(engine::roundMoney(d), 2);
        break;
      case ColumnType::Decimal:
        units_ += scaled(d, kDecimalScale);
        break;
      case ColumnType::Integer:
        units_ += whole ? v.toLongLong() : std::llround(d);
        break;
      default:
        if (whole)
          units_ += v.toLongLong();
        else
          allWhole_ = false;
        total_ += d;
    }
  }

  QString text() const {
    using engine::ColumnType;
    switch (type_) {
      case ColumnType::Money:
        return scaledText(units_, 2, true);
      case ColumnType::Decimal:
        return scaledText(units_, kDecimalScale, false);
      case ColumnType::Integer:
        return QString::number(units_);
      default:
        return allWhole_ ? QString::number(units_) : QString::number(total_, 'g', 15);
    }
  }

 private:
  int field_;
  engine::ColumnType type_;
  qint64 units_ = 0;  // cents, 10^-6 or ones
  double total_ = 0;
  bool allWhole_ = true;
};

// Lays out the pages of one report. Bands have fixed heights, so which
// rows a page holds follows from its number: a page is laid out alone.
class Builder {
 public:
  Builder(const ReportLayout& l, const RowSource* rows) : l_(l), rows_(rows) {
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
    const double scale = tableWidth > width_ + kEpsilon ? width_ / tableWidth : 1.0;
    for (const Column& c : l.columns) widths_.push_back(c.widthMm * scale);
    tableWidth_ = tableWidth * scale;
    walk_ = !l_.columns.empty() && rows_;
    if (walk_) plan();
  }

  int pageCount() const { return pageCount_; }

  // Page number (1-based) as it prints.
  Page page(int number) {
    Page out;
    page_ = &out;
    y_ = top_;
    if (number == 1) {
      titleBand();
      fixedItems();
      pictureItems();
    }
    if (walk_) {
      headerBand();
      const int first = number == 1 ? 0 : firstPageRows_ + (number - 2) * pageRows_;
      const int last = std::min(bandRows_, number == 1 ? firstPageRows_ : first + pageRows_);
      for (int r = first; r < last; ++r) detailBand(hasRows_ ? r : -1);
      if (number == pageCount_) summaryBand();
    }
    page_ = nullptr;
    return out;
  }

 private:
  // The pages a walk over the rows takes: the first page holds the title
  // band, every page the header band and as many detail bands as fit (at
  // least one), the summary follows the last row or starts a page of its
  // own. Worked out with the same additions as the layout of the bands.
  void plan() {
    for (const Column& c : l_.columns) fields_.push_back(requireField(*rows_, c.field));
    for (const SummaryCell& c : l_.summary.cells)
      if (c.kind == SummaryCell::Kind::Sum) requireField(*rows_, c.field);
    for (const SummaryPart& p : l_.summary.parts) requireField(*rows_, p.field);
    // A report without rows prints one empty ruled row.
    hasRows_ = rows_->rowCount() > 0;
    bandRows_ = std::max(1, rows_->rowCount());
    double first = top_;
    if (l_.title.heightMm > 0) first += l_.title.heightMm;
    first += l_.headerHeightMm;
    const double other = top_ + l_.headerHeightMm;
    double end = first;
    firstPageRows_ = bandsFitting(first, bandRows_, &end);
    int pages = 1;
    const int rest = bandRows_ - firstPageRows_;
    if (rest > 0) {
      pageRows_ = bandsFitting(other, rest, &end);
      pages += (rest + pageRows_ - 1) / pageRows_;
      const int onLast = rest - (pages - 2) * pageRows_;
      if (onLast != pageRows_) bandsFitting(other, onLast, &end);
    } else {
      pageRows_ = bandsFitting(other, bandRows_, nullptr);
    }
    // The summary after the last row, or on a page of its own.
    if (l_.summary.kind != Summary::Kind::None && !(end + l_.rowHeightMm <= bottom_ + kEpsilon))
      ++pages;
    pageCount_ = pages;
  }

  // How many detail bands from y down fit above the bottom margin, at most
  // limit and at least one; end is where the last of them ends.
  int bandsFitting(double y, int limit, double* end) const {
    int n = 0;
    while (n < limit && (n == 0 || y + l_.rowHeightMm <= bottom_ + kEpsilon)) {
      y += l_.rowHeightMm;
      ++n;
    }
    if (end) *end = y;
    return n;
  }

  void add(PageItem::Role role, const QRectF& rect, const QString& text, const QFont& font,
           Qt::Alignment alignment, bool border, int row = -1, bool clip = true) {
    // A cell's text is never cut: too wide for its cell, it takes several
    // lines or a smaller face (the cell's frame drawn once around them).
    if (clip && role != PageItem::Role::Title && role != PageItem::Role::TitleLine &&
        oneLine(text, alignment) && fitter_.needsFitting(text, font, rect.width())) {
      const std::vector<FittedLine> lines = fitCell(text, font, rect);
      if (lines.size() == 1) {
        addItem(role, rect, lines[0].text, lines[0].font, alignment, border, row, clip);
        return;
      }
      if (border) addItem(role, rect, QString(), font, alignment, border, row, clip);
      for (const FittedLine& l : lines)
        addItem(role, l.rect, l.text, l.font, alignment, false, row, clip, l.baselineMm);
      return;
    }
    addItem(role, rect, text, font, alignment, border, row, clip);
  }

  void addItem(PageItem::Role role, const QRectF& rect, const QString& text, const QFont& font,
               Qt::Alignment alignment, bool border, int row, bool clip, double baselineMm = -1) {
    PageItem item;
    item.role = role;
    item.rect = rect;
    item.text = text;
    item.font = font;
    item.alignment = alignment;
    item.border = border;
    item.clip = clip;
    item.row = row;
    if (oneLine(text, alignment))
      item.baselineMm = baselineMm >= 0 ? baselineMm : rect.top() + baseline(font, rect.height());
    page_->items.push_back(std::move(item));
  }

  void titleBand() {
    const TitleBand& t = l_.title;
    if (t.heightMm <= 0) return;
    const bool lines = !t.leftLine.isEmpty() || !t.rightLine.isEmpty();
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
      page_->items.push_back(std::move(item));
    }
  }

  // The sums of the summary band, in one pass over the rows, once.
  void computeSums() {
    if (sumsDone_) return;
    sumsDone_ = true;
    std::vector<std::pair<QString, Sum>> sums;
    auto want = [&](const QString& field) {
      if (sums_.contains(field)) return;
      sums_.insert(field, QStringLiteral("0"));  // a field of no rows
      const int i = rows_->fieldIndex(field);
      if (i >= 0) sums.emplace_back(field, Sum(i, rows_->fieldType(i)));
    };
    for (const SummaryCell& c : l_.summary.cells)
      if (c.kind == SummaryCell::Kind::Sum) want(c.field);
    for (const SummaryPart& p : l_.summary.parts) want(p.field);
    const int n = sums.empty() ? 0 : rows_->rowCount();
    for (int r = 0; r < n; ++r)
      for (auto& [field, sum] : sums) sum.add(rows_->value(r, sum.field()));
    for (const auto& [field, sum] : sums) sums_.insert(field, sum.text());
  }

  void headerBand() {
    double x = left_;
    for (size_t i = 0; i < l_.columns.size(); ++i) {
      add(PageItem::Role::Heading, QRectF(x, y_, widths_[i], l_.headerHeightMm),
          l_.columns[i].heading, headerFont_, l_.columns[i].alignment, true);
      x += widths_[i];
    }
    y_ += l_.headerHeightMm;
  }

  void detailBand(int row) {
    double x = left_;
    for (size_t i = 0; i < l_.columns.size(); ++i) {
      const QString text =
          row >= 0 && fields_[i] >= 0 ? rows_->displayText(row, fields_[i]) : QString();
      add(PageItem::Role::Cell, QRectF(x, y_, widths_[i], l_.rowHeightMm), text, detailFont_,
          l_.columns[i].alignment, true, row);
      x += widths_[i];
    }
    y_ += l_.rowHeightMm;
  }

  void summaryBand() {
    const Summary& s = l_.summary;
    if (s.kind == Summary::Kind::None) return;
    computeSums();
    if (s.kind == Summary::Kind::Box) {
      QStringList texts;
      for (const SummaryPart& p : s.parts) texts << p.caption + sums_.value(p.field);
      const double w = s.boxWidthMm > 0 ? std::min(s.boxWidthMm, width_) : tableWidth_;
      add(PageItem::Role::Summary, QRectF(left_, y_, w, l_.rowHeightMm), texts.join(s.separator),
          detailFont_, Qt::AlignLeft | Qt::AlignVCenter, true);
    } else {
      double x = left_;
      size_t col = 0;
      for (const SummaryCell& c : s.cells) {
        if (col >= l_.columns.size()) break;
        // A sum under one column sits as the column's values do.
        const Qt::Alignment alignment = c.kind == SummaryCell::Kind::Sum && c.span == 1
                                            ? l_.columns[col].alignment
                                            : Qt::AlignLeft | Qt::AlignVCenter;
        double w = 0;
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
        add(PageItem::Role::Summary, QRectF(x, y_, w, l_.rowHeightMm), text, detailFont_, alignment,
            s.bordered);
        x += w;
      }
    }
    y_ += l_.rowHeightMm;
  }

  // Band fonts are few: their baselines are worked out once per height.
  double baseline(const QFont& font, double height) {
    for (const auto& [f, h, b] : baselines_)
      if (h == height && f == font) return b;
    const double b = baselineInBandMm(font, height);
    baselines_.push_back({font, height, b});
    return b;
  }

  const ReportLayout& l_;
  const RowSource* rows_;
  std::vector<std::tuple<QFont, double, double>> baselines_;
  Page* page_ = nullptr;
  double left_ = 0, top_ = 0, bottom_ = 0, width_ = 0, y_ = 0, tableWidth_ = 0;
  std::vector<double> widths_;  // of the columns as printed
  bool walk_ = false;
  bool hasRows_ = false;
  int bandRows_ = 0;       // detail bands: the rows, or the one empty row
  int firstPageRows_ = 0;  // on the first page
  int pageRows_ = 1;       // on every other page
  int pageCount_ = 1;
  QFont headerFont_, detailFont_;
  std::vector<int> fields_;
  bool sumsDone_ = false;
  QHash<QString, QString> sums_;
  CellFitter fitter_;
};

}  // namespace

struct PagedReport::Impl {
  virtual ~Impl() = default;
  virtual int pageCount() const = 0;
  virtual Page page(int number) const = 0;
  QString name;
  QSizeF paperMm{210, 297};
  Margins margins;
};

namespace {

struct LaidOut final : PagedReport::Impl {
  explicit LaidOut(std::vector<Page> p) : pages(std::move(p)) {}
  int pageCount() const override { return int(pages.size()); }
  Page page(int number) const override { return pages[size_t(number - 1)]; }
  std::vector<Page> pages;
};

struct OnDemand final : PagedReport::Impl {
  OnDemand(const ReportLayout& l, const RowSource& rows) : layout(l), builder(layout, &rows) {}
  int pageCount() const override { return builder.pageCount(); }
  Page page(int number) const override { return builder.page(number); }
  const ReportLayout layout;
  mutable Builder builder;  // its caches of faces and sums
};

template <class Impl>
void describe(Impl& impl, const QString& name, const QSizeF& paperMm, const Margins& margins) {
  impl.name = name;
  impl.paperMm = paperMm;
  impl.margins = margins;
}

}  // namespace

PagedReport::PagedReport() : PagedReport(RenderedReport()) {}

PagedReport::PagedReport(RenderedReport laidOut) {
  auto impl = std::make_shared<LaidOut>(std::move(laidOut.pages));
  describe(*impl, laidOut.name, laidOut.paperMm, laidOut.margins);
  impl_ = std::move(impl);
}

PagedReport::PagedReport(const ReportLayout& layout, const RowSource& rows) {
  auto impl = std::make_shared<OnDemand>(layout, rows);
  describe(*impl, layout.name, layout.paperMm, layout.margins);
  impl_ = std::move(impl);
}

const QString& PagedReport::name() const {
  return impl_->name;
}

QSizeF PagedReport::paperMm() const {
  return impl_->paperMm;
}

const Margins& PagedReport::margins() const {
  return impl_->margins;
}

int PagedReport::pageCount() const {
  return impl_->pageCount();
}

Page PagedReport::page(int number) const {
  return impl_->page(number);
}

RenderedReport PagedReport::all() const {
  RenderedReport out;
  out.name = name();
  out.paperMm = paperMm();
  out.margins = margins();
  const int n = pageCount();
  out.pages.reserve(size_t(n));
  for (int p = 1; p <= n; ++p) out.pages.push_back(page(p));
  return out;
}

RenderedReport render(const ReportLayout& layout, const RowSource& rows) {
  return PagedReport(layout, rows).all();
}

RenderedReport render(const ReportLayout& layout) {
  RenderedReport out;
  out.name = layout.name;
  out.paperMm = layout.paperMm;
  out.margins = layout.margins;
  out.pages.push_back(Builder(layout, nullptr).page(1));
  return out;
}

QString sumText(const RowSource& rows, const QString& field) {
  const int i = requireField(rows, field);
  if (i < 0) return QStringLiteral("0");
  Sum sum(i, rows.fieldType(i));
  const int n = rows.rowCount();
  for (int r = 0; r < n; ++r) sum.add(rows.value(r, i));
  return sum.text();
}

}  // namespace reports
