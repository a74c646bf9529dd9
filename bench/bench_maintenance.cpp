// One data-maintenance command as a whole process, for bench/maintenance.sh:
//   bench_maintenance backup  DATAFILE FOLDER     (car.clb written into FOLDER)
//   bench_maintenance restore DATAFILE CANDIDATE
//   bench_maintenance compact DATAFILE
//   bench_maintenance cleanup DATAFILE
// Takes the data file's lock and connects as the program does, runs the
// command and prints "check_ms N" (from the new file written to it checked
// and synced; 0 for cleanup). The key is $LUMORA_DB_KEY or the default
// key; it is never printed. Exit status 1 when the command failed.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/connection.h"
#include "engine/error.h"
#include "logic/cleanup.h"
#include "logic/datafile.h"
#include "logic/replacement.h"
#include "logic/settings.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: bench_maintenance backup|restore|compact|cleanup DATAFILE [ARG]\n");
    return 2;
  }
  const QString op = QString::fromLocal8Bit(argv[1]);
  const QString dataFile = QString::fromLocal8Bit(argv[2]);
  const QString arg = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
  const QByteArray envKey = qgetenv("LUMORA_DB_KEY");
  const QString key =
      envKey.isEmpty() ? logic::Settings::defaultDatabaseKey() : QString::fromUtf8(envKey);

  QElapsedTimer t;
  t.start();
  qint64 written = -1;
  qint64 checked = -1;
  logic::setStepHook([&](const char* step) {
    if (std::strcmp(step, "written") == 0) written = t.nsecsElapsed();
    if (std::strcmp(step, "checked") == 0) checked = t.nsecsElapsed();
  });
  try {
    auto lock = std::make_unique<logic::DataFileLock>(dataFile);
    if (!lock->take().ok()) {
      std::fprintf(stderr, "bench_maintenance: the data file is in use\n");
      return 1;
    }
    engine::Connection live;
    live.connect(dataFile, key);
    logic::Outcome done{true, QString(), QString()};
    if (op == QLatin1String("backup"))
      done = logic::backupTo(live, arg, arg, key);
    else if (op == QLatin1String("restore"))
      done = logic::restoreFrom(live, lock, dataFile, arg, key);
    else if (op == QLatin1String("compact"))
      done = logic::compactDataFile(live, lock, dataFile, key);
    else if (op == QLatin1String("cleanup"))
      logic::cleanUp(live);
    else
      return 2;
    if (!done.ok) {
      std::fprintf(stderr, "bench_maintenance: %s %s\n", done.message.toUtf8().constData(),
                   done.detail.toUtf8().constData());
      return 1;
    }
  } catch (const engine::EngineError& e) {
    std::fprintf(stderr, "bench_maintenance: %s\n", e.message().toUtf8().constData());
    return 1;
  }
  std::printf("check_ms %.1f\n",
              written >= 0 && checked >= 0 ? double(checked - written) / 1e6 : 0.0);
  return 0;
}
