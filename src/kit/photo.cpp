/*
 * Shows a picture file in a modal window. showPicture() asks the file for its size, lets
 * photoViewerSize() choose the size to decode at, has readPhoto() decode it, and then fits the
 * window with photoWindowSize(). A window that holds the whole picture is placed by
 * photoPlacement(), a reduced one at the corner of the screen's free area.
 */
#include "kit/photo.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include "kit/photopane.h"
#include "platform/services.h"

QPoint photoPlacement(const QSize& caller, const QSize& picture) {
  // A caller 800 wide and a picture 600 wide give x = 100; a picture 1000 wide gives 0.
  const int x = picture.width() > caller.width() ? 0 : (caller.width() - picture.width()) / 2;
  const int y = picture.height() > caller.height() ? 0 : (caller.height() - picture.height()) / 2;
  return {x, y};
}

QSize photoWindowSize(const QSize& picture, const QSize& available, const QSize& frame) {
  if (!available.isValid()) return picture;
  // An area of 1920 × 1040 less a frame of 8 × 36 allows at most 1912 × 1004. The floor of 1 × 1
  // keeps the size positive when the frame is larger than the area.
  return picture.boundedTo((available - frame).expandedTo(QSize(1, 1)));
}

TphotoForm::TphotoForm(AppContext&, QWidget* parent)
    : QDialog(parent), scroll_(new QScrollArea(this)), picture_(new QLabel) {
  setWindowTitle(QStringLiteral("查看照片"));
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setAlignment(Qt::AlignCenter);
  // The label was made without a parent; setWidget() hands it to the scroll area, which then owns
  // it.
  scroll_->setWidget(picture_);
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  l->addWidget(scroll_);
}

QSize photoViewerSize(const QSize& natural, const QSize& screen, qint64 limitBytes) {
  // Decoded whole a picture takes four bytes a pixel.
  const qint64 bytes = qint64(natural.width()) * natural.height() * 4;
  // An unknown size of -1 × -1 counts as 4 bytes and so comes back unchanged, still invalid.
  if (limitBytes <= 0 || bytes <= limitBytes || !screen.isValid()) return natural;
  // boundedTo() prevents enlarging: scaled() alone would also stretch a small picture up to the
  // screen.
  return natural.scaled(screen, Qt::KeepAspectRatio).boundedTo(natural);
}

bool TphotoForm::showPicture(const QString& file, const QWidget* caller) {
  QImageReader reader(file);
  reader.setAutoTransform(true);
  const QScreen* screen = caller ? caller->screen() : QGuiApplication::primaryScreen();
  const QSize natural = reader.size();
  const QSize screenSize = screen ? screen->availableGeometry().size() : QSize();
  // allocationLimit() is in megabytes, hence the two factors of 1024.
  const QSize fit =
      photoViewerSize(natural, screenSize, qint64(QImageReader::allocationLimit()) * 1024 * 1024);
  QImage image = readPhoto(file, fit == natural ? QSize() : fit);
  // A picture whose decoding needs more than its size tells is tried once
  // more at the screen's size.
  if (image.isNull() && natural.isValid() && screenSize.isValid() && fit == natural)
    image = readPhoto(file, screenSize);
  if (image.isNull()) return false;
  const QPixmap pm = QPixmap::fromImage(image);
  picture_->setPixmap(pm);
  // The scroll area does not resize its widget by itself, so the label must be given the picture's
  // size.
  picture_->resize(pm.size());
  // A picture larger than the screen: the window fills the screen's
  // free area, title bar and border included, and scrolls the picture.
  const QRect area = screen ? screen->availableGeometry() : QRect();
  // Until the window has a frame both sizes are equal and the difference is 0 × 0, so kFrame is
  // used.
  const QSize known = frameGeometry().size() - size();
  const QSize frame = known.width() > 0 || known.height() > 0 ? known : kFrame;
  const QSize client = photoWindowSize(pm.size(), area.size(), frame);
  setFixedSize(client);
  if (client != pm.size()) {
    move(area.topLeft());
  } else {
    const QSize callerSize = caller ? caller->size() : pm.size();
    move(photoPlacement(callerSize, pm.size()));
  }
  platform::execModal(this);
  return true;
}
