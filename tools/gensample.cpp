// Writes a new data file filled with sample records.
//   gensample --vehicles N --rows M [--seed S] [--months K] [--today yyyy-MM-dd]
//             [--ini settings.INI] [--version N] [--] path
// N vehicles and N drivers, M rows in each movement and cost table and in
// 车辆预警, dates over the K months (default 24) up to today. The same
// arguments give the same rows. The key and the initial password of 超级用户
// come from the settings file when given, as the program reads them (else
// their defaults); neither is printed.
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
#include "options.h"

namespace {

const char kUsage[] =
    "usage: gensample --vehicles N --rows M [--seed S] [--months K] [--today yyyy-MM-dd]\n"
    "                 [--ini settings.INI] [--version N] [--] path/to/car.cld\n"
    "Writes a new data file filled with sample records (never over a file).\n"
    "  --vehicles N  vehicles and drivers (at least 1)\n"
    "  --rows M      rows in each movement and cost table and in 车辆预警\n"
    "  --seed S      the seed of the generator (default 1)\n"
    "  --months K    months of dates up to today (default 24)\n"
    "  --today D     the last date (default: today)\n"
    "  --ini file    the settings file with the key and the initial password\n"
    "  --version N   the schema version to write, from 1 to the program's\n"
    "                (default: the program's)\n"
    "  --help        this text\n";

std::optional<qint64> number(const QString& s, qint64 min) {
  bool ok = false;
  const qint64 v = s.toLongLong(&ok);
  if (!ok || v < min) return std::nullopt;
  return v;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QString vehicles = QStringLiteral("--vehicles"), rows = QStringLiteral("--rows"),
                seed = QStringLiteral("--seed"), months = QStringLiteral("--months"),
                today = QStringLiteral("--today");
  ToolOptions options(
      "gensample", kUsage, app.arguments().mid(1),
      {vehicles, rows, seed, months, today, QStringLiteral("--ini"), QStringLiteral("--version")},
      {});
  if (!options.ok()) return options.status();
  const int version = options.schemaVersion();
  if (version == 0) return options.status();
  if (!options.has(vehicles) || !options.has(rows))
    return options.fail(QStringLiteral("--vehicles and --rows are needed"));
  if (options.paths.size() != 1) return options.fail(QStringLiteral("one data file expected"));
  const QString path = options.paths.first();
  logic::SampleOptions o;
  // A number given for name, at least min, into target; false when it is none.
  const auto read = [&](const QString& name, qint64 min, auto& target) {
    if (!options.has(name)) return true;
    const auto v = number(options.value(name), min);
    if (v) target = std::remove_reference_t<decltype(target)>(*v);
    return v.has_value();
  };
  if (!read(vehicles, 1, o.vehicles) || !read(rows, 0, o.rows) || !read(seed, 0, o.seed) ||
      !read(months, 1, o.months))
    return options.fail(QStringLiteral("--vehicles, --rows, --seed and --months need numbers"));
  if (options.has(today)) {
    o.today = QDate::fromString(options.value(today), engine::kDateFormat);
    if (!o.today.isValid()) return options.fail(QStringLiteral("--today needs a date yyyy-MM-dd"));
  }
  if (QFileInfo::exists(path)) {
    std::fprintf(stderr, "gensample: %s exists; not overwritten\n", qPrintable(path));
    return 1;
  }

  QElapsedTimer timer;
  timer.start();
  QDir().mkpath(QFileInfo(path).absolutePath());
  const logic::Settings settings(options.value(QStringLiteral("--ini")));
  const QString key = settings.databaseKey();
  logic::SampleSummary s;
  try {
    logic::writeFreshDataFile(path, key, settings.initialSuperUserPassword(), version);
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
      "%lld rows in all, seed %u, version %d, in %.1f s\n",
      qPrintable(path), s.vehicles, s.drivers, o.rows, s.tables,
      static_cast<long long>(s.totalRows), o.seed, version, double(timer.elapsed()) / 1000.0);
  return 0;
}
