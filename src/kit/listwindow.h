#pragma once

#include <QIcon>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

class QDialog;
class QToolButton;
class QVBoxLayout;
class QWidget;

// The frame of a list window (a register, the cost totals, the charts):
// its set-up and its tool bar of picture buttons.

// Caption and size, maximisable, centred, and an empty vertical layout
// without margins for its bars and grid.
QVBoxLayout* setUpListWindow(QDialog* window, const QString& caption, const QSize& size);

// The 72-pixel tool panel with one button per caption from the left, the
// first ones' pictures as given; the buttons in order.
QWidget* registerToolBar(QWidget* parent, const QStringList& captions, QList<QToolButton*>* buttons,
                         const QList<QIcon>& icons = {});

// A flat tool button of a register's tool bar, picture above caption, at
// x on the bar (73 × 60, wider for a long caption); its picture is the
// caption's (registerButtonIcon) unless one is given.
QToolButton* registerToolButton(QWidget* bar, const QString& caption, int x,
                                const QIcon& icon = QIcon());
