// The photo pane and the photo viewer: which files they take, the size they
// read a picture at, the pane's buttons, the folder the dialogs start in.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <QScrollArea>
#include "kit/photo.h"
#include "kit/photopane.h"
#include "support/fixture.h"

namespace {

QString writePng(const QString& path, const QSize& size, Qt::GlobalColor colour) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(colour);
  EXPECT_TRUE(image.save(path, "PNG"));
  return path;
}

QString writeBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
  return path;
}

QByteArray digest(const QString& path) {
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

class PhotoTest : public testsupport::AppTest {
 protected:
  platform::testing::Doubles& doubles = app.doubles;
  QTemporaryDir dir;
  QString file(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
  // Chooses a file through the pane's own button.
  void choose(PhotoPane& pane, const QString& path) {
    doubles.files.next.push_back(path);
    QTest::mouseClick(pane.chooseButton(), Qt::LeftButton);
  }
};

// A file the toolkit cannot decode is refused and the previous picture
// stays; so does the stored path.
TEST_F(PhotoTest, PaneRefusesFilesThatAreNoPicture) {
  const QString good = writePng(file("good.png"), {40, 30}, Qt::red);
  QFile in(good);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  const QByteArray png = in.readAll();
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {{"text.jpg", "not a picture\n"},
               {"truncated.png", png.left(png.size() / 2)},
               {"header-only.png", png.left(8)},
               {"empty.png", QByteArray()}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    PhotoPane pane;
    choose(pane, good);
    ASSERT_TRUE(pane.hasPicture());
    doubles.messages.clear();
    const QString bad = writeBytes(file(k.name), k.bytes);
    choose(pane, bad);
    ASSERT_EQ(doubles.messages.shown.size(), 1);
    EXPECT_EQ(doubles.messages.shown[0].icon, platform::Icon::Warning);
    EXPECT_EQ(doubles.messages.shown[0].caption, QStringLiteral("提示信息"));
    EXPECT_EQ(doubles.messages.shown[0].text,
              QStringLiteral("所选文件不是可以显示的照片！\n") + QDir::toNativeSeparators(bad));
    EXPECT_EQ(pane.path(), good);
    EXPECT_TRUE(pane.hasPicture());
  }
}

// A 50-megapixel camera picture is over the toolkit's limit when decoded
// whole: the pane reads it at the size it shows, the viewer at the screen's
// size; the file is never written.
TEST_F(PhotoTest, LargePictureIsReadAtTheSizeShown) {
  const QString big = file("camera.jpg");
  {
    QImage image(8160, 6120, QImage::Format_RGB888);
    image.fill(Qt::darkGreen);
    ASSERT_TRUE(image.save(big, "JPG", 10));
  }
  const QByteArray before = digest(big);
  PhotoPane pane;
  choose(pane, big);
  EXPECT_TRUE(doubles.messages.shown.isEmpty()) << doubles.messages.lastText().toStdString();
  ASSERT_TRUE(pane.hasPicture());
  const QSize read = pane.picture()->pixmap().size();
  EXPECT_LE(read.width(), pane.picture()->width());
  EXPECT_LE(read.height(), pane.picture()->height());

  // The viewer: too large to decode whole, so scaled to the screen.
  const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
  TphotoForm viewer(app.ctx);
  QSize shown;
  doubles.modal.then([&](QDialog*) { shown = viewer.picture()->pixmap().size(); });
  EXPECT_TRUE(viewer.showPicture(big, nullptr));
  EXPECT_FALSE(shown.isEmpty());
  EXPECT_LE(shown.width(), screen.width());
  EXPECT_LE(shown.height(), screen.height());
  EXPECT_TRUE(shown.width() == screen.width() || shown.height() == screen.height());
  EXPECT_NEAR(double(shown.width()) / shown.height(), 8160.0 / 6120.0, 0.01);
  EXPECT_EQ(digest(big), before);
}

// A picture larger than the screen but not too large to decode: shown at
// its natural size in a window that fits the screen's free area, scrolled.
TEST_F(PhotoTest, PictureLargerThanTheScreenScrollsInAWindowThatFits) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  const QSize natural = area.size() * 2;
  writePng(file("wide.png"), natural, Qt::darkBlue);
  TphotoForm viewer(app.ctx);
  QSize shown, window;
  QRect frame;
  doubles.modal.then([&](QDialog*) {
    shown = viewer.picture()->pixmap().size();
    window = viewer.size();
    viewer.show();
    frame = viewer.frameGeometry();
    viewer.hide();
  });
  EXPECT_TRUE(viewer.showPicture(file("wide.png"), nullptr));
  EXPECT_EQ(shown, natural);
  EXPECT_LE(window.width(), area.width() - kFrame.width());
  EXPECT_LE(window.height(), area.height() - kFrame.height());
  EXPECT_TRUE(area.contains(frame.topLeft()));
  EXPECT_EQ(viewer.scrollArea()->widget(), viewer.picture());

  // A small one keeps a window of its own size.
  writePng(file("small.png"), QSize(200, 100), Qt::red);
  doubles.modal.then([&](QDialog*) { window = viewer.size(); });
  EXPECT_TRUE(viewer.showPicture(file("small.png"), nullptr));
  EXPECT_EQ(window, QSize(200, 100));

  const struct {
    QSize picture, available, frame, shown;
  } cases[] = {{{6000, 4000}, {1920, 1050}, {8, 36}, {1912, 1014}},
               {{640, 480}, {1920, 1050}, {8, 36}, {640, 480}},
               {{3000, 500}, {1920, 1050}, {8, 36}, {1912, 500}},
               {{640, 480}, {}, {8, 36}, {640, 480}}};
  for (const auto& k : cases)
    EXPECT_EQ(photoWindowSize(k.picture, k.available, k.frame), k.shown) << k.picture.width();
}

// A picture the viewer can decode whole keeps its natural size; one over
// the limit is scaled to fit the screen, never enlarged.
TEST(PhotoViewer, NaturalSizeUnlessTooLargeToDecodeWhole) {
  const qint64 limit = 128LL * 1024 * 1024;
  const struct {
    QSize natural, screen, shown;
  } cases[] = {{{800, 600}, {1280, 800}, {800, 600}},
               {{3000, 2000}, {1280, 800}, {3000, 2000}},
               {{8160, 6120}, {1280, 800}, {1066, 800}},
               {{6120, 16000}, {1920, 1080}, {413, 1080}}};
  for (const auto& k : cases)
    EXPECT_EQ(photoViewerSize(k.natural, k.screen, limit), k.shown)
        << k.natural.width() << "x" << k.natural.height();
}

// The pane's captions and its optional zoom button, which asks for the
// shown picture and is enabled only while there is one.
TEST_F(PhotoTest, PaneButtonsTakeTheirCaptionsAndZoomAsksForThePicture) {
  PhotoPane plain;
  EXPECT_EQ(plain.chooseButton()->text(), QStringLiteral("选择照片"));
  EXPECT_EQ(plain.clearButton()->text(), QStringLiteral("清除照片"));
  EXPECT_EQ(plain.zoomButton(), nullptr);
  EXPECT_EQ(plain.findChildren<QPushButton*>().size(), 2);

  PhotoPane pane({QStringLiteral("选择"), QStringLiteral("清除"), QStringLiteral("放大")});
  EXPECT_EQ(pane.chooseButton()->text(), QStringLiteral("选择"));
  EXPECT_EQ(pane.clearButton()->text(), QStringLiteral("清除"));
  ASSERT_NE(pane.zoomButton(), nullptr);
  EXPECT_EQ(pane.zoomButton()->text(), QStringLiteral("放大"));
  QSignalSpy zoom(&pane, &PhotoPane::zoomRequested);
  EXPECT_FALSE(pane.zoomButton()->isEnabled());
  const QString good = writePng(file("good.png"), {40, 30}, Qt::blue);
  choose(pane, good);
  ASSERT_TRUE(pane.zoomButton()->isEnabled());
  QTest::mouseClick(pane.zoomButton(), Qt::LeftButton);
  ASSERT_EQ(zoom.size(), 1);
  EXPECT_EQ(zoom.at(0).at(0).toString(), good);
  QTest::mouseClick(pane.clearButton(), Qt::LeftButton);
  EXPECT_FALSE(pane.zoomButton()->isEnabled());
  pane.setPath(file("missing.png"));  // kept, but nothing to show
  EXPECT_FALSE(pane.zoomButton()->isEnabled());
}

// With its warnings the zoom button stays enabled: it warns without a path
// and for a file that has gone, and asks only for a readable file.
TEST_F(PhotoTest, ZoomWithWarningsNamesWhatIsMissing) {
  PhotoButtons captions{QStringLiteral("选择"), QStringLiteral("清理"), QStringLiteral("放大")};
  captions.noPhoto = QStringLiteral("没有照片");
  captions.unreadable = QStringLiteral("打不开");
  PhotoPane pane(captions);
  QSignalSpy zoom(&pane, &PhotoPane::zoomRequested);
  ASSERT_TRUE(pane.zoomButton()->isEnabled());
  QTest::mouseClick(pane.zoomButton(), Qt::LeftButton);
  EXPECT_EQ(doubles.messages.lastText(), QStringLiteral("没有照片"));
  EXPECT_EQ(doubles.messages.shown.last().icon, platform::Icon::Warning);

  const QString good = writePng(file("good.png"), {40, 30}, Qt::blue);
  choose(pane, good);
  QTest::mouseClick(pane.zoomButton(), Qt::LeftButton);
  ASSERT_EQ(zoom.size(), 1);
  EXPECT_EQ(zoom.at(0).at(0).toString(), good);

  ASSERT_TRUE(QFile::remove(good));  // the picture is still shown
  doubles.messages.clear();
  QTest::mouseClick(pane.zoomButton(), Qt::LeftButton);
  EXPECT_EQ(doubles.messages.lastText(), QStringLiteral("打不开"));
  EXPECT_EQ(zoom.size(), 1);
  EXPECT_EQ(pane.path(), good);
  QTest::mouseClick(pane.clearButton(), Qt::LeftButton);
  EXPECT_TRUE(pane.zoomButton()->isEnabled());
}

// The photo dialogs start in the documents folder, or in the home folder
// when the user has none (never in a folder that does not exist).
TEST_F(PhotoTest, DialogsStartInAnExistingFolder) {
  const QByteArray home = qgetenv("HOME"), config = qgetenv("XDG_CONFIG_HOME");
  qputenv("HOME", dir.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
  const QString withoutDocuments = PhotoPane::startFolder();
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Documents")));
  const QString withDocuments = PhotoPane::startFolder();
  qputenv("HOME", home);
  if (config.isNull())
    qunsetenv("XDG_CONFIG_HOME");
  else
    qputenv("XDG_CONFIG_HOME", config);
  EXPECT_EQ(withoutDocuments, dir.path());
  EXPECT_EQ(withDocuments, dir.filePath(QStringLiteral("Documents")));

  PhotoPane pane;
  choose(pane, QString());
  EXPECT_TRUE(QFileInfo(doubles.files.lastFolder).isDir());
}

}  // namespace
