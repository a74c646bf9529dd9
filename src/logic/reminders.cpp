#include "logic/reminders.h"

#include "engine/connection.h"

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

// Replaces the rows of list with the due ones among the warnings that
// select gives.
int replaceList(engine::Connection& c, const QString& list, const QString& select,
                const engine::Params& params, const QDate& today, qint64 advanceDays) {
  const QString insert = QStringLiteral("insert into [") + list + QStringLiteral("] (") + kCopied +
                         QStringLiteral(") values(:cphm,:jsy,:lxdh,:txsj,:yjlx)");
  int listed = 0;
  c.transaction([&] {
    c.execute(QStringLiteral("delete from [") + list + QStringLiteral("]"));
    const engine::ResultSet warnings = c.select(select, params);
    const int plate = int(warnings.columns.indexOf(QStringLiteral("车牌号码")));
    const int driver = int(warnings.columns.indexOf(QStringLiteral("驾驶员")));
    const int phone = int(warnings.columns.indexOf(QStringLiteral("联系电话")));
    const int date = int(warnings.columns.indexOf(QStringLiteral("提醒时间")));
    const int type = int(warnings.columns.indexOf(QStringLiteral("预警类型")));
    for (int r = 0; r < warnings.rowCount(); ++r) {
      if (!isDue(warnings.at(r, date), today, advanceDays)) continue;
      c.execute(insert, {{QStringLiteral("cphm"), warnings.at(r, plate)},
                         {QStringLiteral("jsy"), warnings.at(r, driver)},
                         {QStringLiteral("lxdh"), warnings.at(r, phone)},
                         {QStringLiteral("txsj"), warnings.at(r, date)},
                         {QStringLiteral("yjlx"), warnings.at(r, type)}});
      ++listed;
    }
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
  return replaceList(c, QStringLiteral("每日提醒"), QStringLiteral("select * from [车辆预警]"), {},
                     today, advanceDays);
}

int buildVehicleList(engine::Connection& c, const QString& plate, const QDate& today,
                     qint64 advanceDays) {
  return replaceList(c, QStringLiteral("车辆今日提醒"),
                     QStringLiteral("select * from [车辆预警] where [车牌号码]=:cphm"),
                     {{QStringLiteral("cphm"), plate}}, today, advanceDays);
}

void emptyVehicleList(engine::Connection& c) {
  c.execute(QStringLiteral("delete from [车辆今日提醒]"));
}

}  // namespace logic
