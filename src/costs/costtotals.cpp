#include "costs/costtotals.h"

#include <QHash>
#include <algorithm>
#include <cmath>

#include "costs/costkinds.h"
#include "engine/connection.h"

namespace costs {

namespace {

// Plates as the program compares them: Latin letters without case.
QString plateKey(const QString& plate) {
  QString k = plate;
  for (QChar& ch : k)
    if (ch >= u'a' && ch <= u'z') ch = QChar(ch.unicode() - 32);
  return k;
}

// Sums per plate of a table's column over the period, each stored amount
// taken as whole units of 10^-scale (cents for money), so that the sum is
// exact. The day after the end bounds the period, so that a stored time of
// day on the end day still counts.
QHash<QString, qint64> sumsByPlate(engine::Connection& c, const QString& table,
                                   const QString& dateColumn, const QString& column, int scale,
                                   const QDate& from, const QDate& to) {
  QString units = u'[' + column + u']';
  if (scale > 0)
    units = QStringLiteral("cast(round(") + units + QStringLiteral("*") +
            QString::number(qint64(std::pow(10.0, scale))) + QStringLiteral(") as integer)");
  const engine::ResultSet rs = c.select(
      QStringLiteral("select [车牌号码], sum(") + units + QStringLiteral(") from [") + table +
          QStringLiteral("] where [") + dateColumn + QStringLiteral("]>=:time1 and [") +
          dateColumn + QStringLiteral("]<:time2 group by [车牌号码]"),
      {{QStringLiteral("time1"), from}, {QStringLiteral("time2"), to.addDays(1)}});
  QHash<QString, qint64> out;
  for (int r = 0; r < rs.rowCount(); ++r)
    out[plateKey(rs.at(r, 0).toString())] += rs.at(r, 1).toLongLong();
  return out;
}

// The vehicles of the archive with zeros, one per plate as plates compare
// (the first of a plate held twice), in table order; byKey finds them.
std::vector<VehicleTotals> archiveVehicles(engine::Connection& c, QHash<QString, size_t>& byKey) {
  std::vector<VehicleTotals> out;
  const engine::ResultSet plates = c.select(QStringLiteral("select [车牌号码] from [车辆档案]"));
  for (int r = 0; r < plates.rowCount(); ++r) {
    const QString plate = plates.at(r, 0).toString();
    const QString key = plateKey(plate);
    if (byKey.contains(key)) continue;
    byKey.insert(key, out.size());
    out.push_back({plate, {}, 0, 0});
  }
  return out;
}

// The sums of sumsByPlate for each part of a period cut at bounds (part i
// from bounds[i] to the day before bounds[i + 1]), in one read: a row's
// part is found by the same comparisons as a part's own period.
std::vector<QHash<QString, qint64>> sumsByPlateAndPart(engine::Connection& c, const QString& table,
                                                       const QString& dateColumn,
                                                       const QString& column, int scale,
                                                       const std::vector<QDate>& bounds) {
  const QString date = u'[' + dateColumn + u']';
  QString units = u'[' + column + u']';
  if (scale > 0)
    units = QStringLiteral("cast(round(") + units + QStringLiteral("*") +
            QString::number(qint64(std::pow(10.0, scale))) + QStringLiteral(") as integer)");
  const size_t parts = bounds.size() - 1;
  engine::Params p;
  for (size_t i = 0; i < bounds.size(); ++i)
    p.append({QStringLiteral("b") + QString::number(i), bounds[i]});
  QString part = QStringLiteral("0");
  if (parts > 1) {
    part = QStringLiteral("case");
    for (size_t i = 1; i < parts; ++i)
      part += QStringLiteral(" when ") + date + QStringLiteral("<:b") + QString::number(i) +
              QStringLiteral(" then ") + QString::number(i - 1);
    part += QStringLiteral(" else ") + QString::number(parts - 1) + QStringLiteral(" end");
  }
  const engine::ResultSet rs = c.select(
      QStringLiteral("select [p], [m], sum([u]) from (select [车牌号码] as [p], ") + part +
          QStringLiteral(" as [m], ") + units + QStringLiteral(" as [u] from [") + table +
          QStringLiteral("] where ") + date + QStringLiteral(">=:b0 and ") + date +
          QStringLiteral("<:b") + QString::number(parts) + QStringLiteral(") group by [p], [m]"),
      p);
  std::vector<QHash<QString, qint64>> out(parts);
  for (int r = 0; r < rs.rowCount(); ++r)
    out[size_t(rs.at(r, 1).toLongLong())][plateKey(rs.at(r, 0).toString())] +=
        rs.at(r, 2).toLongLong();
  return out;
}

}  // namespace

money::Cents VehicleTotals::total() const {
  money::Cents t = 0;
  for (money::Cents c : costs) t += c;
  return t;
}

QString VehicleTotals::consumption() const {
  if (mileage == 0) return QStringLiteral("0.00");
  // Hundredths of a litre per 100 km = microlitres / (mileage × 100),
  // rounded half away from zero on the remainder.
  const bool negative = (fuelMicrolitres < 0) != (mileage < 0);
  const quint64 n = quint64(fuelMicrolitres < 0 ? -fuelMicrolitres : fuelMicrolitres);
  const quint64 d = quint64(mileage < 0 ? -mileage : mileage) * 100;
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
    v.fuelMicrolitres = fuel.value(plateKey(v.plate));
    v.mileage = distance.value(plateKey(v.plate));
  }
  std::sort(out.begin(), out.end(),
            [](const VehicleTotals& a, const VehicleTotals& b) { return a.plate < b.plate; });
  return out;
}

VehicleTotals vehicleTotals(engine::Connection& c, const QString& plate, const QDate& from,
                            const QDate& to) {
  for (const VehicleTotals& v : costTotals(c, from, to))
    if (plateKey(v.plate) == plateKey(plate)) return v;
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
  for (size_t i = 0; i < archive.size(); ++i) byKey.insert(plateKey(archive[i].plate), i);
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
