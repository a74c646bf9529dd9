/*
 * Looks vehicles up by plate and deletes one together with its movement rows.
 */
#include "records/vehicles.h"

#include "kit/choices.h"
#include "kit/tovikDM.h"
#include "logic/schema.h"

bool vehicleExists(TtovikDMForm& dm, const QString& plate) {
  const QString plates = QStringLiteral("车牌号码");
  return !lookupEqualText(dm, QStringLiteral("车辆档案"), plates, plates, plate).isNull();
}

void deleteVehicle(TtovikDMForm& dm, engine::Dataset& archive) {
  // Read before anything is deleted: the loop needs the plate for every table, and the archive row
  // goes last.
  const QString plate = archive.field(QStringLiteral("车牌号码")).toString();
  dm.mainADOC.transaction([&] {
    for (const QString& table : logic::movementTables())
      dm.mainADOC.execute(
          QStringLiteral("delete from [") + table + QStringLiteral("] where [车牌号码]=:cphm"),
          {{QStringLiteral("cphm"), plate}});
    archive.deleteCurrent();
  });
}
