/*
 * Supplies the pictures of register tool buttons. registerButtonIcon() turns a caption into the
 * name of an SVG resource, and a caption it does not know gets a tile painted by tileIcon(), so
 * new buttons need no picture file.
 */
#include "kit/registericons.h"

#include <QFont>
#include <QHash>
#include <QPainter>
#include <QPixmap>

#include "kit/svgpicture.h"

QIcon tileIcon(const QString& symbol, const QColor& colour, int size) {
  QPixmap pm(size, size);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient g(0, 0, 0, size);
  g.setColorAt(0, colour.lighter(140));
  g.setColorAt(1, colour);
  p.setBrush(g);
  p.setPen(QPen(colour.darker(130), 1.5));
  // The inset of 2 leaves room for the outline, which reaches 0.75 pixels beyond the rectangle.
  p.drawRoundedRect(QRectF(2, 2, size - 4, size - 4), size / 6.0, size / 6.0);
  QFont f;
  f.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans CJK SC")});
  f.setPixelSize(int(size * 0.55));
  f.setBold(true);
  p.setFont(f);
  p.setPen(Qt::white);
  p.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, symbol);
  return QIcon(pm);
}

QIcon toolButtonPicture(const QString& name) {
  return svgIcon(QStringLiteral(":/icons/register/%1.svg").arg(name), QSize(40, 40));
}

QIcon registerButtonIcon(const QString& caption) {
  // Matched by its beginning, because the add caption differs between registers; the captions in
  // the table must match in full.
  if (caption.startsWith(QStringLiteral("增加"))) return toolButtonPicture(QStringLiteral("add"));
  static const QHash<QString, QString> pictures = {
      {QStringLiteral("修改"), QStringLiteral("edit")},
      {QStringLiteral("删除"), QStringLiteral("delete")},
      {QStringLiteral("打印"), QStringLiteral("print")},
      {QStringLiteral("导出"), QStringLiteral("export")},
      {QStringLiteral("退出"), QStringLiteral("exit")},
  };
  const auto it = pictures.constFind(caption);
  if (it != pictures.constEnd()) return toolButtonPicture(*it);
  // An empty caption gives a tile without a symbol.
  return tileIcon(caption.left(1), QColor(120, 144, 156));
}
