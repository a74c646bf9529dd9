// One whole process for timing from outside (farm-bench) beside the shell:
//   bench_costtotals FILE FROM TO
// connects and rebuilds 费用合计 for every vehicle of the archive over
// FROM..TO as "统计" does (ten cost sums, fuel quantity and distance per
// vehicle, one transaction), and prints the number of rows written. The key
// is $LUMORA_DB_KEY or the default key; it is never printed.
#include <QCoreApplication>
#include <cstdio>

#include "costs/costtotals.h"
#include "engine/connection.h"
#include "engine/error.h"
#include "logic/settings.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  if (args.size() < 3) {
    std::fprintf(stderr, "usage: bench_costtotals FILE FROM TO\n");
    return 2;
  }
  const QString envKey = qEnvironmentVariable("LUMORA_DB_KEY");
  const QString key = envKey.isEmpty() ? logic::Settings::defaultDatabaseKey() : envKey;
  try {
    engine::Connection c;
    c.connect(args[0], key);
    costs::rebuildCostTotals(c, QDate::fromString(args[1], engine::kDateFormat),
                             QDate::fromString(args[2], engine::kDateFormat));
    std::printf("%lld\n", c.scalar(QStringLiteral("select count(*) from [费用合计]")).toLongLong());
  } catch (const engine::EngineError& e) {
    std::fprintf(stderr, "bench_costtotals: %s\n", e.message().toLocal8Bit().constData());
    return 1;
  }
  return 0;
}
