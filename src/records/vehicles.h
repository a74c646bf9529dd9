#pragma once

#include <QString>

class TtovikDMForm;
namespace engine {
class Dataset;
}

// True when the archive holds this plate, its Latin letters compared
// without regard to case ("京a12345" is "京A12345").
bool vehicleExists(TtovikDMForm& dm, const QString& plate);

// Deletes the archive's current vehicle and every row of its plate in the
// seventeen movement and cost tables, all in one transaction: a failure
// part-way leaves every table as it was. Warnings, daily lists and totals
// keep their rows.
void deleteVehicle(TtovikDMForm& dm, engine::Dataset& archive);
