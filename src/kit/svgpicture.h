#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

// Pictures kept as SVG files in the program's resources (src/resources,
// listed in lumora.qrc), drawn at the size they are shown.

// The file's picture in the largest square centred in the size, on a
// transparent ground; null when the file is missing or not a picture.
QPixmap svgPicture(const QString& file, const QSize& size);

// An icon of the file's picture, drawn when it is first shown, not when
// the window is built. It is shown at most at the size, and like
// svgPicture at that size (a tool bar picture of 70 × 40 keeps its blank
// sides when shown smaller); disabled, it is greyed by the style.
QIcon svgIcon(const QString& file, const QSize& size);
