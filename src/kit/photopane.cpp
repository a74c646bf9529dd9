#include "kit/photopane.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "kit/entryform.h"
#include "platform/services.h"

PhotoPane::PhotoPane(QWidget* parent) : QWidget(parent), picture_(new QLabel(this)) {
  picture_->setObjectName(QStringLiteral("picture"));
  picture_->setScaledContents(true);
  picture_->setMinimumSize(320, 200);
  picture_->setFrameShape(QFrame::StyledPanel);
  picture_->setStyleSheet(QStringLiteral("background:white;"));
  QList<QPushButton*> buttons;
  auto* l = new QVBoxLayout(this);
  l->addWidget(picture_, 1);
  l->addLayout(buttonRow(this, {QStringLiteral("选择照片"), QStringLiteral("清除照片")}, &buttons));
  choose_ = buttons[0];
  clear_ = buttons[1];
  connect(choose_, &QPushButton::clicked, this, &PhotoPane::choose);
  connect(clear_, &QPushButton::clicked, this, &PhotoPane::clear);
}

QString PhotoPane::fileFilter() {
  return QStringLiteral("图片文件 (*.bmp *.jpg *.jpeg *.png *.gif *.tif *.tiff);;所有文件 (*)");
}

QString PhotoPane::startFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

void PhotoPane::choose() {
  const QString file = platform::services().files->openFile(this, QStringLiteral("选择照片"),
                                                            startFolder(), fileFilter());
  if (file.isEmpty()) return;
  setPath(QFileInfo(file).absoluteFilePath());
}

void PhotoPane::setPath(const QString& path) {
  path_ = path;
  picture_->clear();
  if (!path.isEmpty() && QFileInfo(path).isFile()) {
    const QPixmap pm(path);
    if (!pm.isNull()) picture_->setPixmap(pm);
  }
}

void PhotoPane::clear() {
  path_.clear();
  picture_->clear();
}

bool PhotoPane::hasPicture() const {
  return picture_->pixmap().isNull() == false;
}
