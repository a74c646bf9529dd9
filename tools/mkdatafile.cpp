// Writes a fresh data file: the schema of every table and the initial data.
//   mkdatafile [--if-missing] [--ini settings.INI] [--version N] [--] path/to/car.cld
// The key and the initial password of 超级用户 come from the settings file
// when given (else their defaults); neither is printed.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

#include "engine/error.h"
#include "logic/schema.h"
#include "logic/settings.h"
#include "options.h"

namespace {

const char kUsage[] =
    "usage: mkdatafile [--if-missing] [--ini settings.INI] [--version N] [--] path/to/car.cld\n"
    "Writes a fresh data file: the schema of every table and the initial data.\n"
    "  --if-missing  do nothing when the file exists (else it is refused)\n"
    "  --ini file    the settings file with the key and the initial password\n"
    "  --version N   the schema version to write, from 1 to the program's\n"
    "                (default: the program's)\n"
    "  --help        this text\n";

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ToolOptions options("mkdatafile", kUsage, app.arguments().mid(1),
                      {QStringLiteral("--ini"), QStringLiteral("--version")},
                      {QStringLiteral("--if-missing")});
  if (!options.ok()) return options.status();
  const int version = options.schemaVersion();
  if (version == 0) return options.status();
  if (options.paths.size() != 1) return options.fail(QStringLiteral("one data file expected"));
  const bool ifMissing = options.has(QStringLiteral("--if-missing"));
  const QString ini = options.value(QStringLiteral("--ini"));
  const QString path = options.paths.first();
  if (QFileInfo::exists(path)) {
    if (ifMissing) return 0;
    std::fprintf(stderr, "mkdatafile: %s exists; not overwritten\n", qPrintable(path));
    return 1;
  }
  QDir().mkpath(QFileInfo(path).absolutePath());
  const logic::Settings settings(ini);
  try {
    logic::writeFreshDataFile(path, settings.databaseKey(), settings.initialSuperUserPassword(),
                              version);
  } catch (const engine::EngineError& e) {
    std::fprintf(stderr, "mkdatafile: %s\n", e.message().toLocal8Bit().constData());
    return 1;
  }
  std::printf("mkdatafile: wrote a fresh data file %s (version %d)\n", qPrintable(path), version);
  return 0;
}
