#include "logic/reminders.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

#include "engine/connection.h"
#include "engine/statement.h"

namespace logic {

namespace {

QDate calendarDay(const engine::Value& v) {
  switch (v.typeId()) {
    case QMetaType::QDate:
      return v.toDate();
    case QMetaType::QDateTime:
      return v.toDateTime().date();
    case QMetaType::QString: {
      QDate d;
      QTime t;
      return engine::parseStoredDate(v.toString(), &d, &t) ? d : QDate();
    }
    default:
      return QDate();
  }
}

const QString kCopied = QStringLiteral("[车牌号码],[驾驶员],[联系电话],[提醒时间],[预警类型]");

// A due warning stored in an odd form, to be listed: its key, which gives
// the table's order, and the five values copied.
struct Listed {
  qint64 key;
  std::array<engine::Value, 5> values;
};

// Replaces the rows of list with the due warnings, of plate alone when it
// is given. Only the warnings that can be due are read: the stored form of
// a date ("yyyy-MM-dd", or with " hh:mm:ss") orders as the dates do, so
// every due one stored so lies from today up to the day after today + N,
// which the date index (the plate-and-date index for one plate) serves. A
// value stored as bytes, which the rule reads as its text, sorts after
// every text: those few are read apart. Every other stored value is never
// due. The rule has the last word on every row read (a text in the window
// that is not a date, a stored time of day). The due rows are written in
// the order a walk of the warnings finds them: the table's order for all
// of them, the plate-and-date index's order for one plate.
int replaceList(engine::Connection& c, const QString& list, const QString* plate,
                const QDate& today, qint64 advanceDays) {
  const QString insertSql = QStringLiteral("insert into [") + list + QStringLiteral("] (") +
                            kCopied + QStringLiteral(") values(:cphm,:jsy,:lxdh,:txsj,:yjlx)");
  const QString select = QStringLiteral("select [编号],") + kCopied +
                         QStringLiteral(" from [车辆预警] where ") +
                         (plate ? QStringLiteral("[车牌号码]=:cphm and ") : QString());
  const QString order =
      plate ? QStringLiteral(" order by [提醒时间],[编号]") : QStringLiteral(" order by [编号]");
  engine::Params window;
  if (plate) window.append({QStringLiteral("cphm"), *plate});
  const QDate first(1, 1, 1), last(9999, 12, 31);
  int listed = 0;
  c.transaction([&] {
    c.execute(QStringLiteral("delete from [") + list + QStringLiteral("]"));
    if (!today.isValid() || advanceDays < 0 || today > last) return;
    engine::Statement insert(c, insertSql);
    std::vector<Listed> odd;
    QString range = QStringLiteral("[提醒时间]>=:from");
    window.append({QStringLiteral("from"), std::max(today, first)});
    // Julian days: no date is built beyond the last one a stored form
    // holds. Without an end, the texts from today on and the bytes after
    // them are read in one.
    if (today.daysTo(last) > advanceDays) {
      range += QStringLiteral(" and [提醒时间]<:to");
      window.append({QStringLiteral("to"), today.addDays(advanceDays + 1)});
      engine::Params bytes = window.mid(0, plate ? 1 : 0);
      bytes.append({QStringLiteral("bytes"), QByteArray("")});
      // Sorted here: ordered by the key, the statement would walk the table.
      engine::Statement st(
          c, select + QStringLiteral("[提醒时间]>=:bytes") + (plate ? order : QString()));
      st.bind(bytes);
      while (st.next())
        if (isDue(st.value(4), today, advanceDays))
          odd.push_back({st.value(0).toLongLong(),
                         {st.value(1), st.value(2), st.value(3), st.value(4), st.value(5)}});
      if (!plate)
        std::sort(odd.begin(), odd.end(),
                  [](const Listed& a, const Listed& b) { return a.key < b.key; });
    }
    // The rows stored as bytes go in at their place: by key among all,
    // after every text for one plate.
    size_t next = 0;
    auto writeOdd = [&](qint64 before) {
      for (; next < odd.size() && odd[next].key < before; ++next, ++listed) {
        for (int i = 0; i < 5; ++i) insert.bind(i, odd[next].values[size_t(i)]);
        insert.run();
      }
    };
    engine::Statement st(c, select + range + order);
    st.bind(window);
    while (st.next()) {
      if (!isDue(st.value(4), today, advanceDays)) continue;
      if (!plate) writeOdd(st.value(0).toLongLong());
      for (int i = 0; i < 5; ++i) insert.bindCopy(i, st, i + 1);
      insert.run();
      ++listed;
    }
    writeOdd(std::numeric_limits<qint64>::max());
  });
  return listed;
}

}  // namespace

bool isDue(const engine::Value& reminderDate, const QDate& today, qint64 advanceDays) {
  const QDate day = calendarDay(reminderDate);
  if (!day.isValid() || !today.isValid()) return false;
  // Julian days: no date is built from today + advanceDays, so a large
  // advance cannot overflow into a date that does not exist.
  const qint64 ahead = today.daysTo(day);
  return ahead >= 0 && ahead <= advanceDays;
}

ReminderSettings readReminderSettings(engine::Connection& c) {
  const engine::ResultSet rs =
      c.select(QStringLiteral("select [提前提醒],[每日提醒] from [预警提醒]"));
  ReminderSettings s;
  if (rs.rowCount() == 0) return s;
  s.advanceDays = rs.at(0, 0).isNull() ? 0 : rs.at(0, 0).toLongLong();
  s.dailyWindow = !rs.at(0, 1).isNull() && rs.at(0, 1).toBool();
  return s;
}

void saveReminderSettings(engine::Connection& c, qint64 advanceDays, bool dailyWindow) {
  const engine::Params p = {{QStringLiteral("tqtx"), advanceDays},
                            {QStringLiteral("mrtx"), dailyWindow}};
  c.transaction([&] {
    if (c.execute(QStringLiteral("update [预警提醒] set [提前提醒]=:tqtx,[每日提醒]=:mrtx"), p) ==
        0)
      c.execute(
          QStringLiteral("insert into [预警提醒] ([提前提醒],[每日提醒]) values(:tqtx,:mrtx)"), p);
  });
}

void saveDailyWindow(engine::Connection& c, bool dailyWindow) {
  c.transaction([&] {
    if (c.execute(QStringLiteral("update [预警提醒] set [每日提醒]=:mrtx"),
                  {{QStringLiteral("mrtx"), dailyWindow}}) == 0)
      c.execute(
          QStringLiteral("insert into [预警提醒] ([提前提醒],[每日提醒]) values(:tqtx,:mrtx)"),
          {{QStringLiteral("tqtx"), qint64(0)}, {QStringLiteral("mrtx"), dailyWindow}});
  });
}

int buildDailyList(engine::Connection& c, const QDate& today, qint64 advanceDays) {
  return replaceList(c, QStringLiteral("每日提醒"), nullptr, today, advanceDays);
}

int buildVehicleList(engine::Connection& c, const QString& plate, const QDate& today,
                     qint64 advanceDays) {
  return replaceList(c, QStringLiteral("车辆今日提醒"), &plate, today, advanceDays);
}

void emptyVehicleList(engine::Connection& c) {
  c.execute(QStringLiteral("delete from [车辆今日提醒]"));
}

}  // namespace logic
