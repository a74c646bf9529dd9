// One whole process for timing from outside beside the sqlcipher shell:
//   bench_import FILE CSV [--preview]
// connects the data module to FILE and imports the fuel rows of CSV (a file
// of the fuel register's headings) as "导入" of the cost register does:
// every row read, checked with the fuel form's description and written, in
// one transaction. --preview first reads the file through once as the
// preview does (its first rows and the count). Prints the rows written.
// The key is $LUMORA_DB_KEY or the default key; it is never printed.
#include <QCoreApplication>
#include <cstdio>

#include "costs/costimports.h"
#include "engine/error.h"
#include "import/sheet.h"
#include "kit/importrows.h"
#include "kit/tovikDM.h"
#include "logic/settings.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  if (args.size() < 2) {
    std::fprintf(stderr, "usage: bench_import FILE CSV [--preview]\n");
    return 2;
  }
  const QString envKey = qEnvironmentVariable("LUMORA_DB_KEY");
  const QString key = envKey.isEmpty() ? logic::Settings::defaultDatabaseKey() : envKey;
  try {
    TtovikDMForm dm;
    dm.connect(args[0], key);
    const ImportTarget target = costs::costImport(2);
    QStringList headings;
    {
      auto reader = import::openRows(args[1]);
      import::SheetRow row;
      if (reader->next(&row)) headings = row.cells;
      if (args.contains(QStringLiteral("--preview"))) {
        qint64 n = 0;
        while (reader->next(&row)) ++n;
        std::printf("%lld rows in the file\n", static_cast<long long>(n));
      }
    }
    auto reader = import::openRows(args[1]);
    const ImportResult r = importRows(dm, target, *reader, matchHeadings(*target.form, headings));
    if (!r.refused.empty()) {
      std::fprintf(stderr, "bench_import: line %lld refused: %s\n",
                   static_cast<long long>(r.refused.front().line),
                   r.refused.front().reason.toLocal8Bit().constData());
      return 1;
    }
    std::printf("%lld\n", static_cast<long long>(r.written));
  } catch (const engine::EngineError& e) {
    std::fprintf(stderr, "bench_import: %s\n", e.message().toLocal8Bit().constData());
    return 1;
  } catch (const import::ReadError& e) {
    std::fprintf(stderr, "bench_import: %s\n", e.message().toLocal8Bit().constData());
    return 1;
  }
  return 0;
}
