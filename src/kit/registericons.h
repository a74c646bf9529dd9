#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

// A small picture drawn in code for a tool button without a picture of its
// own: a rounded tile in a colour with one symbol on it.
QIcon tileIcon(const QString& symbol, const QColor& colour, int size = 40);

// A register tool button's picture, a rounded tile in a colour with one
// symbol on it: the SVG file icons/register/<name>.svg in the resources.
QIcon toolButtonPicture(const QString& name);

// The pictures of the six register tool buttons, by caption; another
// caption gets a grey tile with its first character.
QIcon registerButtonIcon(const QString& caption);
