/*
 * Sets up the temporary program folder, data file and open connection that a test runs against.
 * The first call to copyFreshDataFile writes a template, and every call copies it, so the schema
 * is created once per process. ProgramFolder puts the copy where its paths expect it, and TestApp
 * connects to it in its constructor, so the SQL helpers can be used at once.
 */
#include "support/fixture.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "logic/schema.h"

namespace testsupport {

void copyFreshDataFile(const QString& path) {
  static QTemporaryDir templateDir;
  static const QString templ = [] {
    const QString p = templateDir.path() + QStringLiteral("/car.cld");
    logic::writeFreshDataFile(p, logic::Settings::defaultDatabaseKey(),
                              logic::Settings::defaultInitialSuperUserPassword());
    return p;
  }();
  QDir().mkpath(QFileInfo(path).absolutePath());
  // QFile::copy does not overwrite, so an existing file has to go first.
  QFile::remove(path);
  if (!QFile::copy(templ, path)) throw std::runtime_error("cannot copy the fresh data file");
  QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

ProgramFolder::ProgramFolder(const QString& subfolder) {
  QString folder = dir_.path();
  if (!subfolder.isEmpty()) {
    folder += QLatin1Char('/') + subfolder;
    QDir().mkpath(folder);
  }
  paths = logic::ProgramPaths::fromExecutable(folder + QStringLiteral("/lumora"));
  copyFreshDataFile(paths.dataFile());
}

TestApp::TestApp()
    : settings(folder.paths.settingsFile()), ctx{dm, session, folder.paths, settings, QString()} {
  dm.connect(folder.paths.dataFile(), settings.databaseKey());
}

TestApp::~TestApp() {
  dm.mainADOC.disconnect();
}

int TestApp::exec(const QString& sql, const engine::Params& params) {
  return dm.mainADOC.execute(sql, params);
}

engine::ResultSet TestApp::rows(const QString& sql, const engine::Params& params) {
  return dm.mainADOC.select(sql, params);
}

qint64 TestApp::count(const QString& table) {
  return dm.mainADOC.scalar(QStringLiteral("select count(*) from [") + table + QStringLiteral("]"))
      .toLongLong();
}

}  // namespace testsupport
