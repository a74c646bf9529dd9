#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "costs/costtotals.h"

namespace costs {

// The figures of one vehicle of a list (plates compared as costTotals
// compares them; zeros when it is not listed), or of all added up when the
// plate is empty.
VehicleTotals combined(const std::vector<VehicleTotals>& vehicles, const QString& plate);
// Each vehicle's figures over all the months, in the months' order.
std::vector<VehicleTotals> periodTotals(const std::vector<MonthTotals>& months);

// Litres per 100 km as consumption() gives them; none without a
// registered distance.
std::optional<double> litresPer100km(const VehicleTotals& v);
// Yuan per km with two decimals, rounded half away from zero on the exact
// quotient; "—" without a registered distance.
QString costPerKm(const VehicleTotals& v);

// Plates in the order the cost totals list them (their grid and report):
// by the text as stored, letter case counting, not by the language's
// collation.
bool plateBefore(const QString& a, const QString& b);

// A value axis of a chart: from min to max in steps of step, a label at
// each step (none for a chart without figures), the unit as the axis
// title.
struct ValueScale {
  double min = 0;
  double max = 1;
  double step = 1;
  QStringList labels;
  QString unit;
};
// The axis of amounts in yuan from low to high, zero always within it: 1, 2
// or 5 times a power of ten between the labels, at most six steps; the
// labels with thousands separators ("12,500"), and counted in 万元 once a
// bound passes 100,000. Both bounds 0 (no figures): no labels.
ValueScale amountScale(double low, double high);
// The same for plain quantities in the given unit (litres per 100 km).
ValueScale quantityScale(double low, double high, const QString& unit);
// An amount with thousands separators and two decimals: "12,345.60".
QString groupedAmount(money::Cents cents);

// The labels of a month axis, one text per month ("" for a month left
// unlabelled): all months when they fit side by side, else every step-th
// month with a step of 2, 3, 4, 6, 12, 24 ... months, on the calendar's
// quarters and years; "yyyy-MM" when the labels shown fit as such, else
// "yy-MM". fitLong and fitShort are how many labels of each length fit in
// the chart's width.
QStringList monthLabels(const std::vector<QDate>& months, int fitLong, int fitShort);

}  // namespace costs
