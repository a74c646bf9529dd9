#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

// Pictures of the main window's commands and of the about window: SVG
// files in the program's resources (src/resources/icons/commands/ and
// src/resources/lumora.svg), one per command caption.
namespace icons {

// The resource of a command caption's picture; empty when the caption has
// none of its own (it is then shown as a plain document).
QString pictureFile(const QString& caption);

// The picture of a command caption (tool bar or navigation bar), centred in
// the size. An unknown caption gets a plain document picture.
QPixmap commandPicture(const QString& caption, const QSize& size);
// The same as an icon, drawn when first shown.
QIcon commandIcon(const QString& caption, const QSize& size);

// The emblem of the about window and the login window: the program's icon,
// size in logical pixels, drawn with ratio device pixels to each (0: the
// application's, that of its densest screen), so that it stays sharp on a
// high-resolution screen.
QPixmap emblem(const QSize& size, qreal ratio = 0);

}  // namespace icons
