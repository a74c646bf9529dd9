#include "kit/celldelegate.h"

#include <QPainter>

void CellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
  QStyledItemDelegate::paint(painter, option, index);
  const QRect r = option.rect;
  painter->save();
  if (option.state & QStyle::State_Selected) {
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
