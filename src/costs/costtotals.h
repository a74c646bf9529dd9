#pragma once

#include <QDate>
#include <QString>
#include <array>
#include <vector>

#include "kit/money.h"

namespace engine {
class Connection;
}

namespace costs {

// One vehicle's figures over a period: the ten cost kinds in code order,
// in whole cents; the fuel quantity in millionths of a litre; the
// registered distance.
struct VehicleTotals {
  QString plate;
  std::array<money::Cents, 10> costs{};
  qint64 fuelMicrolitres = 0;
  qint64 mileage = 0;

  // The ten costs added; throws engine::EngineError naming the vehicle
  // when they cannot be added.
  money::Cents total() const;
  // Adds another's figures (a month, a vehicle) to these, each checked:
  // throws engine::EngineError naming the table, plate and column of a
  // figure that leaves the range.
  void add(const VehicleTotals& other);
  // Litres per 100 km with two decimals, rounded half away from zero on the
  // exact quotient; "0.00" without a distance.
  QString consumption() const;
};

// The figures of every vehicle of the archive over from..to, both days
// counted whole whatever the stored form of a date; listed by plate. Plates
// compare as the registers compare them (Latin letters without case): a
// plate held twice that way is one vehicle, and a cost row counts for the
// vehicle whose plate it names that way. Rows of plates outside the
// archive count nowhere.
std::vector<VehicleTotals> costTotals(engine::Connection& c, const QDate& from, const QDate& to);
// The figures of one vehicle (zeros when it is not in the archive).
VehicleTotals vehicleTotals(engine::Connection& c, const QString& plate, const QDate& from,
                            const QDate& to);

// One month of a period: its days within the period and every archive
// vehicle's figures over them, as costTotals gives them.
struct MonthTotals {
  QDate first, last;
  std::vector<VehicleTotals> vehicles;
};
// costTotals for each month from..to touches, the first and the last month
// cut to the period, from one grouped read per table; a month without
// costs lists every vehicle with zeros.
std::vector<MonthTotals> costTotalsByMonth(engine::Connection& c, const QDate& from,
                                           const QDate& to);

// Replaces the rows of 费用合计 by the figures of every vehicle, in one
// transaction: on a failure the previous rows stay.
void rebuildCostTotals(engine::Connection& c, const QDate& from, const QDate& to);

}  // namespace costs
