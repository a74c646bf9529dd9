#pragma once

#include <QList>
#include <QString>

class DateBox;
class QBoxLayout;
class QLabel;
class QWidget;

// The period of a query row: the caption ("查询日期："), the start date
// box, "至" and the end date box, each label the buddy of its box, the
// boxes named "开始日期" and "结束日期". Made in reading order, which is
// also their Tab order.
struct PeriodRow {
  QLabel* caption = nullptr;
  DateBox* start = nullptr;
  QLabel* to = nullptr;
  DateBox* end = nullptr;

  // The four in reading order.
  QList<QWidget*> widgets() const;
  // Adds the four to a row, in reading order.
  void addTo(QBoxLayout* row) const;
};

PeriodRow makePeriodRow(QWidget* parent, const QString& caption = QStringLiteral("查询日期："));
