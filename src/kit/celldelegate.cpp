/*
 * Paints grid cells over the style's own drawing and shows the full text of a cell that is too
 * narrow for it. helpEvent() relies on isCut(), which measures the text with the same style and
 * font the cell is drawn with.
 */
#include "kit/celldelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

void CellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
  QStyledItemDelegate::paint(painter, option, index);
  const QRect r = option.rect;
  painter->save();
  if (option.state & QStyle::State_Selected) {
    // The fill covers everything the base class has just drawn, the text included, so the text is
    // drawn again on top.
    painter->fillRect(r, selectedFill());
    painter->setPen(selectedText());
    painter->setFont(option.font);
    const QString text = index.data(Qt::DisplayRole).toString();
    const QRect textRect = r.adjusted(2, 2, 0, 0);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
  } else {
    painter->setPen(lineColour());
    painter->drawLine(r.bottomLeft(), r.bottomRight());
    painter->drawLine(r.topRight(), r.bottomRight());
  }
  painter->restore();
}

bool CellDelegate::isCut(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem opt = option;
  // Fills the copy with the index's text and font; the option passed in need not carry them.
  initStyleOption(&opt, index);
  if (opt.text.isEmpty()) return false;
  const QWidget* widget = opt.widget;
  const QStyle* style = widget ? widget->style() : QApplication::style();
  // The room the style draws the text in: the text rectangle less its margins.
  const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
  // Taken off on both sides: with a frame margin of 2, a rectangle 60 wide leaves 60 - 2 * 3 = 54
  // for the text.
  const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
  return opt.fontMetrics.horizontalAdvance(opt.text) > textRect.width() - 2 * margin;
}

bool CellDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                             const QStyleOptionViewItem& option, const QModelIndex& index) {
  if (!event || !view || event->type() != QEvent::ToolTip || !index.isValid() ||
      index.data(Qt::ToolTipRole).isValid())
    return QStyledItemDelegate::helpEvent(event, view, option, index);
  if (isCut(option, index)) {
    QToolTip::showText(event->globalPos(), index.data(Qt::DisplayRole).toString(), view->viewport(),
                       option.rect);
  } else {
    // Removes a tip still showing from another cell.
    QToolTip::hideText();
  }
  return true;
}
