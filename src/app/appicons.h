#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

// Pictures of the main window's commands and of the about window, drawn
// with QPainter so that the program needs no image files.
namespace icons {

// The picture of a command caption (tool bar or navigation bar), centred in
// the size. An unknown caption gets a plain document picture.
QPixmap commandPicture(const QString& caption, const QSize& size);
QIcon commandIcon(const QString& caption, const QSize& size);

// The emblem of the about window and the login window.
QPixmap emblem(const QSize& size);

}  // namespace icons
