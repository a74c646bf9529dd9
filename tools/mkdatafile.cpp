// Writes a fresh data file: the schema of every table and the initial data.
//   mkdatafile [--if-missing] [--ini settings.INI] path/to/car.cld
// The key and the initial password of 超级用户 come from the settings file
// when given (else their defaults); neither is printed.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

#include "engine/error.h"
#include "logic/schema.h"
#include "logic/settings.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  bool ifMissing = false;
  QString ini, path;
  for (int i = 0; i < args.size(); ++i) {
    if (args[i] == QStringLiteral("--if-missing"))
      ifMissing = true;
    else if (args[i] == QStringLiteral("--ini") && i + 1 < args.size())
      ini = args[++i];
    else
      path = args[i];
  }
  if (path.isEmpty()) {
    std::fprintf(stderr, "usage: mkdatafile [--if-missing] [--ini file] path\n");
    return 2;
  }
  if (QFileInfo::exists(path)) {
    if (ifMissing) return 0;
    std::fprintf(stderr, "mkdatafile: %s exists; not overwritten\n", qPrintable(path));
    return 1;
  }
  QDir().mkpath(QFileInfo(path).absolutePath());
  const logic::Settings settings(ini);
  try {
    logic::writeFreshDataFile(path, settings.databaseKey(), settings.initialSuperUserPassword());
  } catch (const engine::EngineError& e) {
    std::fprintf(stderr, "mkdatafile: %s\n", e.message().toLocal8Bit().constData());
    return 1;
  }
  std::printf("mkdatafile: wrote a fresh data file %s\n", qPrintable(path));
  return 0;
}
