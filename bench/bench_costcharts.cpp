// One whole process for timing from outside (farm-bench) beside the shell:
//   bench_costcharts FILE FROM TO
// connects and computes the figures of "统计" in 费用图表 over FROM..TO:
// every vehicle's cost totals month by month, the period's figures of each
// vehicle and of all vehicles, each vehicle's cost per km; prints the
// number of months and the period's total in cents. The key is
// $LUMORA_DB_KEY or the default key; it is never printed.
#include <QCoreApplication>
#include <cstdio>

#include "costs/costcharts.h"
#include "costs/costtotals.h"
#include "engine/connection.h"
#include "engine/error.h"
#include "logic/settings.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  if (args.size() < 3) {
    std::fprintf(stderr, "usage: bench_costcharts FILE FROM TO\n");
    return 2;
  }
  const QString envKey = qEnvironmentVariable("LUMORA_DB_KEY");
  const QString key = envKey.isEmpty() ? logic::Settings::defaultDatabaseKey() : envKey;
  try {
    engine::Connection c;
    c.connect(args[0], key);
    const auto months = costs::costTotalsByMonth(c, QDate::fromString(args[1], engine::kDateFormat),
                                                 QDate::fromString(args[2], engine::kDateFormat));
    const auto period = costs::periodTotals(months);
    qsizetype shown = 0;
    for (const auto& v : period) shown += costs::costPerKm(v).size();
    std::printf("%zu months, %lld cents, %lld\n", months.size(),
                static_cast<long long>(costs::combined(period, QString()).total()),
                static_cast<long long>(shown));
  } catch (const engine::EngineError& e) {
    std::fprintf(stderr, "bench_costcharts: %s\n", e.message().toLocal8Bit().constData());
    return 1;
  }
  return 0;
}
