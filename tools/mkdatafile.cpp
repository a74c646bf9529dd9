// Writes a fresh data file: the schema of every table and the initial data.
//   mkdatafile [--if-missing] [--ini settings.INI] [--version N] [--] path/to/car.cld
// The key and the initial password of 超级用户 come from the settings file
// when given (else their defaults); neither is printed.
//   mkdatafile --print-key [--ini settings.INI] [--terminal]
// prints the key the program would use with that settings file (for scripts
// that open a data file with the sqlcipher shell), only into a pipe or a
// file unless --terminal is given, and writes nothing.
#include <unistd.h>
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
    "  --help        this text\n"
    "       mkdatafile --print-key [--ini settings.INI] [--terminal]\n"
    "Prints the data file's key that the program uses with that settings file\n"
    "(the default key without one) on standard output, and writes nothing.\n"
    "  --terminal    print it also when standard output is a terminal\n";

// The key alone on a line; refused on a terminal, where others may read it,
// unless asked for there.
int printKey(ToolOptions& options) {
  if (!options.paths.isEmpty())
    return options.fail(QStringLiteral("--print-key writes no data file"));
  if (isatty(STDOUT_FILENO) && !options.has(QStringLiteral("--terminal"))) {
    std::fputs(
        "mkdatafile: standard output is a terminal; the key is printed only into a pipe or a "
        "file (--terminal prints it here)\n",
        stderr);
    return 2;
  }
  const QByteArray key =
      logic::Settings(options.value(QStringLiteral("--ini"))).databaseKey().toUtf8() + '\n';
  if (std::fwrite(key.constData(), 1, size_t(key.size()), stdout) != size_t(key.size()) ||
      std::fflush(stdout) != 0) {
    std::fputs("mkdatafile: the key could not be written\n", stderr);
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ToolOptions options("mkdatafile", kUsage, app.arguments().mid(1),
                      {QStringLiteral("--ini"), QStringLiteral("--version")},
                      {QStringLiteral("--if-missing"), QStringLiteral("--print-key"),
                       QStringLiteral("--terminal")});
  if (!options.ok()) return options.status();
  if (options.has(QStringLiteral("--print-key"))) return printKey(options);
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
