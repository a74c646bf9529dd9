/*
 * Draws SVG resources as pixmaps and icons at the size they are shown. svgPicture() renders a file
 * once; SvgIconEngine calls it when Qt asks for a pixmap and keeps the last result, so an icon
 * costs nothing until it is painted.
 */
#include "kit/svgpicture.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>
#include <algorithm>

#include "kit/application.h"

QPixmap svgPicture(const QString& file, const QSize& size) {
  // Must come before the renderer opens the file, which may be a resource path.
  registerResources();
  QSvgRenderer renderer(file);
  if (!renderer.isValid() || size.isEmpty()) return QPixmap();
  QPixmap pm(size);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  // For 70 × 40 the side is 40, drawn at x = 15, y = 0, leaving 15 blank pixels left and right.
  const qreal side = std::min(size.width(), size.height());
  renderer.render(&p,
                  QRectF((size.width() - side) / 2.0, (size.height() - side) / 2.0, side, side));
  return pm;
}

namespace {

class SvgIconEngine final : public QIconEngine {
 public:
  SvgIconEngine(QString file, QSize size) : file_(std::move(file)), size_(size) {}
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
    // The icon's own shape at the size asked, drawn afresh rather than
    // scaled, so that it stays sharp.
    const QSize shown = size_.scaled(size, Qt::KeepAspectRatio);
    // One size is cached; asking for another replaces it.
    if (picture_.size() != shown) picture_ = svgPicture(file_, shown);
    // The greyed pixmap is returned without being stored, so picture_ stays in colour for the
    // other modes.
    if (mode == QIcon::Disabled && !picture_.isNull()) {
      QStyleOption opt;
      return QApplication::style()->generatedIconPixmap(mode, picture_, &opt);
    }
    return picture_;
  }
  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
    // For an icon of 70 × 40, a request for 35 × 35 gives 35 × 20, and 140 × 140 gives 70 × 40
    // because of the bound.
    return size_.scaled(size, Qt::KeepAspectRatio).boundedTo(size_);
  }
  QIconEngine* clone() const override { return new SvgIconEngine(file_, size_); }

 private:
  QString file_;
  QSize size_;
  QPixmap picture_;
};

}  // namespace

QIcon svgIcon(const QString& file, const QSize& size) {
  // QIcon takes ownership of the engine.
  return QIcon(new SvgIconEngine(file, size));
}
