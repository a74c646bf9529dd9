#include "costs/costcharts.h"

#include <QHash>

namespace costs {

namespace {

QString plateKey(const QString& plate) {
  QString k = plate;
  for (QChar& ch : k)
    if (ch >= u'a' && ch <= u'z') ch = QChar(ch.unicode() - 32);
  return k;
}

void add(VehicleTotals& to, const VehicleTotals& v) {
  to.add(v);
}

}  // namespace

VehicleTotals combined(const std::vector<VehicleTotals>& vehicles, const QString& plate) {
  VehicleTotals out{plate, {}, 0, 0};
  const QString key = plateKey(plate);
  for (const VehicleTotals& v : vehicles)
    if (plate.isEmpty() || plateKey(v.plate) == key) add(out, v);
  return out;
}

std::vector<VehicleTotals> periodTotals(const std::vector<MonthTotals>& months) {
  std::vector<VehicleTotals> out;
  if (months.empty()) return out;
  out = months.front().vehicles;
  for (size_t m = 1; m < months.size(); ++m)
    for (size_t i = 0; i < out.size() && i < months[m].vehicles.size(); ++i)
      add(out[i], months[m].vehicles[i]);
  return out;
}

std::optional<double> litresPer100km(const VehicleTotals& v) {
  if (v.mileage == 0) return std::nullopt;
  return v.consumption().toDouble();
}

QString costPerKm(const VehicleTotals& v) {
  if (v.mileage == 0) return QStringLiteral("—");
  // Hundredths of a yuan per km = cents / km, rounded on the remainder.
  const money::Cents total = v.total();
  const bool negative = (total < 0) != (v.mileage < 0);
  const auto magnitude = [](qint64 x) { return x < 0 ? 0 - quint64(x) : quint64(x); };
  const quint64 n = magnitude(total);
  const quint64 d = magnitude(v.mileage);
  quint64 hundredths = n / d;
  if ((n % d) >= d - n % d) ++hundredths;
  const QString text = money::format(money::Cents(hundredths));
  return negative && hundredths ? u'-' + text : text;
}

}  // namespace costs
