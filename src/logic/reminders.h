#pragma once

#include <QDate>
#include <QString>

#include "engine/value.h"

namespace engine {
class Connection;
}

namespace logic {

// Whether a warning dated reminderDate is due today with advanceDays days
// of advance: today <= its calendar day <= today + advanceDays, counted in
// calendar days. A time of day in the stored value plays no part; a null
// or unreadable date is never due.
bool isDue(const engine::Value& reminderDate, const QDate& today, qint64 advanceDays);

// The one row of reminder settings. A missing row or null values read as
// advance days 0 and the automatic window off.
struct ReminderSettings {
  qint64 advanceDays = 0;
  bool dailyWindow = false;
};
ReminderSettings readReminderSettings(engine::Connection& c);
// Store both settings, or only the automatic window's; a data file without
// the settings row gets it (the other value as a reader takes it).
void saveReminderSettings(engine::Connection& c, qint64 advanceDays, bool dailyWindow);
void saveDailyWindow(engine::Connection& c, bool dailyWindow);

// The daily list: every due warning of every vehicle, replacing the whole
// list in one transaction (on failure the previous list stays). Returns
// the number of rows listed.
int buildDailyList(engine::Connection& c, const QDate& today, qint64 advanceDays);
// The list of one vehicle's due warnings, replacing the whole list in one
// transaction; and the list emptied.
int buildVehicleList(engine::Connection& c, const QString& plate, const QDate& today,
                     qint64 advanceDays);
void emptyVehicleList(engine::Connection& c);

}  // namespace logic
