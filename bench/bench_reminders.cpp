// One whole process for timing from outside (farm-bench) beside the shell:
//   bench_reminders FILE TODAY N [--vehicle PLATE]
// connects and builds the daily reminder list for TODAY with N days of
// advance (or the one vehicle's list of PLATE), printing the rows listed.
// The key is $LUMORA_DB_KEY or the default key; it is never printed.
#include <QCoreApplication>
#include <cstdio>

#include "engine/connection.h"
#include "engine/error.h"
#include "logic/reminders.h"
#include "logic/settings.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  if (args.size() < 3) {
    std::fprintf(stderr, "usage: bench_reminders FILE TODAY N [--vehicle PLATE]\n");
    return 2;
  }
  const QString envKey = qEnvironmentVariable("LUMORA_DB_KEY");
  const QString key = envKey.isEmpty() ? logic::Settings::defaultDatabaseKey() : envKey;
  const QDate today = QDate::fromString(args[1], engine::kDateFormat);
  const qint64 advance = args[2].toLongLong();
  const qsizetype v = args.indexOf(QStringLiteral("--vehicle"));
  try {
    engine::Connection c;
    c.connect(args[0], key);
    const int listed = v > 0 && v + 1 < args.size()
                           ? logic::buildVehicleList(c, args[v + 1], today, advance)
                           : logic::buildDailyList(c, today, advance);
    std::printf("%d\n", listed);
  } catch (const engine::EngineError& e) {
    std::fprintf(stderr, "bench_reminders: %s\n", e.message().toLocal8Bit().constData());
    return 1;
  }
  return 0;
}
