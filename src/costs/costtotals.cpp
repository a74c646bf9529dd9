#include "costs/costtotals.h"

#include <QHash>
#include <algorithm>
#include <cmath>

#include "costs/costkinds.h"
#include "engine/connection.h"
#include "engine/error.h"
#include "engine/filter.h"

namespace costs {

namespace {

// The vehicles of the archive with zeros, one per plate as plates compare
// (the first of a plate held twice), in table order; byKey finds them.
std::vector<VehicleTotals> archiveVehicles(engine::Connection& c, QHash<QString, size_t>& byKey) {
  std::vector<VehicleTotals> out;
  const engine::ResultSet plates = c.select(QStringLiteral("select [车牌号码] from [车辆档案]"));
  for (int r = 0; r < plates.rowCount(); ++r) {
    const QString plate = plates.at(r, 0).toString();
    const QString key = engine::textKey(plate);
    if (byKey.contains(key)) continue;
    byKey.insert(key, out.size());
    out.push_back({plate, {}, 0, 0});
  }
  return out;
}

[[noreturn]] void tooLarge(const QString& table, const QString& plate, const QString& column) {
  throw engine::EngineError(
      QStringLiteral("表“%1”中车牌号码“%2”的“%3”数额过大，无法合计。").arg(table, plate, column));
}

// into += v, or tooLarge when the sum leaves the range of whole units.
void addUnits(qint64& into, qint64 v, const QString& table, const QString& plate,
              const QString& column) {
  if (__builtin_add_overflow(into, v, &into)) tooLarge(table, plate, column);
}

// One column of a table summed per plate over parts of a period: each
// stored amount taken as whole units of 10^-scale (cents for money), so
// that the sum is exact. An amount whose units lie beyond a 64-bit count
// (1e300, an infinity stored by another program) is refused with its
// table, plate and column, as is a sum that leaves that range.
struct SummedColumn {
  QString table, dateColumn, column;
  int scale;
  // Parts of the period cut at bounds: part i from bounds[i] to the day
  // before bounds[i + 1]; the day after the end bounds the last part, so
  // that a stored time of day on the end day still counts.
  std::vector<QDate> bounds;

  QString factor() const { return QString::number(qint64(std::pow(10.0, scale))); }
  QString units() const {
    const QString c = u'[' + column + u']';
    if (scale == 0) return c;
    return QStringLiteral("cast(round(") + c + u'*' + factor() + QStringLiteral(") as integer)");
  }
  // 1 for an amount too large to count in units; a text adds nothing.
  QString outOfRange() const {
    const QString x = u'[' + column + u']' + u'*' + factor();
    return QStringLiteral("case when ") + x + QStringLiteral(">=:big or ") + x +
           QStringLiteral("<=:small then 1 else 0 end");
  }
  // The part of a row, found by the same comparisons as a part's own period.
  QString part() const {
    const QString date = u'[' + dateColumn + u']';
    const size_t parts = bounds.size() - 1;
    if (parts <= 1) return QStringLiteral("0");
    QString out = QStringLiteral("case");
    for (size_t i = 1; i < parts; ++i)
      out += QStringLiteral(" when ") + date + QStringLiteral("<:b") + QString::number(i) +
             QStringLiteral(" then ") + QString::number(i - 1);
    return out + QStringLiteral(" else ") + QString::number(parts - 1) + QStringLiteral(" end");
  }
  // The rows of the period, each with its plate, part, units and check.
  QString rows() const {
    const QString date = u'[' + dateColumn + u']';
    return QStringLiteral("select [车牌号码] as [p], ") + part() + QStringLiteral(" as [m], ") +
           units() + QStringLiteral(" as [u], ") + outOfRange() + QStringLiteral(" as [x] from [") +
           table + QStringLiteral("] where ") + date + QStringLiteral(">=:b0 and ") + date +
           QStringLiteral("<:b") + QString::number(bounds.size() - 1);
  }
  engine::Params params() const {
    engine::Params p;
    for (size_t i = 0; i < bounds.size(); ++i)
      p.append({QStringLiteral("b") + QString::number(i), bounds[i]});
    // 2^63 and its negative, the first amounts of units a count cannot hold.
    p.append({QStringLiteral("big"), 9223372036854775808.0});
    p.append({QStringLiteral("small"), -9223372036854775808.0});
    return p;
  }

  // After the grouped sum failed: the plate whose amounts cannot be added,
  // found row by row; returns when none is found (another failure).
  void findTooLarge(engine::Connection& c) const {
    const engine::ResultSet rs = c.select(rows(), params());
    QHash<QPair<QString, qint64>, qint64> sums;
    for (int r = 0; r < rs.rowCount(); ++r) {
      const QString plate = rs.at(r, 0).toString();
      if (rs.at(r, 3).toLongLong() != 0) tooLarge(table, plate, column);
      addUnits(sums[{plate, rs.at(r, 1).toLongLong()}], rs.at(r, 2).toLongLong(), table, plate,
               column);
    }
  }

  // The sums of each part by plate as the program compares plates.
  std::vector<QHash<QString, qint64>> sums(engine::Connection& c) const {
    engine::ResultSet rs;
    try {
      rs = c.select(QStringLiteral("select [p], [m], sum([u]), sum([x]) from (") + rows() +
                        QStringLiteral(") group by [p], [m]"),
                    params());
    } catch (const engine::EngineError&) {
      findTooLarge(c);
      throw;
    }
    std::vector<QHash<QString, qint64>> out(bounds.size() - 1);
    for (int r = 0; r < rs.rowCount(); ++r) {
      const QString plate = rs.at(r, 0).toString();
      // A column of whole units sums stored fractions as a real number.
      const engine::Value sum = rs.at(r, 2);
      if (rs.at(r, 3).toLongLong() != 0 ||
          (sum.typeId() == QMetaType::Double && !(std::fabs(sum.toDouble()) < 9.2e18)))
        tooLarge(table, plate, column);
      addUnits(out[size_t(rs.at(r, 1).toLongLong())][engine::textKey(plate)],
               rs.at(r, 2).toLongLong(), table, plate, column);
    }
    return out;
  }
};

// The sums per plate of a table's column over from..to.
QHash<QString, qint64> sumsByPlate(engine::Connection& c, const QString& table,
                                   const QString& dateColumn, const QString& column, int scale,
                                   const QDate& from, const QDate& to) {
  return SummedColumn{table, dateColumn, column, scale, {from, to.addDays(1)}}.sums(c).front();
}

std::vector<QHash<QString, qint64>> sumsByPlateAndPart(engine::Connection& c, const QString& table,
                                                       const QString& dateColumn,
                                                       const QString& column, int scale,
                                                       const std::vector<QDate>& bounds) {
  return SummedColumn{table, dateColumn, column, scale, bounds}.sums(c);
}

}  // namespace

money::Cents VehicleTotals::total() const {
  money::Cents t = 0;
  const QString table = QStringLiteral("费用合计");
  for (money::Cents c : costs) addUnits(t, c, table, plate, table);
  return t;
}

void VehicleTotals::add(const VehicleTotals& other) {
  const QString& named = other.plate.isEmpty() ? plate : other.plate;
  for (const CostKind& k : costKinds())
    addUnits(costs[size_t(k.code - 1)], other.costs[size_t(k.code - 1)], k.form.table, named,
             k.amountColumn);
  addUnits(fuelMicrolitres, other.fuelMicrolitres, QStringLiteral("燃料费用"), named,
           QStringLiteral("用油量"));
  addUnits(mileage, other.mileage, QStringLiteral("公里数登记"), named, QStringLiteral("本月里程"));
}

QString VehicleTotals::consumption() const {
  if (mileage == 0) return QStringLiteral("0.00");
  // Hundredths of a litre per 100 km = microlitres / (mileage × 100),
  // rounded half away from zero on the remainder.
  const bool negative = (fuelMicrolitres < 0) != (mileage < 0);
  const auto magnitude = [](qint64 v) { return v < 0 ? 0 - quint64(v) : quint64(v); };
  const quint64 n = magnitude(fuelMicrolitres);
  quint64 d = 0;
  // A distance beyond 2^64 / 100 km leaves less than a hundredth.
  if (__builtin_mul_overflow(magnitude(mileage), quint64(100), &d)) return QStringLiteral("0.00");
  quint64 hundredths = n / d;
  if ((n % d) >= d - n % d) ++hundredths;
  const QString text = money::format(money::Cents(hundredths));
  return negative && hundredths ? u'-' + text : text;
}

std::vector<VehicleTotals> costTotals(engine::Connection& c, const QDate& from, const QDate& to) {
  QHash<QString, size_t> byKey;
  std::vector<VehicleTotals> out = archiveVehicles(c, byKey);
  const QString date = QStringLiteral("日期");
  for (const CostKind& k : costKinds()) {
    const auto sums = sumsByPlate(c, k.form.table, date, k.amountColumn, 2, from, to);
    for (auto it = sums.begin(); it != sums.end(); ++it)
      if (byKey.contains(it.key()))
        out[byKey.value(it.key())].costs[size_t(k.code - 1)] = it.value();
  }
  const auto fuel =
      sumsByPlate(c, QStringLiteral("燃料费用"), date, QStringLiteral("用油量"), 6, from, to);
  const auto distance = sumsByPlate(c, QStringLiteral("公里数登记"), QStringLiteral("登记日期"),
                                    QStringLiteral("本月里程"), 0, from, to);
  for (auto& v : out) {
    v.fuelMicrolitres = fuel.value(engine::textKey(v.plate));
    v.mileage = distance.value(engine::textKey(v.plate));
  }
  std::sort(out.begin(), out.end(),
            [](const VehicleTotals& a, const VehicleTotals& b) { return a.plate < b.plate; });
  return out;
}

VehicleTotals vehicleTotals(engine::Connection& c, const QString& plate, const QDate& from,
                            const QDate& to) {
  for (const VehicleTotals& v : costTotals(c, from, to))
    if (engine::equalsText(v.plate, plate)) return v;
  return {plate, {}, 0, 0};
}

std::vector<MonthTotals> costTotalsByMonth(engine::Connection& c, const QDate& from,
                                           const QDate& to) {
  std::vector<MonthTotals> months;
  if (!from.isValid() || !to.isValid() || from > to) return months;
  std::vector<QDate> bounds{from};
  for (QDate first = from; first <= to;) {
    const QDate next = QDate(first.year(), first.month(), 1).addMonths(1);
    const QDate last = std::min(next.addDays(-1), to);
    months.push_back({first, last, {}});
    bounds.push_back(last.addDays(1));
    first = next;
  }
  // Every month lists the archive as costTotals does, by plate.
  QHash<QString, size_t> byKey;
  std::vector<VehicleTotals> archive = archiveVehicles(c, byKey);
  std::sort(archive.begin(), archive.end(),
            [](const VehicleTotals& a, const VehicleTotals& b) { return a.plate < b.plate; });
  byKey.clear();
  for (size_t i = 0; i < archive.size(); ++i) byKey.insert(engine::textKey(archive[i].plate), i);
  for (MonthTotals& m : months) m.vehicles = archive;
  auto spread = [&](const std::vector<QHash<QString, qint64>>& sums, auto field) {
    for (size_t m = 0; m < months.size(); ++m)
      for (auto it = sums[m].begin(); it != sums[m].end(); ++it)
        if (byKey.contains(it.key()))
          field(months[m].vehicles[byKey.value(it.key())]) += it.value();
  };
  const QString date = QStringLiteral("日期");
  for (const CostKind& k : costKinds())
    spread(sumsByPlateAndPart(c, k.form.table, date, k.amountColumn, 2, bounds),
           [i = size_t(k.code - 1)](VehicleTotals& v) -> qint64& { return v.costs[i]; });
  spread(
      sumsByPlateAndPart(c, QStringLiteral("燃料费用"), date, QStringLiteral("用油量"), 6, bounds),
      [](VehicleTotals& v) -> qint64& { return v.fuelMicrolitres; });
  spread(sumsByPlateAndPart(c, QStringLiteral("公里数登记"), QStringLiteral("登记日期"),
                            QStringLiteral("本月里程"), 0, bounds),
         [](VehicleTotals& v) -> qint64& { return v.mileage; });
  return months;
}

void rebuildCostTotals(engine::Connection& c, const QDate& from, const QDate& to) {
  const std::vector<VehicleTotals> rows = costTotals(c, from, to);
  static const char* const params[] = {"wxfy", "jyfy", "xcfy", "ylfy", "ltfy",
                                       "bxfy", "nsfy", "glfy", "pkfy", "qtfy"};
  c.transaction([&] {
    c.execute(QStringLiteral("delete from [费用合计]"));
    for (const VehicleTotals& v : rows) {
      engine::Params p = {{QStringLiteral("cphm"), v.plate}};
      for (size_t i = 0; i < v.costs.size(); ++i)
        p.append({QString::fromLatin1(params[i]), money::toDouble(v.costs[i])});
      p.append({QStringLiteral("fyhj"), money::toDouble(v.total())});
      p.append({QStringLiteral("yh"), v.consumption()});
      c.execute(
          QStringLiteral("insert into [费用合计] ([车牌号码],[维修费用],[加油费用],[洗车费用],"
                         "[养路费用],[轮胎费用],[保险费用],[年审费用],[过路费用],[蓬靠费用],"
                         "[其它费用],[费用合计],[百公里油耗]) values(:cphm,:wxfy,:jyfy,:xcfy,"
                         ":ylfy,:ltfy,:bxfy,:nsfy,:glfy,:pkfy,:qtfy,:fyhj,:yh)"),
          p);
    }
  });
}

}  // namespace costs
