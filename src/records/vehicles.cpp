#include "records/vehicles.h"

#include "kit/tovikDM.h"
#include "logic/schema.h"

bool vehicleExists(TtovikDMForm& dm, const QString& plate) {
  engine::Dataset& q = dm.ADOQ_change;
  q.close();
  q.setCommandText(
      QStringLiteral("select * from [车辆档案] where [车牌号码]=:cphm collate nocase"));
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
