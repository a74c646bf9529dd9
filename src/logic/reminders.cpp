#include "logic/reminders.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>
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

std::function<void()>& completionHook() {
  static std::function<void()> h;
  return h;
}

const QString kCopied = QStringLiteral("[车牌号码],[驾驶员],[联系电话],[提醒时间],[预警类型]");
// What makes a warning one with a reading or an interval, and done.
const QString kTerms = QStringLiteral(",[提醒里程],[间隔月数],[间隔里程],[完成日期]");

// A warning with a reading or an interval, or done: columns 6 to 9 of a
// read of kCopied and kTerms. Those are listed apart, or not at all.
bool notByDateOnce(const engine::Statement& st) {
  for (int i = 6; i <= 9; ++i)
    if (!st.value(i).isNull()) return true;
  return false;
}

// A due warning stored in an odd form, to be listed: its key, which gives
// the table's order, and the five values copied.
struct Listed {
  qint64 key;
  std::array<engine::Value, 5> values;
};

// A due warning with a reading or an interval, and why it is due.
struct Extended {
  qint64 key;
  std::array<engine::Value, 5> values;
  WarningTerms terms;
  DueState state;
  std::optional<double> soon;  // how soon, in days, where it can be told
};

// How soon, in days, where it can be told: the date's days, the expected
// date's, or how long ago the reading was passed at the vehicle's pace.
std::optional<double> soonness(const Extended& e, const QDate& today, const VehicleReading& r) {
  std::optional<double> best;
  auto take = [&](double d) {
    if (!best || d < *best) best = d;
  };
  if (e.state.dueByDate && e.state.days) take(double(*e.state.days));
  if (e.state.dueByDistance && e.state.left) {
    if (*e.state.left <= 0 && r.perDay && *r.perDay > 0) take(double(*e.state.left) / *r.perDay);
    if (e.state.expected) take(double(today.daysTo(*e.state.expected)));
  }
  return best;
}

// The statement of the current readings, of one plate when plate is set:
// the largest reading of each table by vehicle, and the archive's initial
// reading, in one read.
QString readingsSql(bool plate) {
  const QString only = plate ? QStringLiteral(" where [车牌号码]=:cphm") : QString();
  const QStringList parts = {
      QStringLiteral("select [车牌号码],max([月末里程数]) from [公里数登记]") + only +
          QStringLiteral(" group by [车牌号码]"),
      QStringLiteral("select [车牌号码],max([回车里程]) from [回车登记]") + only +
          QStringLiteral(" group by [车牌号码]"),
      QStringLiteral("select [车牌号码],max([出车里程]) from [出车登记]") + only +
          QStringLiteral(" group by [车牌号码]"),
      QStringLiteral("select [车牌号码],[初始里程] from [车辆档案]") + only};
  return parts.join(QStringLiteral(" union all "));
}

QHash<QString, qint64> readCurrent(engine::Connection& c, const QString* plate) {
  engine::Statement st(c, readingsSql(plate != nullptr));
  if (plate) st.bind({{QStringLiteral("cphm"), *plate}});
  QHash<QString, qint64> out;
  while (st.next()) {
    const std::optional<qint64> r = readingValue(st.value(1));
    if (!r) continue;
    const QString p = st.value(0).toString();
    auto it = out.find(p);
    if (it == out.end())
      out.insert(p, *r);
    else if (*r > it.value())
      it.value() = *r;
  }
  return out;
}

// The readings of the window by date, of one plate when plate is set.
QString windowSql(bool plate) {
  const QString only = plate ? QStringLiteral("[车牌号码]=:cphm and ") : QString();
  const struct {
    const char* table;
    const char* date;
    const char* reading;
  } sources[] = {{"公里数登记", "登记日期", "月末里程数"},
                 {"回车登记", "回车时间", "回车里程"},
                 {"出车登记", "出车时间", "出车里程"}};
  QStringList parts;
  for (const auto& s : sources) {
    const QString d = QLatin1Char('[') + QString::fromUtf8(s.date) + QLatin1Char(']');
    parts << QStringLiteral("select [车牌号码],") + d + QStringLiteral(",[") +
                 QString::fromUtf8(s.reading) + QStringLiteral("] from [") +
                 QString::fromUtf8(s.table) + QStringLiteral("] where ") + only + d +
                 QStringLiteral(">=:from and ") + d + QStringLiteral("<:to");
  }
  return parts.join(QStringLiteral(" union all "));
}

QHash<QString, double> readAverages(engine::Connection& c, const QString* plate,
                                    const QDate& today) {
  QHash<QString, double> out;
  if (!today.isValid()) return out;
  const QDate from = today.addDays(-kAverageWindowDays);
  const QDate to = today.addDays(1);
  if (!from.isValid() || !to.isValid()) return out;
  engine::Params p = {{QStringLiteral("from"), from.toString(engine::kDateFormat)},
                      {QStringLiteral("to"), to.toString(engine::kDateFormat)}};
  if (plate) p.append({QStringLiteral("cphm"), *plate});
  struct Span {
    QDate firstDay, lastDay;
    qint64 first = 0, last = 0;
  };
  QHash<QString, Span> spans;
  engine::Statement st(c, windowSql(plate != nullptr));
  st.bind(p);
  while (st.next()) {
    const QDate day = calendarDay(st.value(1));
    const std::optional<qint64> r = readingValue(st.value(2));
    if (!day.isValid() || !r) continue;
    const QString key = st.value(0).toString();
    auto it = spans.find(key);
    if (it == spans.end()) {
      spans.insert(key, {day, day, *r, *r});
      continue;
    }
    Span& s = it.value();
    // On the same day the lower reading came first.
    if (day < s.firstDay || (day == s.firstDay && *r < s.first)) {
      s.firstDay = day;
      s.first = *r;
    }
    if (day > s.lastDay || (day == s.lastDay && *r > s.last)) {
      s.lastDay = day;
      s.last = *r;
    }
  }
  for (auto it = spans.cbegin(); it != spans.cend(); ++it) {
    const qint64 days = it->firstDay.daysTo(it->lastDay);
    const qint64 gained = it->last - it->first;
    if (days > 0 && gained > 0) out.insert(it.key(), double(gained) / double(days));
  }
  return out;
}

// Replaces the rows of list with the due warnings, of plate alone when it
// is given.
//
// Warnings of a date alone: only those that can be due are read. The
// stored form of a date ("yyyy-MM-dd", or with " hh:mm:ss") orders as the
// dates do, so every due one stored so lies from today up to the day after
// today + N, which the date index (the plate-and-date index for one plate)
// serves. A value stored as bytes, which the rule reads as its text, sorts
// after every text: those few are read apart. Every other stored value is
// never due. The rule has the last word on every row read (a text in the
// window that is not a date, a stored time of day). The due rows are
// written in the order a walk of the warnings finds them: the table's
// order for all of them, the plate-and-date index's order for one plate,
// with the list's further columns at their defaults.
//
// Warnings with a reading or an interval are read through the indexes of
// those columns (for one plate, its index), judged against the vehicles'
// readings and written after them, with why each is due and its place.
int replaceList(engine::Connection& c, const QString& list, const QString* plate,
                const QDate& today, const ReminderSettings& settings) {
  const qint64 advanceDays = settings.advanceDays;
  const QString insertSql =
      QStringLiteral("insert into [") + list + QStringLiteral("] (") + kCopied +
      QStringLiteral(
          ",[状态],[排序],[预警编号]) values(:cphm,:jsy,:lxdh,:txsj,:yjlx,:zt,:px,:yjbh)");
  const QString columns = QStringLiteral("select [编号],") + kCopied + kTerms;
  const QString select = columns + QStringLiteral(" from [车辆预警] where ") +
                         (plate ? QStringLiteral("[车牌号码]=:cphm and ") : QString());
  const QString order =
      plate ? QStringLiteral(" order by [提醒时间],[编号]") : QStringLiteral(" order by [编号]");
  engine::Params window;
  if (plate) window.append({QStringLiteral("cphm"), *plate});
  const QDate first(1, 1, 1), last(9999, 12, 31);
  int listed = 0;
  c.transaction([&] {
    c.execute(QStringLiteral("delete from [") + list + QStringLiteral("]"));
    if (!today.isValid() || today > last) return;
    engine::Statement insert(c, insertSql);
    auto finishRow = [&](const engine::Value& status, qint64 place, const engine::Value& key) {
      insert.bind(5, status);
      insert.bind(6, place);
      insert.bind(7, key);
      insert.run();
      ++listed;
    };
    if (advanceDays >= 0) {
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
          if (!notByDateOnce(st) && isDue(st.value(4), today, advanceDays))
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
        for (; next < odd.size() && odd[next].key < before; ++next) {
          for (int i = 0; i < 5; ++i) insert.bind(i, odd[next].values[size_t(i)]);
          finishRow(engine::Value(), 0, engine::Value());
        }
      };
      engine::Statement st(c, select + range + order);
      st.bind(window);
      while (st.next()) {
        if (notByDateOnce(st) || !isDue(st.value(4), today, advanceDays)) continue;
        if (!plate) writeOdd(st.value(0).toLongLong());
        for (int i = 0; i < 5; ++i) insert.bindCopy(i, st, i + 1);
        finishRow(engine::Value(), 0, engine::Value());
      }
      writeOdd(std::numeric_limits<qint64>::max());
    }

    // Warnings with a reading or an interval, open ones only.
    std::vector<Extended> found;
    auto collect = [&](engine::Statement& st) {
      while (st.next()) {
        WarningTerms w;
        w.date = st.value(4);
        w.reading = readingValue(st.value(6));
        w.months = readingValue(st.value(7));
        w.distance = readingValue(st.value(8));
        found.push_back({st.value(0).toLongLong(),
                         {st.value(1), st.value(2), st.value(3), st.value(4), st.value(5)},
                         w,
                         {},
                         std::nullopt});
      }
    };
    const QString open = QStringLiteral(" and [完成日期] is null");
    if (plate) {
      engine::Statement st(c, select +
                                  QStringLiteral("([提醒里程] is not null or [间隔月数] is not "
                                                 "null or [间隔里程] is not null)") +
                                  open + QStringLiteral(" order by [编号]"));
      st.bind({{QStringLiteral("cphm"), *plate}});
      collect(st);
    } else {
      // Each through its column's index: a stored number sorts after null
      // and before every text.
      const engine::Params least = {{QStringLiteral("least"), std::numeric_limits<qint64>::min()}};
      for (const QString& where :
           {QStringLiteral("[提醒里程]>=:least"),
            QStringLiteral("[提醒里程] is null and [间隔月数]>=:least"),
            QStringLiteral("[提醒里程] is null and [间隔月数] is null and [间隔里程]>=:least")}) {
        engine::Statement st(c, select + where + open);
        st.bind(least);
        collect(st);
      }
      std::sort(found.begin(), found.end(),
                [](const Extended& a, const Extended& b) { return a.key < b.key; });
    }
    if (found.empty()) return;
    const bool anyReading =
        std::any_of(found.begin(), found.end(), [](const Extended& e) { return e.terms.reading; });
    QHash<QString, qint64> current;
    QHash<QString, double> perDay;
    if (anyReading) {
      current = readCurrent(c, plate);
      perDay = readAverages(c, plate, today);
    }
    auto readingOf = [&](const Extended& e) {
      VehicleReading r;
      const QString p = e.values[0].toString();
      if (auto it = current.constFind(p); it != current.cend()) r.current = it.value();
      if (auto it = perDay.constFind(p); it != perDay.cend()) r.perDay = it.value();
      return r;
    };
    std::vector<Extended> late, byDate, byDistance;
    for (Extended& e : found) {
      const VehicleReading r = readingOf(e);
      e.state = dueState(e.terms, today, settings, r);
      if (!e.state.due) continue;
      e.soon = soonness(e, today, r);
      (e.state.overdue ? late : e.state.dueByDate ? byDate : byDistance).push_back(e);
    }
    // Overdue first, then by how soon: what can be told in days before
    // what cannot, then the fewer kilometres left, then the table's order.
    auto bySoonness = [&](std::vector<Extended>& rows) {
      std::stable_sort(rows.begin(), rows.end(), [&](const Extended& a, const Extended& b) {
        const auto& sa = a.soon;
        const auto& sb = b.soon;
        if (sa.has_value() != sb.has_value()) return sa.has_value();
        if (sa && *sa != *sb) return *sa < *sb;
        const qint64 la = a.state.left.value_or(std::numeric_limits<qint64>::max());
        const qint64 lb = b.state.left.value_or(std::numeric_limits<qint64>::max());
        return la < lb;
      });
    };
    bySoonness(late);
    bySoonness(byDistance);
    auto write = [&](const Extended& e, qint64 place) {
      for (int i = 0; i < 5; ++i) insert.bind(i, e.values[size_t(i)]);
      finishRow(e.state.status, place, e.key);
    };
    // The list is read in the order of 排序, then 提醒时间: overdue rows
    // before 0, those due by their date at 0 among the warnings of a date
    // alone, those due by their reading alone after them.
    for (size_t i = 0; i < late.size(); ++i) write(late[i], qint64(i) - qint64(late.size()));
    for (const Extended& e : byDate) write(e, 0);
    for (size_t i = 0; i < byDistance.size(); ++i) write(byDistance[i], qint64(i) + 1);
  });
  return listed;
}

bool sameValue(const engine::Value& a, const engine::Value& b) {
  if (a.isNull() || b.isNull()) return a.isNull() == b.isNull();
  return a.typeId() == b.typeId() && a == b;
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
      c.select(QStringLiteral("select [提前提醒],[每日提醒],[提前里程] from [预警提醒]"));
  ReminderSettings s;
  if (rs.rowCount() == 0) return s;
  s.advanceDays = rs.at(0, 0).isNull() ? 0 : rs.at(0, 0).toLongLong();
  s.dailyWindow = !rs.at(0, 1).isNull() && rs.at(0, 1).toBool();
  s.advanceDistance = readingValue(rs.at(0, 2)).value_or(0);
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

void saveReminderSettings(engine::Connection& c, qint64 advanceDays, bool dailyWindow,
                          qint64 advanceDistance) {
  const engine::Params p = {{QStringLiteral("tqtx"), advanceDays},
                            {QStringLiteral("mrtx"), dailyWindow},
                            {QStringLiteral("tqlc"), advanceDistance}};
  c.transaction([&] {
    if (c.execute(QStringLiteral(
                      "update [预警提醒] set [提前提醒]=:tqtx,[每日提醒]=:mrtx,[提前里程]=:tqlc"),
                  p) == 0)
      c.execute(QStringLiteral("insert into [预警提醒] ([提前提醒],[每日提醒],[提前里程]) "
                               "values(:tqtx,:mrtx,:tqlc)"),
                p);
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

std::optional<qint64> readingValue(const engine::Value& v) {
  if (v.isNull() || !v.isValid()) return std::nullopt;
  switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
      return v.toLongLong();
    case QMetaType::Double: {
      const double d = v.toDouble();
      if (!std::isfinite(d) || std::fabs(d) > 9.0e15) return std::nullopt;
      return qint64(std::floor(d));
    }
    case QMetaType::QString: {
      const QString t = v.toString().trimmed();
      bool ok = false;
      const qint64 n = t.toLongLong(&ok);
      if (ok) return n;
      const double d = t.toDouble(&ok);
      if (ok && std::isfinite(d) && std::fabs(d) <= 9.0e15) return qint64(std::floor(d));
      return std::nullopt;
    }
    default:
      return std::nullopt;
  }
}

QHash<QString, qint64> currentReadings(engine::Connection& c) {
  return readCurrent(c, nullptr);
}

std::optional<qint64> currentReading(engine::Connection& c, const QString& plate) {
  const QHash<QString, qint64> r = readCurrent(c, &plate);
  if (auto it = r.constFind(plate); it != r.cend()) return it.value();
  return std::nullopt;
}

QHash<QString, double> dailyDistances(engine::Connection& c, const QDate& today) {
  return readAverages(c, nullptr, today);
}

std::optional<double> dailyDistance(engine::Connection& c, const QString& plate,
                                    const QDate& today) {
  const QHash<QString, double> r = readAverages(c, &plate, today);
  if (auto it = r.constFind(plate); it != r.cend()) return it.value();
  return std::nullopt;
}

QString dateStatus(const engine::Value& date, const QDate& today) {
  const QDate day = calendarDay(date);
  if (!day.isValid() || !today.isValid()) return QString();
  const qint64 ahead = today.daysTo(day);
  if (ahead < 0) return QString();
  return ahead == 0 ? QStringLiteral("今天到期") : QStringLiteral("还有%1天").arg(ahead);
}

DueState dueState(const WarningTerms& w, const QDate& today, const ReminderSettings& s,
                  const VehicleReading& r) {
  DueState st;
  if (w.done || !today.isValid()) return st;
  if (w.byDateOnce()) {
    st.due = st.dueByDate = isDue(w.date, today, s.advanceDays);
    if (st.due) {
      st.days = today.daysTo(calendarDay(w.date));
      st.status = dateStatus(w.date, today);
    }
    return st;
  }
  const QDate day = calendarDay(w.date);
  if (day.isValid()) {
    st.days = today.daysTo(day);
    st.dueByDate = *st.days <= s.advanceDays || *st.days < 0;
  }
  if (w.reading && r.current) {
    st.left = *w.reading - *r.current;
    st.dueByDistance = *st.left <= s.advanceDistance || *st.left < 0;
    // At the vehicle's pace; none beyond a hundred years.
    if (*st.left > 0 && r.perDay && *r.perDay > 0) {
      const double days = std::ceil(double(*st.left) / *r.perDay);
      if (days <= 36500) {
        const QDate when = today.addDays(qint64(days));
        if (when.isValid()) st.expected = when;
      }
    }
  }
  st.due = st.dueByDate || st.dueByDistance;
  st.overdue = (st.days && *st.days < 0) || (st.left && *st.left < 0);
  QStringList why;
  if (st.dueByDate) {
    const qint64 d = *st.days;
    why << (d < 0    ? QStringLiteral("已超期%1天").arg(-d)
            : d == 0 ? QStringLiteral("今天到期")
                     : QStringLiteral("还有%1天").arg(d));
  }
  if (st.dueByDistance) {
    const qint64 k = *st.left;
    QString text = k < 0    ? QStringLiteral("已超出%1公里").arg(-k)
                   : k == 0 ? QStringLiteral("已到提醒里程")
                            : QStringLiteral("还有%1公里").arg(k);
    if (st.expected) text += QStringLiteral("，预计") + st.expected->toString(engine::kDateFormat);
    why << text;
  }
  st.status = why.join(QStringLiteral("；"));
  return st;
}

int buildDailyList(engine::Connection& c, const QDate& today, qint64 advanceDays) {
  ReminderSettings s = readReminderSettings(c);
  s.advanceDays = advanceDays;
  return buildDailyList(c, today, s);
}

int buildDailyList(engine::Connection& c, const QDate& today, const ReminderSettings& s) {
  return replaceList(c, QStringLiteral("每日提醒"), nullptr, today, s);
}

int buildVehicleList(engine::Connection& c, const QString& plate, const QDate& today,
                     qint64 advanceDays) {
  ReminderSettings s = readReminderSettings(c);
  s.advanceDays = advanceDays;
  return buildVehicleList(c, plate, today, s);
}

int buildVehicleList(engine::Connection& c, const QString& plate, const QDate& today,
                     const ReminderSettings& s) {
  return replaceList(c, QStringLiteral("车辆今日提醒"), &plate, today, s);
}

void emptyVehicleList(engine::Connection& c) {
  c.execute(QStringLiteral("delete from [车辆今日提醒]"));
}

std::optional<qint64> listedWarning(engine::Connection& c, const ListedRow& row) {
  if (!row.warning.isNull()) {
    const engine::Value key = c.scalar(
        QStringLiteral("select [编号] from [车辆预警] where [编号]=:bh and [完成日期] is null"),
        {{QStringLiteral("bh"), row.warning}});
    if (key.isNull()) return std::nullopt;
    return key.toLongLong();
  }
  // A warning of a date alone is listed by its values: the first open one
  // that has them all.
  engine::Statement st(c, QStringLiteral("select [编号],") + kCopied + kTerms +
                              QStringLiteral(" from [车辆预警] where [车牌号码]=:cphm "
                                             "order by [编号]"));
  st.bind({{QStringLiteral("cphm"), row.plate}});
  std::optional<qint64> out;
  while (st.next()) {
    if (out || notByDateOnce(st)) continue;
    if (sameValue(st.value(2), row.driver) && sameValue(st.value(3), row.phone) &&
        sameValue(st.value(4), row.date) && sameValue(st.value(5), row.type))
      out = st.value(0).toLongLong();
  }
  return out;
}

NextTerms movedOn(const WarningTerms& w, const QDate& doneOn, std::optional<qint64> doneAt) {
  NextTerms n;
  if (w.months && doneOn.isValid()) {
    const QDate d = doneOn.addMonths(int(std::clamp<qint64>(*w.months, -120000, 120000)));
    if (d.isValid()) n.date = d;
  }
  if (w.distance && doneAt) n.reading = *doneAt + *w.distance;
  return n;
}

Completed completeWarning(engine::Connection& c, const Completion& done) {
  Completed out = Completed::Gone;
  c.transaction([&] {
    const engine::ResultSet rs = c.select(
        QStringLiteral("select [车牌号码],[预警类型],[提醒时间],[提醒里程],[间隔月数],[间隔里程],"
                       "[完成日期] from [车辆预警] where [编号]=:bh"),
        {{QStringLiteral("bh"), done.warning}});
    if (rs.rowCount() == 0 || !rs.at(0, 6).isNull()) return;
    WarningTerms w;
    w.date = rs.at(0, 2);
    w.reading = readingValue(rs.at(0, 3));
    w.months = readingValue(rs.at(0, 4));
    w.distance = readingValue(rs.at(0, 5));
    c.execute(
        QStringLiteral("insert into [保养记录] ([预警编号],[车牌号码],[预警类型],[完成日期],"
                       "[完成里程],[备注],[操作人员]) "
                       "values(:yjbh,:cphm,:yjlx,:wcrq,:wclc,:bz,:czry)"),
        {{QStringLiteral("yjbh"), done.warning},
         {QStringLiteral("cphm"), rs.at(0, 0)},
         {QStringLiteral("yjlx"), rs.at(0, 1)},
         {QStringLiteral("wcrq"), done.date},
         {QStringLiteral("wclc"), done.reading ? engine::Value(*done.reading) : engine::Value()},
         {QStringLiteral("bz"), done.remark.trimmed()},
         {QStringLiteral("czry"), done.operatorName}});
    if (completionHook()) completionHook()();
    if (w.recurs()) {
      const NextTerms n = movedOn(w, done.date, done.reading);
      c.execute(QStringLiteral("update [车辆预警] set [提醒时间]=:txsj,[提醒里程]=:txlc "
                               "where [编号]=:bh"),
                {{QStringLiteral("txsj"), n.date},
                 {QStringLiteral("txlc"), n.reading ? engine::Value(*n.reading) : engine::Value()},
                 {QStringLiteral("bh"), done.warning}});
      out = Completed::MovedOn;
    } else {
      c.execute(QStringLiteral("update [车辆预警] set [完成日期]=:wcrq where [编号]=:bh"),
                {{QStringLiteral("wcrq"), done.date}, {QStringLiteral("bh"), done.warning}});
      out = Completed::Closed;
    }
  });
  return out;
}

void setCompletionHook(std::function<void()> hook) {
  completionHook() = std::move(hook);
}

}  // namespace logic
