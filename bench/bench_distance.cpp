// The daily reminder list over warnings with distance conditions, beside
// its limit through the same library on the same connection:
//   bench_distance FILE TODAY [ROUNDS]
// First every warning of FILE (a copy: it is changed) gets a reading near
// its vehicle's current reading (some passed, some within the advance,
// most ahead) and a distance interval. Then buildDailyList (advance 3 days
// and 500 km) is timed against one SQL statement that selects the same
// rows with the vehicles' current readings as a grouped read. Rounds
// alternate which of the two runs first, after one untimed round of each;
// prints the medians in ms, the rows of both and the median of the rounds'
// ratios. The key is $LUMORA_DB_KEY or the default key; it is never
// printed.
#include <sqlcipher/sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "engine/connection.h"
#include "engine/error.h"
#include "logic/reminders.h"
#include "logic/settings.h"

namespace {

constexpr qint64 kAdvanceDays = 3;
constexpr qint64 kAdvanceKm = 500;

[[noreturn]] void die(sqlite3* db, const char* what) {
  throw engine::EngineError(
      QStringLiteral("%1: %2").arg(QString::fromUtf8(what), QString::fromUtf8(sqlite3_errmsg(db))));
}

// The limit: the due rows with the current readings, in one statement.
qint64 limit(sqlite3* db, const QDate& today) {
  static const QByteArray sql = QStringLiteral(
                                    "select w.[编号],w.[车牌号码],w.[驾驶员],w.[联系电话],"
                                    "w.[提醒时间],w.[预警类型],w.[提醒里程],r.[当前] "
                                    "from [车辆预警] w left join (select [车牌号码],max(m) as "
                                    "[当前] from (select [车牌号码],max([月末里程数]) as m from "
                                    "[公里数登记] group by [车牌号码] union all select "
                                    "[车牌号码],max([回车里程]) from [回车登记] group by "
                                    "[车牌号码] union all select [车牌号码],max([出车里程]) "
                                    "from [出车登记] group by [车牌号码] union all select "
                                    "[车牌号码],cast([初始里程] as integer) from [车辆档案]) "
                                    "group by [车牌号码]) r on r.[车牌号码]=w.[车牌号码] "
                                    "where w.[完成日期] is null and (w.[提醒时间]<? or "
                                    "r.[当前]>=w.[提醒里程]-?)")
                                    .toUtf8();
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK)
    die(db, "prepare");
  const QByteArray to = today.addDays(kAdvanceDays + 1).toString(engine::kDateFormat).toUtf8();
  sqlite3_bind_text(st, 1, to.constData(), int(to.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int64(st, 2, kAdvanceKm);
  qint64 rows = 0;
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    // Every value read, as a caller would.
    for (int i = 0; i < 8; ++i) (void)sqlite3_column_text(st, i);
    ++rows;
  }
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) die(db, "select");
  return rows;
}

// Readings for every warning: around its vehicle's current one.
void giveDistances(engine::Connection& c, const QDate& today) {
  const QHash<QString, qint64> now = logic::currentReadings(c);
  const engine::ResultSet w = c.select(QStringLiteral("select [编号],[车牌号码] from [车辆预警]"));
  c.transaction([&] {
    for (int r = 0; r < w.rowCount(); ++r) {
      const qint64 key = w.at(r, 0).toLongLong();
      const qint64 at = now.value(w.at(r, 1).toString());
      // From 1,000 km passed to 9,000 ahead; every other one also dated
      // from a week ago to a year ahead, the others by distance alone.
      const qint64 reading = at + (key * 7919) % 10000 - 1000;
      const engine::Value date =
          key % 2 ? engine::Value(today.addDays((key * 31) % 372 - 7)) : engine::Value();
      c.execute(QStringLiteral("update [车辆预警] set [提醒时间]=:txsj,[提醒里程]=:txlc,"
                               "[间隔里程]=5000,[完成日期]=null where [编号]=:bh"),
                {{QStringLiteral("txsj"), date},
                 {QStringLiteral("txlc"), reading},
                 {QStringLiteral("bh"), key}});
    }
  });
}

double ms(const std::function<void()>& fn) {
  QElapsedTimer t;
  t.start();
  fn();
  return double(t.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  if (args.size() < 2) {
    std::fprintf(stderr, "usage: bench_distance FILE TODAY [ROUNDS]\n");
    return 2;
  }
  const QString envKey = qEnvironmentVariable("LUMORA_DB_KEY");
  const QString key = envKey.isEmpty() ? logic::Settings::defaultDatabaseKey() : envKey;
  const QDate today = QDate::fromString(args[1], engine::kDateFormat);
  const int rounds = args.size() > 2 ? std::max(1, args[2].toInt()) : 15;
  try {
    engine::Connection c;
    c.connect(args[0], key);
    giveDistances(c, today);
    logic::ReminderSettings s;
    s.advanceDays = kAdvanceDays;
    s.advanceDistance = kAdvanceKm;
    int listed = 0;
    qint64 selected = 0;
    const std::function<void()> ours = [&] { listed = logic::buildDailyList(c, today, s); };
    const std::function<void()> bare = [&] { selected = limit(c.handle(), today); };
    ours();
    bare();
    std::vector<double> a, b, r;
    for (int i = 0; i < rounds; ++i) {
      double x, y;
      if (i % 2) {
        y = ms(bare);
        x = ms(ours);
      } else {
        x = ms(ours);
        y = ms(bare);
      }
      a.push_back(x);
      b.push_back(y);
      r.push_back(x / y);
    }
    std::printf(
        "distance reminders: listed %d, selected %lld, ours %.2f ms, limit %.2f ms, ratio %.2f "
        "(min %.2f, max %.2f), %d rounds\n",
        listed, selected, median(a), median(b), median(r), *std::min_element(r.begin(), r.end()),
        *std::max_element(r.begin(), r.end()), rounds);
  } catch (const engine::EngineError& e) {
    std::fprintf(stderr, "bench_distance: %s\n", e.message().toLocal8Bit().constData());
    return 1;
  }
  return 0;
}
