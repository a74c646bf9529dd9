#pragma once

#include "kit/entryform.h"

class TtovikDMForm;

// The columns of the drivers' archive after 编号, in table order.
const QStringList& driverColumns();

// Writes a driver: an insert of columns 1 to 20 when adding, else an
// update of those columns of the row with the given 编号. Texts trimmed,
// empty date boxes as null.
void writeDriver(TtovikDMForm& dm, const Record& driver, bool adding, qint64 id);
