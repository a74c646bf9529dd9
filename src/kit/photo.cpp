#include "kit/photo.h"

#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include "platform/services.h"

QPoint photoPlacement(const QSize& caller, const QSize& picture) {
  const int x = picture.width() > caller.width() ? 0 : (caller.width() - picture.width()) / 2;
  const int y = picture.height() > caller.height() ? 0 : (caller.height() - picture.height()) / 2;
  return {x, y};
}

TphotoForm::TphotoForm(AppContext&, QWidget* parent) : QDialog(parent), picture_(new QLabel(this)) {
  setWindowTitle(QStringLiteral("查看照片"));
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  l->addWidget(picture_);
}

bool TphotoForm::showPicture(const QString& file, const QWidget* caller) {
  const QPixmap pm(file);
  if (pm.isNull()) return false;
  picture_->setPixmap(pm);
  setFixedSize(pm.size());
  const QSize callerSize = caller ? caller->size() : pm.size();
  move(photoPlacement(callerSize, pm.size()));
  platform::execModal(this);
  return true;
}
