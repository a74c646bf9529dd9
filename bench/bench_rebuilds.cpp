// The daily reminder list and the cost totals rebuilt in one process, each
// beside its limit through the same library on the same connection:
//   bench_rebuilds FILE reminders TODAY N [ROUNDS]
//   bench_rebuilds FILE costtotals FROM TO [ROUNDS]
// reminders: buildDailyList against one transaction of the delete and one
// "insert … select" of the warnings dated TODAY..TODAY+N.
// costtotals: rebuildCostTotals against the same grouped sums read by bare
// statements and one prepared insert stepped for every vehicle.
// Rounds alternate which of the two runs first, after one untimed round of
// each; prints the medians in ms and the median of the rounds' ratios. The
// key is $LUMORA_DB_KEY or the default key; it is never printed.
#include <sqlcipher/sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <vector>

#include "costs/costkinds.h"
#include "costs/costtotals.h"
#include "engine/connection.h"
#include "engine/error.h"
#include "logic/reminders.h"
#include "logic/settings.h"

namespace {

[[noreturn]] void die(sqlite3* db, const char* what) {
  throw engine::EngineError(
      QStringLiteral("%1: %2").arg(QString::fromUtf8(what), QString::fromUtf8(sqlite3_errmsg(db))));
}

void exec(sqlite3* db, const QString& sql) {
  if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
    die(db, "exec");
}

sqlite3_stmt* prepare(sqlite3* db, const QString& sql) {
  sqlite3_stmt* st = nullptr;
  const QByteArray s = sql.toUtf8();
  if (sqlite3_prepare_v2(db, s.constData(), int(s.size()), &st, nullptr) != SQLITE_OK)
    die(db, "prepare");
  return st;
}

void bindText(sqlite3_stmt* st, int i, const QByteArray& b) {
  sqlite3_bind_text(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

// The limit of the daily list: what the engine alone needs to copy the
// warnings of the window.
void remindersLimit(sqlite3* db, const QDate& today, qint64 n) {
  const QDate end = n >= today.daysTo(QDate(9999, 12, 31)) ? QDate(9999, 12, 31) : today.addDays(n);
  const QString cols = QStringLiteral("[车牌号码],[驾驶员],[联系电话],[提醒时间],[预警类型]");
  exec(db, QStringLiteral("BEGIN IMMEDIATE"));
  exec(db, QStringLiteral("delete from [每日提醒]"));
  sqlite3_stmt* st = prepare(
      db, QStringLiteral("insert into [每日提醒] (") + cols + QStringLiteral(") select ") + cols +
              QStringLiteral(" from [车辆预警] where [提醒时间]>=? and [提醒时间]<=?"));
  bindText(st, 1, today.toString(engine::kDateFormat).toUtf8());
  bindText(st, 2, end.toString(engine::kDateFormat).toUtf8());
  const int rc = sqlite3_step(st);
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) die(db, "insert");
  exec(db, QStringLiteral("COMMIT"));
}

// The limit of the cost totals: the same grouped sums, added up per plate,
// and one prepared insert for every vehicle.
void costTotalsLimit(sqlite3* db, const QDate& from, const QDate& to) {
  struct Sum {
    QString table, date, column;
    int scale;
  };
  std::vector<Sum> sums;
  for (const costs::CostKind& k : costs::costKinds())
    sums.push_back({k.form.table, QStringLiteral("日期"), k.amountColumn, 2});
  sums.push_back({QStringLiteral("燃料费用"), QStringLiteral("日期"), QStringLiteral("用油量"), 6});
  sums.push_back(
      {QStringLiteral("公里数登记"), QStringLiteral("登记日期"), QStringLiteral("本月里程"), 0});
  const QByteArray b1 = from.toString(engine::kDateFormat).toUtf8();
  const QByteArray b2 = to.addDays(1).toString(engine::kDateFormat).toUtf8();
  std::vector<QHash<QByteArray, qint64>> got(sums.size());
  for (size_t i = 0; i < sums.size(); ++i) {
    const Sum& s = sums[i];
    QString units = u'[' + s.column + u']';
    if (s.scale == 2)
      units = QStringLiteral("cast(round(") + units + QStringLiteral("*100) as integer)");
    if (s.scale == 6)
      units = QStringLiteral("cast(round(") + units + QStringLiteral("*1000000) as integer)");
    sqlite3_stmt* st = prepare(
        db, QStringLiteral("select [车牌号码], sum(") + units + QStringLiteral(") from [") +
                s.table + QStringLiteral("] where [") + s.date + QStringLiteral("]>=? and [") +
                s.date + QStringLiteral("]<? group by [车牌号码]"));
    bindText(st, 1, b1);
    bindText(st, 2, b2);
    while (sqlite3_step(st) == SQLITE_ROW)
      got[i][QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)))] +=
          sqlite3_column_int64(st, 1);
    sqlite3_finalize(st);
  }
  std::vector<QByteArray> plates;
  sqlite3_stmt* st = prepare(db, QStringLiteral("select [车牌号码] from [车辆档案]"));
  while (sqlite3_step(st) == SQLITE_ROW)
    plates.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  sqlite3_finalize(st);
  exec(db, QStringLiteral("BEGIN IMMEDIATE"));
  exec(db, QStringLiteral("delete from [费用合计]"));
  st = prepare(
      db, QStringLiteral("insert into [费用合计] ([车牌号码],[维修费用],[加油费用],[洗车费用],"
                         "[养路费用],[轮胎费用],[保险费用],[年审费用],[过路费用],[蓬靠费用],"
                         "[其它费用],[费用合计],[百公里油耗]) values(?,?,?,?,?,?,?,?,?,?,?,?,?)"));
  for (const QByteArray& p : plates) {
    bindText(st, 1, p);
    qint64 total = 0;
    for (int k = 0; k < 10; ++k) {
      const qint64 cents = got[size_t(k)].value(p);
      total += cents;
      sqlite3_bind_double(st, k + 2, double(cents) / 100.0);
    }
    sqlite3_bind_double(st, 12, double(total) / 100.0);
    const qint64 km = got[11].value(p);
    const QByteArray yh =
        km ? QByteArray::number(double(got[10].value(p)) / double(km) / 1e4, 'f', 2) : "0.00";
    bindText(st, 13, yh);
    if (sqlite3_step(st) != SQLITE_DONE) die(db, "insert");
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  exec(db, QStringLiteral("COMMIT"));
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
  if (args.size() < 4 ||
      (args[1] != QLatin1String("reminders") && args[1] != QLatin1String("costtotals"))) {
    std::fprintf(stderr,
                 "usage: bench_rebuilds FILE reminders TODAY N [ROUNDS]\n"
                 "       bench_rebuilds FILE costtotals FROM TO [ROUNDS]\n");
    return 2;
  }
  const QString envKey = qEnvironmentVariable("LUMORA_DB_KEY");
  const QString key = envKey.isEmpty() ? logic::Settings::defaultDatabaseKey() : envKey;
  const int rounds = args.size() > 4 ? std::max(1, args[4].toInt()) : 15;
  try {
    engine::Connection c;
    c.connect(args[0], key);
    std::function<void()> ours, limit;
    int listed = 0;
    if (args[1] == QLatin1String("reminders")) {
      const QDate today = QDate::fromString(args[2], engine::kDateFormat);
      const qint64 n = args[3].toLongLong();
      ours = [&, today, n] { listed = logic::buildDailyList(c, today, n); };
      limit = [&, today, n] { remindersLimit(c.handle(), today, n); };
    } else {
      const QDate from = QDate::fromString(args[2], engine::kDateFormat);
      const QDate to = QDate::fromString(args[3], engine::kDateFormat);
      ours = [&, from, to] { costs::rebuildCostTotals(c, from, to); };
      limit = [&, from, to] { costTotalsLimit(c.handle(), from, to); };
    }
    ours();
    limit();
    std::vector<double> a, b, r;
    for (int i = 0; i < rounds; ++i) {
      double x, y;
      if (i % 2) {
        y = ms(limit);
        x = ms(ours);
      } else {
        x = ms(ours);
        y = ms(limit);
      }
      a.push_back(x);
      b.push_back(y);
      r.push_back(x / y);
    }
    const char* table = args[1] == QLatin1String("reminders") ? "每日提醒" : "费用合计";
    ours();
    const qint64 rows =
        c.scalar(QStringLiteral("select count(*) from [") + QString::fromUtf8(table) + u']')
            .toLongLong();
    std::printf(
        "%s: rows %lld, ours %.2f ms, limit %.2f ms, ratio %.2f (min %.2f, max %.2f), %d rounds\n",
        qPrintable(args[1]), rows, median(a), median(b), median(r),
        *std::min_element(r.begin(), r.end()), *std::max_element(r.begin(), r.end()), rounds);
    (void)listed;
  } catch (const engine::EngineError& e) {
    std::fprintf(stderr, "bench_rebuilds: %s\n", e.message().toLocal8Bit().constData());
    return 1;
  }
  return 0;
}
