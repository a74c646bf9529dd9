#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

// Small pictures drawn in code for tool buttons: a rounded tile in a colour
// with one symbol on it.
QIcon tileIcon(const QString& symbol, const QColor& colour, int size = 40);

// The pictures of the six register tool buttons, by caption.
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
