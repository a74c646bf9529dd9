// The pictures kept as SVG files in the resources: every command of the
// main window has one of its own, the register buttons have theirs, and
// every file in the resources is a picture that draws something.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QSet>

#include "app/appicons.h"
#include "app/commands.h"
#include "kit/registericons.h"
#include "kit/svgpicture.h"
#include "support/fixture.h"

// Readable QString values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) {
  *os << '"' << s.toStdString() << '"';
}

namespace {

bool drawsSomething(const QPixmap& pm) {
  const QImage image = pm.toImage().convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) > 0) return true;
  return false;
}

TEST(CommandPictures, EveryCommandHasAPictureOfItsOwn) {
  testsupport::TestApp app;
  CommandTable table(app.ctx);
  QSet<QString> captions, files;
  for (const Command& c : table.commands()) {
    SCOPED_TRACE(c.caption.toStdString());
    const QString file = icons::pictureFile(c.caption);
    EXPECT_FALSE(file.isEmpty());  // not the plain document
    EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
    captions << c.caption;
    files << file;
  }
  EXPECT_EQ(files.size(), captions.size());
  EXPECT_TRUE(icons::pictureFile(QStringLiteral("没有这个命令")).isEmpty());
  // The unknown caption's document and the emblem draw too.
  EXPECT_TRUE(drawsSomething(icons::commandPicture(QStringLiteral("没有这个命令"), {32, 32})));
  EXPECT_TRUE(drawsSomething(icons::emblem({110, 110})));
}

TEST(CommandPictures, RegisterButtonsAndNamedToolPicturesDraw) {
  for (const char* caption : {"增加车辆", "修改", "删除", "打印", "导出", "退出", "另一个"}) {
    SCOPED_TRACE(caption);
    EXPECT_TRUE(drawsSomething(registerButtonIcon(QString::fromUtf8(caption)).pixmap(36, 36)));
  }
  for (const char* name : {"settings", "save-picture"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(drawsSomething(toolButtonPicture(QString::fromLatin1(name)).pixmap(36, 36)));
  }
}

// On a screen of two device pixels to the logical one the emblem keeps its
// logical size and is drawn with all the device pixels, not scaled up.
TEST(CommandPictures, EmblemIsDrawnAtTheScreensPixelDensity) {
  for (const qreal ratio : {1.0, 2.0}) {
    SCOPED_TRACE(ratio);
    const QPixmap pm = icons::emblem({110, 110}, ratio);
    EXPECT_EQ(pm.deviceIndependentSize(), QSizeF(110, 110));
    EXPECT_EQ(pm.size(), QSize(int(110 * ratio), int(110 * ratio)));
    EXPECT_EQ(pm.toImage(), svgPicture(QStringLiteral(":/icons/lumora.svg"), pm.size()).toImage());
  }
}

TEST(ResourcePictures, EverySvgFileLoadsAndDrawsSomething) {
  QStringList svgs;
  // The first picture registers the resources.
  EXPECT_TRUE(drawsSomething(icons::emblem({48, 48})));
  QDirIterator it(QStringLiteral(":/icons"), QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString file = it.next();
    if (file.endsWith(QStringLiteral(".svg"))) svgs << file;
  }
  EXPECT_TRUE(svgs.contains(QStringLiteral(":/icons/lumora.svg")));
  EXPECT_GT(svgs.size(), 40);
  for (const QString& file : svgs) {
    SCOPED_TRACE(file.toStdString());
    const QPixmap pm = svgPicture(file, {48, 48});
    EXPECT_FALSE(pm.isNull());
    EXPECT_TRUE(drawsSomething(pm));
  }
  EXPECT_TRUE(svgPicture(QStringLiteral(":/style/lumora.qss"), {48, 48}).isNull());
}

}  // namespace
