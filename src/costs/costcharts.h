#pragma once

#include <QString>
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

}  // namespace costs
