/*
 * Prepares cost totals for charts: it adds up figures per vehicle or period, derives ratios per
 * distance, and lays out value and month axes with their texts. The two value axes share one path:
 * scale() picks round bounds and a step, then label() writes a text per step. No call changes
 * anything a later call depends on.
 */
#include "costs/costcharts.h"

#include <QHash>
#include <QLocale>
#include <cmath>

#include "engine/filter.h"

namespace costs {

namespace {

void add(VehicleTotals& to, const VehicleTotals& v) {
  to.add(v);
}

}  // namespace

VehicleTotals combined(const std::vector<VehicleTotals>& vehicles, const QString& plate) {
  VehicleTotals out{plate, {}, 0, 0};
  for (const VehicleTotals& v : vehicles)
    if (plate.isEmpty() || engine::equalsText(v.plate, plate)) add(out, v);
  return out;
}

// Adds by position, not by plate, so each month must list the same vehicles in the same order. The
// first month supplies the plates and the length; vehicles beyond that length are not counted.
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
  // Tests twice the remainder against d without doubling it, which could overflow. For 1001 cents
  // over 2 km: 500 remainder 1, and 1 >= 2 - 1, so 501, shown as 5.01.
  if ((n % d) >= d - n % d) ++hundredths;
  const QString text = money::format(money::Cents(hundredths));
  return negative && hundredths ? u'-' + text : text;
}

bool plateBefore(const QString& a, const QString& b) {
  return a < b;
}

namespace {

constexpr double kTolerance = 1e-9;

// A number with thousands separators and the given decimals.
QString grouped(double value, int decimals) {
  static const QLocale english(QLocale::English, QLocale::UnitedStates);
  if (std::abs(value) < 0.5 * std::pow(10.0, -decimals)) value = 0;  // no "-0"
  return english.toString(value, 'f', decimals);
}

int decimalsOf(double step) {
  return std::max(0, int(std::ceil(-std::log10(step) - kTolerance)));
}

// The bounds rounded outwards to whole steps, the step 1, 2 or 5 times a
// power of ten, no more than six steps between them.
ValueScale scale(double low, double high, double smallest) {
  ValueScale s;
  const double lo = std::min(0.0, low), hi = std::max(0.0, high);
  if (!(hi - lo > 0) || !std::isfinite(hi - lo)) return s;
  const double raw = std::max((hi - lo) / 6, smallest);
  double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  // Tries 1, 2, 5, 10, 20 ... times the first magnitude. For 0 to 12500 raw is about 2083, so 1000
  // and 2000 are too small and 5000 gives an axis of 0 to 15000.
  for (int m = 0;; ++m) {
    const double step = magnitude * (m % 3 == 0 ? 1 : m % 3 == 1 ? 2 : 5);
    if (m % 3 == 2) magnitude *= 10;
    if (step < raw * (1 - kTolerance)) continue;
    const double first = std::floor(lo / step + kTolerance);
    const double last = std::ceil(hi / step - kTolerance);
    // Rounding both ends outwards can add a step: -0.5 to 5.5 in steps of 1 becomes -1 to 6, seven
    // steps, so step 2 is tried.
    if (last - first > 6.5) continue;
    s.step = step;
    s.min = first * step;
    s.max = last * step;
    return s;
  }
}

void label(ValueScale& s, double divisor) {
  const int decimals = decimalsOf(s.step / divisor);
  const long long first = std::llround(s.min / s.step), last = std::llround(s.max / s.step);
  for (long long k = first; k <= last; ++k)
    s.labels << grouped(double(k) * s.step / divisor, decimals);
}

}  // namespace

ValueScale amountScale(double low, double high) {
  ValueScale s = scale(low, high, 0.01);
  const bool wan = std::max(std::abs(low), std::abs(high)) > 100000;
  s.unit = wan ? QStringLiteral("万元") : QStringLiteral("元");
  if (s.max > s.min && s.step > 0 && !(low == 0 && high == 0)) label(s, wan ? 10000 : 1);
  return s;
}

ValueScale quantityScale(double low, double high, const QString& unit) {
  ValueScale s = scale(low, high, 0.01);
  s.unit = unit;
  if (!(low == 0 && high == 0)) label(s, 1);
  return s;
}

QString groupedAmount(money::Cents cents) {
  QString text = money::format(cents);
  const int point = int(text.indexOf(u'.'));
  const int start = text.startsWith(u'-') ? 1 : 0;
  // Works from the right so that the positions still to come stay valid; stopping above start
  // keeps a comma from following the minus sign.
  for (int i = point - 3; i > start; i -= 3) text.insert(i, u',');
  return text;
}

QStringList monthLabels(const std::vector<QDate>& months, int fitLong, int fitShort) {
  const qint64 n = qint64(months.size());
  fitLong = std::max(fitLong, 1);
  fitShort = std::max(fitShort, fitLong);
  QStringList out;
  // Every month, or every 2nd, 3rd, 4th, 6th month, or every year or
  // number of years, until the labels shown have room.
  static const int steps[] = {1, 2, 3, 4, 6, 12, 24, 36, 48, 60, 120, 240, 600, 1200};
  qint64 step = 1;
  for (int s : steps) {
    step = s;
    if (step * fitShort >= n) break;
  }
  while (step * fitShort < n) step *= 2;
  const bool long_ = step * fitLong >= n;
  const QString format = long_ ? QStringLiteral("yyyy-MM") : QStringLiteral("yy-MM");
  int shown = 0;
  for (const QDate& d : months) {
    // Counts from the calendar, not from the first month: step 3 marks January, April, July and
    // October, step 24 the January of even years.
    const bool on = step == 1 || (step < 12 ? (d.month() - 1) % step == 0
                                            : d.month() == 1 && d.year() % (step / 12) == 0);
    out << (on ? d.toString(format) : QString());
    shown += on;
  }
  // A short range may hold no month on the step, so the first one is labelled.
  if (shown == 0 && !out.isEmpty()) out[0] = months.front().toString(format);
  return out;
}

}  // namespace costs
