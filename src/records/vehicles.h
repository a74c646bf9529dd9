#pragma once

#include <QString>

#include "kit/entryform.h"

class TtovikDMForm;
namespace engine {
class Dataset;
}

// The columns of the vehicle archive, in table order.
const QStringList& vehicleColumns();

// Writes a vehicle: an insert of all nineteen columns when adding, else an
// update of every column but the plate of the row with that plate. Texts
// are stored trimmed; an invalid purchase date is stored as null.
void writeVehicle(TtovikDMForm& dm, const Record& vehicle, bool adding);

// True when a vehicle with this plate exists.
bool vehicleExists(TtovikDMForm& dm, const QString& plate);

// Deletes the archive's current vehicle and every row of its plate in the
// seventeen movement and cost tables, all in one transaction: a failure
// part-way leaves every table as it was. Warnings, daily lists and totals
// keep their rows.
void deleteVehicle(TtovikDMForm& dm, engine::Dataset& archive);
