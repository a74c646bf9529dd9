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

// A flat tool button of a register's tool bar, picture above caption, at
// x on the bar (73 × 60, wider for a long caption); its picture is the
// caption's unless one is given.
class QToolButton;
class QWidget;
QToolButton* registerToolButton(QWidget* bar, const QString& caption, int x,
                                const QIcon& icon = QIcon());

// A list window's frame: caption and size, maximisable, centred, and an
// empty vertical layout without margins for its bars and grid.
class QDialog;
class QVBoxLayout;
QVBoxLayout* setUpListWindow(QDialog* window, const QString& caption, const QSize& size);
// The 72-pixel tool panel with one button per caption from the left, the
// first ones' pictures as given; the buttons in order.
QWidget* registerToolBar(QWidget* parent, const QStringList& captions, QList<QToolButton*>* buttons,
                         const QList<QIcon>& icons = {});
