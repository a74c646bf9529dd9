#include "reports/render/output.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <algorithm>
#include <deque>

#include "reports/render/fit.h"
#include "reports/render/pdftext.h"
#include "reports/render/renderer.h"

namespace reports {

namespace {

constexpr double kLineMm = 0.2;

}  // namespace

QPageLayout pageLayout(const QSizeF& paperMm, const QMarginsF& margins) {
  const bool landscape = paperMm.width() > paperMm.height();
  const QSizeF upright = landscape ? paperMm.transposed() : paperMm;
  const QPageSize size(upright, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
  return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, margins,
                     QPageLayout::Millimeter);
}

QPageLayout pageLayout(const RenderedReport& r, const QMarginsF& margins) {
  return pageLayout(r.paperMm, margins);
}

namespace {

// Paints the pages from..to that pageAt(n) gives, each when its turn comes.
template <class PageAt>
bool paintEach(QPainter& painter, QPagedPaintDevice& device, const PageAt& pageAt, int from, int to,
               int copies, bool collate, double dotsPerMm) {
  bool first = true;
  auto page = [&](int n) {
    if (!first && !device.newPage()) return false;
    first = false;
    paintPage(painter, pageAt(n), dotsPerMm);
    return true;
  };
  if (collate) {
    for (int c = 0; c < copies; ++c)
      for (int n = from; n <= to; ++n)
        if (!page(n)) return false;
  } else {
    for (int n = from; n <= to; ++n)
      for (int c = 0; c < copies; ++c)
        if (!page(n)) return false;
  }
  return true;
}

}  // namespace

bool paintPages(QPainter& painter, QPagedPaintDevice& device, const RenderedReport& r, int from,
                int to, int copies, bool collate, double dotsPerMm) {
  return paintEach(
      painter, device, [&r](int n) -> const Page& { return r.pages[size_t(n - 1)]; }, from, to,
      copies, collate, dotsPerMm);
}

bool paintPages(QPainter& painter, QPagedPaintDevice& device, const PagedReport& r, int from,
                int to, int copies, bool collate, double dotsPerMm) {
  // Copies of one page side by side are laid out once.
  int held = 0;
  Page page;
  auto pageAt = [&](int n) -> const Page& {
    if (held != n) {
      page = r.page(n);
      held = n;
    }
    return page;
  };
  return paintEach(painter, device, pageAt, from, to, copies, collate, dotsPerMm);
}

namespace {

// Advances of single characters per font and device, to tell without
// laying a text out that it fits its cell: the sum of its characters'
// advances with some room to spare for kerning. Most cell texts fit by far.
class Advances {
 public:
  void use(const QFont& font, const QPaintDevice* device) {
    const int dpi = device ? device->logicalDpiX() : 96;
    for (Entry& e : entries_)
      if (e.dpi == dpi && e.font == font) {
        current_ = &e;
        return;
      }
    if (entries_.size() >= 16) entries_.clear();  // zooming makes new sizes
    entries_.push_back({font, dpi, QFontMetricsF(font, device), {}, {}});
    current_ = &entries_.back();
  }

  // At least the text's laid-out width when true.
  bool surelyFits(const QString& text, double room) {
    double sum = 0;
    for (const QChar ch : text) {
      if (ch.isSurrogate() || ch.category() == QChar::Mark_NonSpacing) return false;
      auto it = current_->widths.constFind(ch.unicode());
      if (it == current_->widths.constEnd())
        it = current_->widths.insert(ch.unicode(), current_->metrics.horizontalAdvance(ch));
      sum += *it;
      if (sum > room * 0.95) return false;
    }
    return true;
  }

  // The text's width as drawText() draws it.
  double advance(const QString& text) const {
    double width = 0;
    for (const QString& piece : shapedPieces(text))
      width += current_->metrics.horizontalAdvance(piece);
    return width;
  }

  // The width of a piece of a text drawn in pieces; the pieces before a
  // text's digits (a plate's "京A", a number's "PC") repeat from row to row.
  double pieceAdvance(const QString& piece) {
    if (current_->pieces.size() >= 4096) current_->pieces.clear();
    auto it = current_->pieces.constFind(piece);
    if (it == current_->pieces.constEnd())
      it = current_->pieces.insert(piece, current_->metrics.horizontalAdvance(piece));
    return *it;
  }

 private:
  struct Entry {
    QFont font;
    int dpi;
    QFontMetricsF metrics;
    QHash<char16_t, double> widths;
    QHash<QString, double> pieces;
  };
  std::deque<Entry> entries_;
  Entry* current_ = nullptr;
};

Advances& advances() {
  static Advances a;
  return a;
}

// A line of text from its baseline's origin, in the pieces that keep every
// character in a PDF's text layer.
void drawText(QPainter& painter, QPointF origin, const QString& text, Advances& measure) {
  const QStringList pieces = shapedPieces(text);
  for (qsizetype i = 0; i < pieces.size(); ++i) {
    painter.drawText(origin, pieces[i]);
    if (i + 1 < pieces.size()) origin.rx() += measure.pieceAdvance(pieces[i]);
  }
}

// A picture scaled to fit the rectangle, proportions kept, centred.
void paintPicture(QPainter& painter, const QPicture& picture, const QRectF& rect) {
  const QRectF source = picture.boundingRect();
  if (source.isEmpty() || rect.isEmpty()) return;
  const double scale = std::min(rect.width() / source.width(), rect.height() / source.height());
  // A picture plays scaled from its own resolution to the device's: undone,
  // so that only the fitting scale applies.
  const QPaintDevice* device = painter.device();
  const double sx = device ? double(picture.logicalDpiX()) / device->logicalDpiX() : 1.0;
  const double sy = device ? double(picture.logicalDpiY()) / device->logicalDpiY() : 1.0;
  painter.save();
  painter.translate(rect.center());
  painter.scale(scale, scale);
  painter.translate(-source.center());
  painter.scale(sx, sy);
  painter.drawPicture(QPointF(0, 0), picture);
  painter.restore();
}

}  // namespace

void paintPage(QPainter& painter, const Page& page, double dotsPerMm) {
  const QPaintDevice* device = painter.device();
  // Point sizes are resolved against the device's resolution; scale them to
  // the requested one.
  const double deviceDotsPerMm = (device ? device->logicalDpiY() : 96) / 25.4;
  const double fontScale = dotsPerMm / deviceDotsPerMm;
  const double inset = kTextInsetMm * dotsPerMm;
  QPen pen(Qt::black);
  pen.setWidthF(std::max(1.0, kLineMm * dotsPerMm));
  pen.setJoinStyle(Qt::MiterJoin);

  painter.save();
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  // Items of a band share their font: it is set when it changes.
  QFont designed;
  bool fontSet = false;
  Advances& measure = advances();
  for (const PageItem& item : page.items) {
    const QRectF rect(item.rect.x() * dotsPerMm, item.rect.y() * dotsPerMm,
                      item.rect.width() * dotsPerMm, item.rect.height() * dotsPerMm);
    if (item.border) painter.drawRect(rect);
    if (item.picture) {
      paintPicture(painter, *item.picture, rect);
      continue;
    }
    if (item.text.isEmpty()) continue;
    if (!fontSet || !(item.font == designed)) {
      designed = item.font;
      fontSet = true;
      QFont font = item.font;
      font.setPointSizeF(item.font.pointSizeF() * fontScale);
      painter.setFont(font);
      measure.use(painter.font(), device);
    }
    const QRectF textRect = rect.adjusted(inset, 0, -inset, 0);
    if (item.baselineMm < 0) {
      if (item.clip) {
        painter.save();
        painter.setClipRect(rect);
        painter.drawText(textRect, int(item.alignment), item.text);
        painter.restore();
      } else {
        painter.drawText(textRect, int(item.alignment | Qt::TextDontClip), item.text);
      }
      continue;
    }
    const double baseline = item.baselineMm * dotsPerMm;
    const Qt::Alignment h = item.alignment & Qt::AlignHorizontal_Mask;
    const double room = textRect.width();
    const bool left = !(h & (Qt::AlignRight | Qt::AlignHCenter));
    if (left && (!item.clip || measure.surelyFits(item.text, room))) {
      drawText(painter, QPointF(textRect.left(), baseline), item.text, measure);
      continue;
    }
    const double advance = measure.advance(item.text);
    if (item.clip && advance > room) {
      // A text a little too long for its cell (a 17-character chassis
      // number in a narrow column) is narrowed to fit, down to 70 %; a
      // longer one is cut at the cell's edge.
      const double sx = std::max(0.7, room / advance);
      const double width = advance * sx;
      const bool cut = width > room + 0.5;
      double x = textRect.left();
      if (!cut && (h & Qt::AlignRight)) x = textRect.right() - width;
      if (!cut && (h & Qt::AlignHCenter)) x = textRect.left() + (room - width) / 2;
      painter.save();
      if (cut) painter.setClipRect(rect);
      painter.translate(x, 0);
      painter.scale(sx, 1);
      drawText(painter, QPointF(0, baseline), item.text, measure);
      painter.restore();
      continue;
    }
    double x = textRect.left();
    if (h & Qt::AlignRight) x = textRect.right() - advance;
    if (h & Qt::AlignHCenter) x = textRect.left() + (room - advance) / 2;
    drawText(painter, QPointF(x, baseline), item.text, measure);
  }
  painter.restore();
}

namespace {

// A PDF file of the pages paint(painter, writer, dotsPerMm) paints, as
// writePdf writes one.
template <class Paint>
bool writePdfWith(const QString& name, const QSizeF& paperMm, const QString& fileName,
                  QString* error, const Paint& paint) {
  auto fail = [error](const QString& why) {
    if (error) *error = why;
    return false;
  };
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly)) return fail(file.errorString());
  // Written in memory first: the text layer is mended before the file is.
  QBuffer pdf;
  pdf.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&pdf);
    writer.setResolution(600);
    writer.setTitle(name);
    writer.setCreator(QStringLiteral("Lumora车辆管理系统"));
    // The items carry the margins; the PDF page is the whole paper.
    writer.setPageLayout(pageLayout(paperMm, QMarginsF()));
    QPainter painter;
    if (!painter.begin(&writer)) return fail(QStringLiteral("无法生成PDF页面"));
    const bool ok = paint(painter, writer, writer.resolution() / 25.4);
    painter.end();
    if (!ok) return fail(QStringLiteral("无法生成PDF页面"));
  }
  const QByteArray mended = withReadableText(pdf.data());
  if (file.write(mended) != mended.size() || !file.commit()) return fail(file.errorString());
  return true;
}

}  // namespace

bool writePdf(const RenderedReport& r, const QString& fileName, QString* error) {
  return writePdfWith(r.name, r.paperMm, fileName, error,
                      [&r](QPainter& painter, QPdfWriter& writer, double dotsPerMm) {
                        return paintPages(painter, writer, r, 1, int(r.pages.size()), 1, true,
                                          dotsPerMm);
                      });
}

bool writePdf(const PagedReport& r, const QString& fileName, QString* error) {
  return writePdfWith(r.name(), r.paperMm(), fileName, error,
                      [&r](QPainter& painter, QPdfWriter& writer, double dotsPerMm) {
                        return paintPages(painter, writer, r, 1, r.pageCount(), 1, true, dotsPerMm);
                      });
}

}  // namespace reports
