#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

// Small pictures drawn in code for tool buttons: a rounded tile in a colour
// with one symbol on it.
QIcon tileIcon(const QString& symbol, const QColor& colour, int size = 40);

// The pictures of the six register tool buttons, by caption.
QIcon registerButtonIcon(const QString& caption);
