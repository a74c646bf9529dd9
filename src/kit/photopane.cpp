/*
 * Keeps the path of a photo and shows a preview decoded for the size of the picture area. Choosing
 * a file, setting a path and enlarging the area all read through readPhoto() and end in
 * showImage(), which notes the size in readAt_ and updates the zoom button. The path and the
 * picture are separate state: a path can be set while no picture is shown. Zooming only emits a
 * signal, and the receiver decides how to show the file.
 */
#include "kit/photopane.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "kit/entryform.h"
#include "platform/services.h"

QImage readPhoto(const QString& path, const QSize& atMost) {
  if (path.isEmpty() || !QFileInfo(path).isFile()) return {};
  QImageReader reader(path);
  reader.setAutoTransform(true);
  const QSize natural = reader.size();
  // A 4000 × 3000 picture limited to 320 × 200 is decoded at 266 × 200. A strip of 10000 × 10
  // would come out 0 high, so each side is kept at 1 or more.
  if (natural.isValid() && atMost.isValid() &&
      (natural.width() > atMost.width() || natural.height() > atMost.height()))
    reader.setScaledSize(natural.scaled(atMost, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
  return reader.read();
}

PhotoPane::PhotoPane(QWidget* parent) : PhotoPane(PhotoButtons(), parent) {}

PhotoPane::PhotoPane(const PhotoButtons& captions, QWidget* parent)
    : QWidget(parent),
      picture_(new QLabel(this)),
      noPhoto_(captions.noPhoto),
      unreadable_(captions.unreadable) {
  picture_->setObjectName(QStringLiteral("picture"));
  picture_->setScaledContents(true);
  picture_->setMinimumSize(320, 200);
  picture_->setFrameShape(QFrame::StyledPanel);
  picture_->setStyleSheet(QStringLiteral("background:white;"));
  picture_->installEventFilter(this);
  // The order here fixes the indexes below: 0 chooses, 1 clears, and 2 exists only with a zoom
  // caption.
  QStringList names{captions.choose, captions.clear};
  if (!captions.zoom.isEmpty()) names << captions.zoom;
  QList<QPushButton*> buttons;
  auto* l = new QVBoxLayout(this);
  l->addWidget(picture_, 1);
  l->addLayout(buttonRow(this, names, &buttons));
  choose_ = buttons[0];
  clear_ = buttons[1];
  connect(choose_, &QPushButton::clicked, this, &PhotoPane::choose);
  connect(clear_, &QPushButton::clicked, this, &PhotoPane::clear);
  if (buttons.size() > 2) {
    zoom_ = buttons[2];
    enableZoom();
    connect(zoom_, &QPushButton::clicked, this, &PhotoPane::zoom);
  }
}

void PhotoPane::zoom() {
  // Without a noPhoto text there are no warnings; the request goes out only while a picture is
  // shown.
  if (noPhoto_.isEmpty()) {
    if (hasPicture()) emit zoomRequested(path_);
    return;
  }
  if (path_.isEmpty()) {
    platform::warningBox(this, noPhoto_);
    return;
  }
  QImageReader reader(path_);
  // The file is tested again at the click, since it may have gone or changed since the preview was
  // read. canRead() does not decode the whole picture.
  if (!QFileInfo(path_).isFile() || !reader.canRead()) {
    platform::warningBox(this, unreadable_);
    return;
  }
  emit zoomRequested(path_);
}

void PhotoPane::enableZoom() {
  if (zoom_) zoom_->setEnabled(!noPhoto_.isEmpty() || hasPicture());
}

QString PhotoPane::fileFilter() {
  return QStringLiteral("图片文件 (*.bmp *.jpg *.jpeg *.png *.gif *.tif *.tiff);;所有文件 (*)");
}

QString PhotoPane::startFolder() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
  return QDir::homePath();
}

void PhotoPane::choose() {
  const QString file = platform::services().files->openFile(this, QStringLiteral("选择照片"),
                                                            startFolder(), fileFilter());
  if (file.isEmpty()) return;
  const QString path = QFileInfo(file).absoluteFilePath();
  // Decoded before path_ is touched, so a refused file leaves the old path in place as well.
  const QImage image = readPhoto(path, shownSize());
  if (image.isNull()) {
    // The previous picture stays.
    platform::warningBox(
        this, QStringLiteral("所选文件不是可以显示的照片！\n") + QDir::toNativeSeparators(path));
    return;
  }
  path_ = path;
  showImage(image);
}

void PhotoPane::setPath(const QString& path) {
  path_ = path;
  showImage(readPhoto(path_, shownSize()));
}

QSize PhotoPane::shownSize() const {
  // The label can still be smaller than its minimum before it is first laid out; the minimum then
  // stands in, so that the preview is not read at a tiny size.
  return picture_->contentsRect().size().expandedTo(picture_->minimumSize());
}

void PhotoPane::showImage(const QImage& image) {
  if (image.isNull())
    picture_->clear();
  else
    picture_->setPixmap(QPixmap::fromImage(image));
  // Noted for a null image too, so an unreadable file is tried again only when the area grows.
  readAt_ = shownSize();
  enableZoom();
}

bool PhotoPane::eventFilter(QObject* watched, QEvent* event) {
  // A larger picture area reads the picture again at its new size.
  if (watched == picture_ && event->type() == QEvent::Resize && !path_.isEmpty()) {
    const QSize now = picture_->contentsRect().size();
    // Growth in one direction is enough: read at 320 × 200, an area of 400 × 180 reads again. A
    // smaller area reads nothing, because the label scales the picture it has.
    if (now.width() > readAt_.width() || now.height() > readAt_.height())
      showImage(readPhoto(path_, shownSize()));
  }
  return QWidget::eventFilter(watched, event);
}

void PhotoPane::clear() {
  path_.clear();
  readAt_ = QSize();
  picture_->clear();
  enableZoom();
}

bool PhotoPane::hasPicture() const {
  return picture_->pixmap().isNull() == false;
}
