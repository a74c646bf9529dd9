#pragma once

#include <QStyledItemDelegate>

// The cell drawing shared by every grid of the program: the platform's
// drawing, then orange lines along the bottom and right edges of an
// unselected cell, or a green fill with the text in red for a selected one.
// A text cut at the column's width shows whole in the cell's tool tip.
class CellDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  // A cell whose text the grid cuts shows the whole text as its tool tip.
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;
  // Whether the cell's text is wider than the cell shows.
  bool isCut(const QStyleOptionViewItem& option, const QModelIndex& index) const;

  static QColor lineColour() { return QColor(255, 150, 50); }
  static QColor selectedFill() { return QColor(50, 255, 50); }
  static QColor selectedText() { return QColor(255, 50, 50); }
};
