#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <functional>
#include <optional>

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
// advance days 0, advance distance 0 and the automatic window off.
struct ReminderSettings {
  qint64 advanceDays = 0;
  bool dailyWindow = false;
  qint64 advanceDistance = 0;  // 提前里程, in kilometres
};
ReminderSettings readReminderSettings(engine::Connection& c);
// Store both settings, or only the automatic window's; a data file without
// the settings row gets it (the other value as a reader takes it). The
// advance distance is stored by the overload that takes it.
void saveReminderSettings(engine::Connection& c, qint64 advanceDays, bool dailyWindow);
void saveReminderSettings(engine::Connection& c, qint64 advanceDays, bool dailyWindow,
                          qint64 advanceDistance);
void saveDailyWindow(engine::Connection& c, bool dailyWindow);

// ---- Readings of the vehicles ----

// A whole number as a reading column or a text of the archive holds it;
// none for a null, an empty or an unreadable value.
std::optional<qint64> readingValue(const engine::Value& v);

// The current reading of every vehicle that has one: the largest of its
// mileage registrations' 月末里程数, its returns' 回车里程, its dispatches'
// 出车里程 and its archive's 初始里程, in one grouped read. The largest,
// not the latest: a lower reading after a replaced odometer does not take
// it back.
QHash<QString, qint64> currentReadings(engine::Connection& c);
std::optional<qint64> currentReading(engine::Connection& c, const QString& plate);

// The average daily distance of every vehicle over the readings of the
// last 90 days up to today: from the first reading in that window to the
// last one, over the days between them. A vehicle with fewer than two
// readings there, none a day apart, or no distance gained has none.
QHash<QString, double> dailyDistances(engine::Connection& c, const QDate& today);
std::optional<double> dailyDistance(engine::Connection& c, const QString& plate,
                                    const QDate& today);
constexpr int kAverageWindowDays = 90;

// ---- The due rule of warnings with a reading or an interval ----

// A warning as the rule reads it.
struct WarningTerms {
  engine::Value date;              // 提醒时间 as stored
  std::optional<qint64> reading;   // 提醒里程
  std::optional<qint64> months;    // 间隔月数
  std::optional<qint64> distance;  // 间隔里程
  bool done = false;               // 完成日期 set: a one-off warning that was done
  // A date and nothing else: the warning of the daily reminders' first
  // kind, due by isDue alone.
  bool byDateOnce() const { return !reading && !months && !distance; }
  bool recurs() const { return months || distance; }
};

// What the vehicle's readings say when the rule is applied.
struct VehicleReading {
  std::optional<qint64> current;
  std::optional<double> perDay;
};

// Why a warning is due, and how soon.
struct DueState {
  bool due = false;
  bool overdue = false;           // its date or its reading has passed
  bool dueByDate = false;         // the date condition holds
  bool dueByDistance = false;     // the reading condition holds
  std::optional<qint64> days;     // to its date; negative when past
  std::optional<qint64> left;     // kilometres to its reading; negative when past
  std::optional<QDate> expected;  // when the reading is expected
  QString status;                 // "还有3天", "已超出120公里", ...
};

// The rule. A warning of a date alone keeps isDue exactly (never due once
// its day has passed). One with a reading or an interval is due when its
// date is at most advanceDays ahead, or past, or when the current reading
// is at least its reading less the advance distance; it stays due until
// it is done. A vehicle without a reading is never due by a reading.
DueState dueState(const WarningTerms& w, const QDate& today, const ReminderSettings& s,
                  const VehicleReading& r);

// The status of a warning of a date alone, due on its date: "还有3天" or
// "今天到期"; empty when the date is unreadable or past.
QString dateStatus(const engine::Value& date, const QDate& today);

// ---- The lists ----

// The daily list: every due warning of every vehicle, replacing the whole
// list in one transaction (on failure the previous list stays). Returns
// the number of rows listed. The advance distance comes from settings; the
// overload with advance days alone reads it from the file.
int buildDailyList(engine::Connection& c, const QDate& today, qint64 advanceDays);
int buildDailyList(engine::Connection& c, const QDate& today, const ReminderSettings& s);
// The list of one vehicle's due warnings, replacing the whole list in one
// transaction; and the list emptied.
int buildVehicleList(engine::Connection& c, const QString& plate, const QDate& today,
                     qint64 advanceDays);
int buildVehicleList(engine::Connection& c, const QString& plate, const QDate& today,
                     const ReminderSettings& s);
void emptyVehicleList(engine::Connection& c);

// A row of a list as it is stored: the warning it names (预警编号, null
// for a warning of a date alone) and the five values copied.
struct ListedRow {
  engine::Value warning, plate, driver, phone, date, type;
};
// The warning a row of a list stands for: by its 预警编号, or for a
// warning of a date alone the first open one of the same five values.
std::optional<qint64> listedWarning(engine::Connection& c, const ListedRow& row);

// ---- Done ----

// Where a recurring warning goes next: from the date and the reading it
// was done at, by its intervals (never from its old targets). Without a
// month interval it has no date, without a distance interval no reading.
struct NextTerms {
  engine::Value date;
  std::optional<qint64> reading;
};
NextTerms movedOn(const WarningTerms& w, const QDate& doneOn, std::optional<qint64> doneAt);

struct Completion {
  qint64 warning = 0;
  QDate date;
  std::optional<qint64> reading;
  QString remark;
  QString operatorName;
};
enum class Completed { MovedOn, Closed, Gone };
// Marks a warning done in one transaction: a row of 保养记录 (warning,
// plate, type, date, reading, remark, operator), then a recurring warning
// moved on, a one-off warning closed (完成日期). Gone: no open warning of
// that key, nothing written.
Completed completeWarning(engine::Connection& c, const Completion& done);
// Tests end the process between the history row and the warning's change.
void setCompletionHook(std::function<void()> hook);

}  // namespace logic
