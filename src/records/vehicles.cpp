#include "records/vehicles.h"

#include "kit/tovikDM.h"
#include "logic/schema.h"

const QStringList& vehicleColumns() {
  static const QStringList cols = [] {
    QStringList out;
    for (const auto& c : logic::tableDef(QStringLiteral("车辆档案")).columns) out << c.name;
    return out;
  }();
  return cols;
}

namespace {

// The parameters, the pinyin initials of the columns, by position.
QString param(int i) {
  static const char* names[] = {"cphm", "clpp", "clxh", "cllx", "clys", "zz",   "zws",
                                "clyh", "cslc", "fdjh", "cjh",  "gys",  "grjg", "grrq",
                                "jsy",  "ssbm", "bz",   "zmzp", "cmzp"};
  return QString::fromLatin1(names[i]);
}
engine::Value stored(const QString& column, const engine::Value& v) {
  if (column == QStringLiteral("购入价格")) return engine::roundMoney(v.toDouble());
  if (column == QStringLiteral("购入日期")) {
    const QDate d = v.toDate();
    return d.isValid() ? engine::Value(d) : engine::Value();
  }
  return v.toString().trimmed();
}

}  // namespace

void writeVehicle(TtovikDMForm& dm, const Record& vehicle, bool adding) {
  const QStringList& cols = vehicleColumns();
  engine::Params p;
  QString sql;
  if (adding) {
    QString names, values;
    for (int i = 0; i < cols.size(); ++i) {
      names += (i ? QStringLiteral(",[") : QStringLiteral("[")) + cols[i] + QStringLiteral("]");
      values += (i ? QStringLiteral(",:") : QStringLiteral(":")) + param(i);
      p.append({param(i), stored(cols[i], vehicle.value(cols[i]))});
    }
    sql = QStringLiteral("insert into [车辆档案] (") + names + QStringLiteral(") values(") +
          values + QStringLiteral(")");
  } else {
    QString sets;
    for (int i = 1; i < cols.size(); ++i) {
      sets += (i > 1 ? QStringLiteral(",[") : QStringLiteral("[")) + cols[i] +
              QStringLiteral("]=:") + param(i);
      p.append({param(i), stored(cols[i], vehicle.value(cols[i]))});
    }
    sql =
        QStringLiteral("update [车辆档案] set ") + sets + QStringLiteral(" where [车牌号码]=:cphm");
    p.append({param(0), stored(cols[0], vehicle.value(cols[0]))});
  }
  dm.ADOQ_change.close();
  dm.ADOQ_change.setCommandText(sql);
  dm.ADOQ_change.clearParams();
  for (const auto& kv : p) dm.ADOQ_change.setParam(kv.first, kv.second);
  dm.ADOQ_change.execute();
}

bool vehicleExists(TtovikDMForm& dm, const QString& plate) {
  engine::Dataset& q = dm.ADOQ_change;
  q.close();
  q.setCommandText(QStringLiteral("select * from [车辆档案] where [车牌号码]=:cphm"));
  q.clearParams();
  q.setParam(QStringLiteral("cphm"), plate);
  q.open();
  const bool found = !q.isEmpty();
  q.close();
  return found;
}

void deleteVehicle(TtovikDMForm& dm, engine::Dataset& archive) {
  const QString plate = archive.field(QStringLiteral("车牌号码")).toString();
  dm.mainADOC.transaction([&] {
    for (const QString& table : logic::movementTables())
      dm.mainADOC.execute(
          QStringLiteral("delete from [") + table + QStringLiteral("] where [车牌号码]=:cphm"),
          {{QStringLiteral("cphm"), plate}});
    archive.deleteCurrent();
  });
}
