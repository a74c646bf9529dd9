#include "app/appicons.h"

#include <QApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>

namespace icons {

namespace {

enum class Kind {
  Car,
  Person,
  Gauge,
  Alert,
  Wrench,
  Fuel,
  Coin,
  Sum,
  Dispatch,
  Return,
  Violation,
  Accident,
  Key,
  Backup,
  Restore,
  Compress,
  Broom,
  Info,
  Book,
  Exit,
  Bell,
  Gear,
  Lock,
  House,
  Users,
  Keyboard,
  Document,
};

struct Picture {
  Kind kind;
  QColor colour;
  QString badge;  // a character in a small circle, bottom right
};

const QColor kBlue(0x2f, 0x6f, 0xb5);
const QColor kGreen(0x2e, 0x9d, 0x3a);
const QColor kRed(0xd0, 0x30, 0x30);
const QColor kOrange(0xe8, 0x8a, 0x1a);
const QColor kGold(0xe0, 0xb0, 0x20);
const QColor kGrey(0x60, 0x6a, 0x78);
const QColor kPurple(0x7a, 0x4f, 0xb5);

const QHash<QString, Picture>& pictures() {
  static const QHash<QString, Picture> map = [] {
    QHash<QString, Picture> m;
    const auto add = [&m](const char* caption, Kind k, QColor c, const char* badge = "") {
      m.insert(QString::fromUtf8(caption), Picture{k, c, QString::fromUtf8(badge)});
    };
    add("车辆档案", Kind::Car, kBlue);
    add("驾驶人员", Kind::Person, kBlue);
    add("公里数登记", Kind::Gauge, kGrey);
    add("车辆预警", Kind::Alert, kGold);
    add("维修费用", Kind::Coin, kGold, "修");
    add("加油费用", Kind::Coin, kGold, "油");
    add("洗车费用", Kind::Coin, kGold, "洗");
    add("养路费用", Kind::Coin, kGold, "路");
    add("轮胎费用", Kind::Coin, kGold, "胎");
    add("保险费用", Kind::Coin, kGold, "保");
    add("年审费用", Kind::Coin, kGold, "审");
    add("过路费用", Kind::Coin, kGold, "过");
    add("蓬靠费用", Kind::Coin, kGold, "停");
    add("其它费用", Kind::Coin, kGold, "其");
    add("费用合计", Kind::Sum, kPurple);
    add("费用图表", Kind::Sum, kGreen);
    add("出车登记", Kind::Dispatch, kGreen);
    add("回车登记", Kind::Return, kBlue);
    add("维修登记", Kind::Wrench, kGrey);
    add("维修取车", Kind::Car, kGreen, "取");
    add("违章登记", Kind::Violation, kRed);
    add("事故登记", Kind::Accident, kRed);
    add("操作权限", Kind::Key, kGold);
    add("数据备份", Kind::Backup, kBlue);
    add("数据恢复", Kind::Restore, kGreen);
    add("数据压缩", Kind::Compress, kPurple);
    add("数据清理", Kind::Broom, kOrange);
    add("版权信息", Kind::Info, kBlue);
    add("系统介绍", Kind::Book, kGreen);
    add("加油登记", Kind::Fuel, kRed);
    add("今日提醒", Kind::Bell, kGold);
    add("预警设置", Kind::Gear, kGrey);
    add("更改密码", Kind::Lock, kGold);
    add("用户信息", Kind::House, kBlue);
    add("重新登陆", Kind::Users, kGreen);
    add("设置输入法", Kind::Keyboard, kGrey);
    add("操作手册", Kind::Book, kBlue);
    add("退出系统", Kind::Exit, kRed);
    return m;
  }();
  return map;
}

// Every drawing works in a 100 × 100 box.
void outlined(QPainter& p, const QColor& fill) {
  p.setPen(QPen(fill.darker(160), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(fill);
}

void drawCar(QPainter& p, const QColor& c) {
  outlined(p, c);
  QPainterPath body;
  body.moveTo(8, 70);
  body.lineTo(8, 52);
  body.lineTo(24, 48);
  body.lineTo(34, 30);
  body.lineTo(68, 30);
  body.lineTo(80, 48);
  body.lineTo(92, 52);
  body.lineTo(92, 70);
  body.closeSubpath();
  p.drawPath(body);
  p.setBrush(QColor(0xcf, 0xe8, 0xff));
  p.drawPolygon(QPolygonF({{30, 48}, {38, 35}, {49, 35}, {49, 48}}));
  p.drawPolygon(QPolygonF({{54, 48}, {54, 35}, {65, 35}, {74, 48}}));
  p.setBrush(QColor(0x30, 0x30, 0x30));
  p.drawEllipse(QPointF(28, 72), 10, 10);
  p.drawEllipse(QPointF(72, 72), 10, 10);
  p.setBrush(QColor(0xd0, 0xd0, 0xd0));
  p.drawEllipse(QPointF(28, 72), 4, 4);
  p.drawEllipse(QPointF(72, 72), 4, 4);
}

void drawPerson(QPainter& p, const QColor& c, QPointF at = {50, 0}, double k = 1.0) {
  outlined(p, c);
  p.drawEllipse(QPointF(at.x(), 30 * k + at.y()), 16 * k, 16 * k);
  QPainterPath torso;
  torso.moveTo(at.x() - 34 * k, 92 * k + at.y());
  torso.cubicTo(at.x() - 34 * k, 56 * k + at.y(), at.x() + 34 * k, 56 * k + at.y(), at.x() + 34 * k,
                92 * k + at.y());
  torso.closeSubpath();
  p.drawPath(torso);
}

void drawArrow(QPainter& p, QPointF from, QPointF to, const QColor& c) {
  p.setPen(QPen(c, 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawLine(from, to);
  const QLineF l(to, from);
  QLineF a = l;
  a.setLength(16);
  a.setAngle(l.angle() + 35);
  QLineF b = l;
  b.setLength(16);
  b.setAngle(l.angle() - 35);
  p.drawLine(a);
  p.drawLine(b);
}

void drawCylinder(QPainter& p, const QColor& c) {
  outlined(p, c);
  p.drawRect(QRectF(20, 22, 60, 58));
  p.drawEllipse(QRectF(20, 70, 60, 20));
  p.setPen(Qt::NoPen);
  p.drawRect(QRectF(21.5, 30, 57, 48));
  outlined(p, c.lighter(130));
  p.drawEllipse(QRectF(20, 12, 60, 20));
}

void drawCoin(QPainter& p, const QColor& c) {
  outlined(p, c);
  for (int i = 0; i < 3; ++i) p.drawEllipse(QRectF(14, 62 - i * 14, 60, 22));
  p.setPen(QPen(c.darker(170), 3));
  p.setFont([] {
    QFont f;
    f.setPixelSize(18);
    f.setBold(true);
    return f;
  }());
  p.drawText(QRectF(14, 34, 60, 22), Qt::AlignCenter, QStringLiteral("¥"));
}

void drawBadge(QPainter& p, const QString& text) {
  p.setPen(QPen(Qt::white, 3));
  p.setBrush(kRed);
  const QRectF r(50, 50, 50, 50);
  p.drawEllipse(r);
  QFont f;
  f.setFamilies({QStringLiteral("Noto Sans CJK SC")});
  f.setPixelSize(32);
  f.setBold(true);
  p.setFont(f);
  p.drawText(r, Qt::AlignCenter, text);
}

void drawGear(QPainter& p, const QColor& c) {
  outlined(p, c);
  QPainterPath g;
  const int teeth = 8;
  for (int i = 0; i < teeth * 2; ++i) {
    const QLineF ray(QPointF(50, 50), QPointF(50 + (i % 2 ? 30 : 42), 50));
    QLineF r1 = ray;
    r1.setAngle(i * 180.0 / teeth - 8);
    QLineF r2 = ray;
    r2.setAngle(i * 180.0 / teeth + 8);
    if (i == 0)
      g.moveTo(r1.p2());
    else
      g.lineTo(r1.p2());
    g.lineTo(r2.p2());
  }
  g.closeSubpath();
  p.drawPath(g);
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(50, 50), 12, 12);
}

void draw(QPainter& p, const Picture& pic) {
  const QColor& c = pic.colour;
  switch (pic.kind) {
    case Kind::Car:
      drawCar(p, c);
      break;
    case Kind::Person:
      drawPerson(p, c);
      break;
    case Kind::Users:
      drawPerson(p, c.lighter(140), {64, 6}, 0.8);
      drawPerson(p, c, {40, 14}, 0.85);
      break;
    case Kind::Gauge: {
      outlined(p, Qt::white);
      p.drawEllipse(QPointF(50, 55), 40, 40);
      p.setPen(QPen(c, 4));
      for (int a = 0; a <= 180; a += 30) {
        QLineF t(QPointF(50, 55), QPointF(86, 55));
        t.setAngle(a);
        p.drawLine(QLineF(t.pointAt(0.8), t.p2()));
      }
      p.setPen(QPen(kRed, 6, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(50, 55), QPointF(72, 30));
      p.setBrush(c);
      p.drawEllipse(QPointF(50, 55), 6, 6);
      break;
    }
    case Kind::Alert: {
      outlined(p, c);
      p.drawPolygon(QPolygonF({{50, 8}, {94, 88}, {6, 88}}));
      p.setPen(QPen(Qt::black, 9, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(50, 36), QPointF(50, 62));
      p.drawPoint(QPointF(50, 76));
      break;
    }
    case Kind::Wrench: {
      p.setPen(QPen(c.darker(140), 16, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(22, 80), QPointF(60, 42));
      outlined(p, c);
      p.drawEllipse(QPointF(66, 34), 22, 22);
      p.setPen(Qt::NoPen);
      p.setBrush(Qt::white);
      p.drawPolygon(QPolygonF({{66, 34}, {84, 6}, {96, 22}}));
      break;
    }
    case Kind::Fuel: {
      outlined(p, c);
      p.drawRoundedRect(QRectF(16, 14, 46, 78), 6, 6);
      p.setBrush(Qt::white);
      p.drawRect(QRectF(24, 22, 30, 20));
      p.setPen(QPen(Qt::black, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      p.setBrush(Qt::NoBrush);
      QPainterPath hose;
      hose.moveTo(62, 30);
      hose.lineTo(80, 40);
      hose.lineTo(80, 74);
      hose.quadTo(80, 84, 72, 80);
      p.drawPath(hose);
      break;
    }
    case Kind::Coin:
      drawCoin(p, c);
      break;
    case Kind::Sum: {
      outlined(p, c.lighter(170));
      p.drawRoundedRect(QRectF(10, 10, 80, 80), 10, 10);
      p.setPen(QPen(c, 9, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
      p.setBrush(Qt::NoBrush);
      p.drawPolyline(QPolygonF({{70, 26}, {30, 26}, {52, 50}, {30, 74}, {70, 74}}));
      break;
    }
    case Kind::Dispatch:
      drawCar(p, kBlue);
      drawArrow(p, {46, 14}, {92, 14}, c);
      break;
    case Kind::Return:
      drawCar(p, c);
      drawArrow(p, {92, 14}, {46, 14}, kGreen);
      break;
    case Kind::Violation: {
      p.setPen(QPen(c, 12));
      p.setBrush(Qt::white);
      p.drawEllipse(QPointF(50, 50), 38, 38);
      p.drawLine(QPointF(24, 24), QPointF(76, 76));
      break;
    }
    case Kind::Accident: {
      outlined(p, kOrange);
      QPolygonF star;
      for (int i = 0; i < 16; ++i) {
        QLineF r(QPointF(50, 50), QPointF(50 + (i % 2 ? 20 : 44), 50));
        r.setAngle(i * 22.5 + 10);
        star << r.p2();
      }
      p.drawPolygon(star);
      p.setPen(QPen(c, 8, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(50, 34), QPointF(50, 54));
      p.drawPoint(QPointF(50, 66));
      break;
    }
    case Kind::Key: {
      outlined(p, c);
      p.drawEllipse(QPointF(30, 50), 22, 22);
      p.drawRect(QRectF(48, 44, 44, 12));
      p.drawRect(QRectF(74, 56, 8, 14));
      p.drawRect(QRectF(84, 56, 8, 10));
      p.setBrush(Qt::white);
      p.drawEllipse(QPointF(26, 50), 8, 8);
      break;
    }
    case Kind::Backup:
      drawCylinder(p, c);
      drawArrow(p, {50, 82}, {50, 40}, kGreen);
      break;
    case Kind::Restore:
      drawCylinder(p, c);
      drawArrow(p, {50, 40}, {50, 82}, kOrange);
      break;
    case Kind::Compress:
      drawCylinder(p, c);
      drawArrow(p, {50, 36}, {50, 50}, Qt::white);
      drawArrow(p, {50, 86}, {50, 66}, Qt::white);
      break;
    case Kind::Broom: {
      p.setPen(QPen(QColor(0x8b, 0x5a, 0x2b), 8, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(78, 8), QPointF(50, 56));
      outlined(p, c);
      p.drawPolygon(QPolygonF({{40, 50}, {62, 62}, {48, 94}, {12, 80}}));
      break;
    }
    case Kind::Info: {
      outlined(p, c);
      p.drawEllipse(QPointF(50, 50), 42, 42);
      p.setPen(QPen(Qt::white, 12, Qt::SolidLine, Qt::RoundCap));
      p.drawPoint(QPointF(50, 28));
      p.drawLine(QPointF(50, 46), QPointF(50, 74));
      break;
    }
    case Kind::Book: {
      outlined(p, c);
      p.drawRect(QRectF(14, 16, 72, 70));
      p.setBrush(Qt::white);
      p.drawRect(QRectF(24, 16, 62, 64));
      p.setPen(QPen(c, 4));
      for (int y = 30; y <= 66; y += 12) p.drawLine(QPointF(34, y), QPointF(76, y));
      break;
    }
    case Kind::Exit: {
      outlined(p, QColor(0x9a, 0x6a, 0x3a));
      p.drawRect(QRectF(14, 10, 44, 82));
      p.setBrush(Qt::yellow);
      p.drawEllipse(QPointF(48, 54), 4, 4);
      drawArrow(p, {56, 50}, {94, 50}, c);
      break;
    }
    case Kind::Bell: {
      outlined(p, c);
      QPainterPath bell;
      bell.moveTo(14, 78);
      bell.cubicTo(28, 66, 22, 16, 50, 14);
      bell.cubicTo(78, 16, 72, 66, 86, 78);
      bell.closeSubpath();
      p.drawPath(bell);
      p.drawEllipse(QPointF(50, 86), 8, 8);
      break;
    }
    case Kind::Gear:
      drawGear(p, c);
      break;
    case Kind::Lock: {
      p.setPen(QPen(kGrey, 10));
      p.setBrush(Qt::NoBrush);
      p.drawArc(QRectF(28, 8, 44, 50), 0, 180 * 16);
      p.drawLine(QPointF(28, 33), QPointF(28, 46));
      p.drawLine(QPointF(72, 33), QPointF(72, 46));
      outlined(p, c);
      p.drawRoundedRect(QRectF(16, 44, 68, 48), 6, 6);
      p.setBrush(Qt::black);
      p.drawEllipse(QPointF(50, 64), 6, 6);
      break;
    }
    case Kind::House: {
      outlined(p, c);
      p.drawPolygon(QPolygonF({{50, 8}, {94, 46}, {6, 46}}));
      p.setBrush(QColor(0xf4, 0xe4, 0xc4));
      p.drawRect(QRectF(18, 46, 64, 46));
      p.setBrush(c);
      p.drawRect(QRectF(42, 62, 16, 30));
      break;
    }
    case Kind::Keyboard: {
      outlined(p, c.lighter(160));
      p.drawRoundedRect(QRectF(6, 26, 88, 50), 6, 6);
      p.setBrush(Qt::white);
      for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 6; ++col) p.drawRect(QRectF(12 + col * 13.5, 32 + row * 13, 10, 9));
      break;
    }
    case Kind::Document: {
      outlined(p, Qt::white);
      p.drawPolygon(QPolygonF({{20, 8}, {64, 8}, {82, 26}, {82, 92}, {20, 92}}));
      p.setPen(QPen(c, 4));
      for (int y = 32; y <= 76; y += 11) p.drawLine(QPointF(30, y), QPointF(72, y));
      break;
    }
  }
  if (!pic.badge.isEmpty()) drawBadge(p, pic.badge);
}

QPixmap render(const Picture& pic, const QSize& size) {
  QPixmap pm(size);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  const double side = std::min(size.width(), size.height());
  p.translate((size.width() - side) / 2.0, (size.height() - side) / 2.0);
  p.scale(side / 100.0, side / 100.0);
  draw(p, pic);
  return pm;
}

}  // namespace

QPixmap commandPicture(const QString& caption, const QSize& size) {
  const auto it = pictures().constFind(caption);
  return render(it != pictures().constEnd() ? *it : Picture{Kind::Document, kBlue, QString()},
                size);
}

namespace {

// Draws the command's picture when the icon is first shown, not when the
// window is built: most pictures (the navigation groups not opened yet)
// are never drawn at start-up.
class CommandIconEngine final : public QIconEngine {
 public:
  CommandIconEngine(QString caption, QSize size) : caption_(std::move(caption)), size_(size) {}
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
    if (picture_.isNull()) picture_ = commandPicture(caption_, size_);
    QPixmap pm = size == picture_.size()
                     ? picture_
                     : picture_.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (mode == QIcon::Disabled) {
      QStyleOption opt;
      return QApplication::style()->generatedIconPixmap(mode, pm, &opt);
    }
    return pm;
  }
  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
    return size_.scaled(size, Qt::KeepAspectRatio).boundedTo(size_);
  }
  QIconEngine* clone() const override { return new CommandIconEngine(caption_, size_); }

 private:
  QString caption_;
  QSize size_;
  QPixmap picture_;
};

}  // namespace

QIcon commandIcon(const QString& caption, const QSize& size) {
  return QIcon(new CommandIconEngine(caption, size));
}

QPixmap emblem(const QSize& size) {
  QPixmap pm(size);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  const double side = std::min(size.width(), size.height());
  p.translate((size.width() - side) / 2.0, (size.height() - side) / 2.0);
  p.scale(side / 100.0, side / 100.0);
  QRadialGradient g(QPointF(40, 35), 70);
  g.setColorAt(0, QColor(0x7f, 0xd0, 0x8a));
  g.setColorAt(1, QColor(0x1b, 0x5e, 0x20));
  p.setPen(QPen(QColor(0xff, 0xd7, 0x40), 4));
  p.setBrush(g);
  p.drawEllipse(QPointF(50, 50), 47, 47);
  p.translate(18, 22);
  p.scale(0.64, 0.64);
  drawCar(p, QColor(0xff, 0xd7, 0x40));
  return pm;
}

}  // namespace icons
