/*
 * Builds the labels and date boxes of a period as children of the given parent, which therefore
 * owns them; the struct only holds pointers, and widgets() fixes the order that addTo() follows.
 */
#include "kit/periodrow.h"

#include <QBoxLayout>
#include <QLabel>

#include "kit/entryform.h"

PeriodRow makePeriodRow(QWidget* parent, const QString& caption) {
  PeriodRow p;
  p.caption = new QLabel(caption, parent);
  p.start = new DateBox(false, parent);
  p.start->setObjectName(QStringLiteral("开始日期"));
  p.to = new QLabel(QStringLiteral("至"), parent);
  p.end = new DateBox(false, parent);
  p.end->setObjectName(QStringLiteral("结束日期"));
  p.caption->setBuddy(p.start);
  p.to->setBuddy(p.end);
  return p;
}

QList<QWidget*> PeriodRow::widgets() const {
  return {caption, start, to, end};
}

void PeriodRow::addTo(QBoxLayout* row) const {
  for (QWidget* w : widgets()) row->addWidget(w);
}
