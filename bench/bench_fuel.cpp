// One whole process for timing from outside (farm-bench) beside the shell:
//   bench_fuel FILE FROM TO [--save] [--undeclared]
// connects, opens the fuel register's dataset (declared over 燃料费用) with
// the month filter FROM..TO already on, so that only those rows are read,
// and prints their number; --save then adds one row through the dataset
// (dated FROM, so that it is shown) and prints the rows shown after it.
// --undeclared leaves the table undeclared: every row is read and the
// filter narrows them in memory (the way before datasets declared tables).
// The key is $LUMORA_DB_KEY or the default key; it is never printed.
#include <QCoreApplication>
#include <cstdio>

#include "engine/connection.h"
#include "engine/dataset.h"
#include "engine/error.h"
#include "engine/filter.h"
#include "logic/settings.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  if (args.size() < 3) {
    std::fprintf(stderr, "usage: bench_fuel FILE FROM TO [--save] [--undeclared]\n");
    return 2;
  }
  const QString envKey = qEnvironmentVariable("LUMORA_DB_KEY");
  const QString key = envKey.isEmpty() ? logic::Settings::defaultDatabaseKey() : envKey;
  const QDate from = QDate::fromString(args[1], engine::kDateFormat);
  const QDate to = QDate::fromString(args[2], engine::kDateFormat);
  try {
    engine::Connection c;
    c.connect(args[0], key);
    engine::Dataset d(c, QStringLiteral("ADODS_rlfy"),
                      QStringLiteral("select * from [燃料费用] order by [日期]"));
    if (!args.contains(QStringLiteral("--undeclared")))
      d.setTable(QStringLiteral("燃料费用"), QStringLiteral("编号"));
    d.setFilter(engine::Filter::range(QStringLiteral("日期"), from, to));
    d.setFiltered(true);
    d.open();
    std::printf("%d\n", d.recordCount());
    if (args.contains(QStringLiteral("--save"))) {
      d.append();
      d.setField(QStringLiteral("日期"), from);
      d.setField(QStringLiteral("车牌号码"), QStringLiteral("测A00000"));
      d.setField(QStringLiteral("金额"), 1.0);
      d.post();
      std::printf("%d\n", d.recordCount());
    }
  } catch (const engine::EngineError& e) {
    std::fprintf(stderr, "bench_fuel: %s\n", e.message().toLocal8Bit().constData());
    return 1;
  }
  return 0;
}
