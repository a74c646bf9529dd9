// Writes a new data file filled with sample records.
//   gensample --vehicles N --rows M [--seed S] [--months K] [--today yyyy-MM-dd] path/to/car.cld
// N vehicles and N drivers, M rows in each movement and cost table and in
// 车辆预警, dates over the K months (default 24) up to today. The same
// arguments give the same rows. The file is keyed with the default key,
// which is never printed.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <optional>

#include "engine/connection.h"
#include "engine/error.h"
#include "engine/value.h"
#include "logic/sampledata.h"
#include "logic/schema.h"
#include "logic/settings.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: gensample --vehicles N --rows M [--seed S] [--months K] "
               "[--today yyyy-MM-dd] path\n");
  return 2;
}

std::optional<qint64> number(const QString& s, qint64 min) {
  bool ok = false;
  const qint64 v = s.toLongLong(&ok);
  if (!ok || v < min) return std::nullopt;
  return v;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  logic::SampleOptions o;
  bool haveVehicles = false, haveRows = false;
  QString path;
  for (int i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    const bool hasValue = i + 1 < args.size();
    std::optional<qint64> v;
    if (a == QStringLiteral("--vehicles") && hasValue && (v = number(args[++i], 1))) {
      o.vehicles = int(*v);
      haveVehicles = true;
    } else if (a == QStringLiteral("--rows") && hasValue && (v = number(args[++i], 0))) {
      o.rows = int(*v);
      haveRows = true;
    } else if (a == QStringLiteral("--seed") && hasValue && (v = number(args[++i], 0))) {
      o.seed = std::uint32_t(*v);
    } else if (a == QStringLiteral("--months") && hasValue && (v = number(args[++i], 1))) {
      o.months = int(*v);
    } else if (a == QStringLiteral("--today") && hasValue) {
      o.today = QDate::fromString(args[++i], engine::kDateFormat);
      if (!o.today.isValid()) return usage();
    } else if (!a.startsWith(QLatin1Char('-')) && path.isEmpty()) {
      path = a;
    } else {
      return usage();
    }
  }
  if (!haveVehicles || !haveRows || path.isEmpty()) return usage();
  if (QFileInfo::exists(path)) {
    std::fprintf(stderr, "gensample: %s exists; not overwritten\n", qPrintable(path));
    return 1;
  }

  QElapsedTimer timer;
  timer.start();
  QDir().mkpath(QFileInfo(path).absolutePath());
  const QString key = logic::Settings::defaultDatabaseKey();
  logic::SampleSummary s;
  try {
    logic::writeFreshDataFile(path, key, logic::Settings::defaultInitialSuperUserPassword());
    engine::Connection c;
    c.connect(path, key);
    s = logic::fillSampleData(c, o);
    c.disconnect();
  } catch (const engine::EngineError& e) {
    QFile::remove(path);  // ours, and only half filled
    std::fprintf(stderr, "gensample: %s\n", e.message().toLocal8Bit().constData());
    return 1;
  }
  std::printf(
      "gensample: %s: %d vehicles, %d drivers, %d rows in each of %d tables, "
      "%lld rows in all, seed %u, in %.1f s\n",
      qPrintable(path), s.vehicles, s.drivers, o.rows, s.tables,
      static_cast<long long>(s.totalRows), o.seed, double(timer.elapsed()) / 1000.0);
  return 0;
}
