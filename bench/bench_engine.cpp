// Times the engine on a generated data file:
//   bench_engine [--runs R] [path/to/car.cld]
// connect_first_query: connect and open the vehicle archive as a dataset;
// open_filter_fuel: open 燃料费用 (all rows) as a dataset and filter it to one
// month of 日期, with its two parts timed alone beside it.
// The file is $LUMORA_BENCH_DATA or <temp>/lumora-bench/car.cld unless given,
// and is generated (500 vehicles, 100,000 rows per table) when missing. The
// key is $LUMORA_DB_KEY or the default key; it is never printed.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "engine/connection.h"
#include "engine/dataset.h"
#include "engine/error.h"
#include "engine/filter.h"
#include "logic/sampledata.h"
#include "logic/schema.h"
#include "logic/settings.h"

namespace {

struct Stats {
  double median = 0;
  double min = 0;
  int runs = 0;
};

// One untimed run to warm the caches, then `runs` timed ones.
Stats measure(int runs, const std::function<void()>& fn) {
  fn();
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer t;
    t.start();
    fn();
    ms.push_back(double(t.nsecsElapsed()) / 1e6);
  }
  std::sort(ms.begin(), ms.end());
  const size_t n = ms.size();
  return {n % 2 ? ms[n / 2] : (ms[n / 2 - 1] + ms[n / 2]) / 2, ms.front(), runs};
}

void report(const char* name, const Stats& s, const QString& note) {
  std::printf("%s: median %.2f ms, min %.2f ms, %d runs, %s\n", name, s.median, s.min, s.runs,
              qPrintable(note));
  std::fflush(stdout);
}

QString envOr(const char* name, const QString& fallback) {
  const QString v = qEnvironmentVariable(name);
  return v.isEmpty() ? fallback : v;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  int runs = 9;
  QString path =
      envOr("LUMORA_BENCH_DATA", QDir::tempPath() + QStringLiteral("/lumora-bench/car.cld"));
  for (int i = 0; i < args.size(); ++i) {
    if (args[i] == QStringLiteral("--runs") && i + 1 < args.size())
      runs = std::max(1, args[++i].toInt());
    else
      path = args[i];
  }
  const QString key = envOr("LUMORA_DB_KEY", logic::Settings::defaultDatabaseKey());
  const QString vehicleSql = QStringLiteral("select * from [车辆档案] order by [车牌号码]");
  const QString fuelSql = QStringLiteral("select * from [燃料费用] order by [日期]");
  const QString dateColumn = QStringLiteral("日期");

  try {
    if (!QFileInfo::exists(path)) {
      std::printf("bench_engine: generating %s\n", qPrintable(path));
      std::fflush(stdout);
      QDir().mkpath(QFileInfo(path).absolutePath());
      logic::writeFreshDataFile(path, key, logic::Settings::defaultInitialSuperUserPassword());
      engine::Connection c;
      c.connect(path, key);
      logic::SampleOptions o;
      o.vehicles = 500;
      o.rows = 100000;
      logic::fillSampleData(c, o);
    }

    engine::Connection c;
    c.connect(path, key);
    // The month before the latest fuel entry: a full month of rows.
    const QDate latest =
        QDate::fromString(c.scalar(QStringLiteral("select max([日期]) from [燃料费用]")).toString(),
                          engine::kDateFormat);
    if (!latest.isValid()) throw engine::EngineError(QStringLiteral("燃料费用 has no rows"));
    const QDate from = QDate(latest.year(), latest.month(), 1).addMonths(-1);
    const QDate to = from.addMonths(1).addDays(-1);
    const engine::Filter month = engine::Filter::range(dateColumn, from, to);
    std::printf("bench_engine: %s, %d timed runs each\n", qPrintable(path), runs);

    int vehicles = 0;
    const Stats first = measure(runs, [&] {
      engine::Connection fresh;
      fresh.connect(path, key);
      engine::Dataset d(fresh, QStringLiteral("ADODS_clda"), vehicleSql);
      d.open();
      vehicles = d.recordCount();
    });
    report("connect_first_query", first, QStringLiteral("%1 vehicles").arg(vehicles));

    int rows = 0, shown = 0;
    const Stats openFilter = measure(runs, [&] {
      engine::Dataset d(c, QStringLiteral("ADODS_rlfy"), fuelSql);
      d.open();
      rows = d.recordCount();
      d.setFilter(month);
      d.setFiltered(true);
      shown = d.recordCount();
    });
    report("open_filter_fuel", openFilter,
           QStringLiteral("%1 rows, %2 in %3..%4")
               .arg(rows)
               .arg(shown)
               .arg(from.toString(engine::kDateFormat), to.toString(engine::kDateFormat)));

    const Stats open = measure(runs, [&] {
      engine::Dataset d(c, QStringLiteral("ADODS_rlfy"), fuelSql);
      d.open();
    });
    report("open_fuel", open, QStringLiteral("open alone"));

    engine::Dataset d(c, QStringLiteral("ADODS_rlfy"), fuelSql);
    d.open();
    const Stats filter = measure(runs, [&] {
      d.setFiltered(false);
      d.setFilter(month);
      d.setFiltered(true);
    });
    report("filter_fuel", filter, QStringLiteral("filter alone"));
  } catch (const engine::EngineError& e) {
    std::fprintf(stderr, "bench_engine: %s\n", e.message().toLocal8Bit().constData());
    return 1;
  }
  return 0;
}
