#pragma once

#include "kit/importrows.h"

// What "导入" of the three registers writes, with their entry forms'
// descriptions and the rules their saves add.

// Vehicles: a plate the archive holds already (or an earlier row of the
// file) is refused as "重复的车牌号码！", as the entry form refuses it.
ImportTarget vehicleImport();
// Drivers: a row with the name and identity card number of a driver in the
// archive (or of an earlier row) is the same driver again and is refused;
// two drivers of one name with other numbers are two drivers.
ImportTarget driverImport();
// Mileage: an empty start reading is derived from the vehicle's latest
// registration on or before the date (an earlier row of the file too), as
// the entry form derives it; the distance is computed, an end reading below
// the start refused.
ImportTarget mileageImport();
