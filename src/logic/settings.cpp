#include "logic/settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace logic {

namespace {
const QString kInputKey = QStringLiteral("tovik/Input");
const QString kDatabaseKey = QStringLiteral("database/Password");
const QString kInitialPasswordKey = QStringLiteral("initial/SuperUserPassword");
}  // namespace

ProgramPaths ProgramPaths::fromExecutable(const QString& executablePath) {
  const QFileInfo fi(executablePath);
  ProgramPaths p;
  p.programPath = fi.absoluteFilePath();
  p.folder = QDir::cleanPath(fi.absolutePath()) + QLatin1Char('/');
  return p;
}

QString ProgramPaths::dataFile() const {
  return folder + QStringLiteral("data/car.cld");
}
QString ProgramPaths::dataFolder() const {
  return folder + QStringLiteral("data");
}
QString ProgramPaths::settingsFile() const {
  return programPath + QStringLiteral(".INI");
}
QString ProgramPaths::manualFile() const {
  return folder + QStringLiteral("readme.htm");
}
QString ProgramPaths::backupFolder() const {
  return folder + QStringLiteral("backup");
}

Settings::Settings(const QString& iniPath) : path_(iniPath) {}

QString Settings::defaultDatabaseKey() {
  return QStringLiteral("qz47mb39xkdp");
}
QString Settings::defaultInitialSuperUserPassword() {
  return QStringLiteral("9735");
}

QString Settings::databaseKey() const {
  QSettings s(path_, QSettings::IniFormat);
  return s.value(kDatabaseKey, defaultDatabaseKey()).toString();
}

QString Settings::inputMethod() const {
  QSettings s(path_, QSettings::IniFormat);
  return s.value(kInputKey).toString();
}

bool Settings::setInputMethod(const QString& name) {
  QSettings s(path_, QSettings::IniFormat);
  s.setValue(kInputKey, name);
  s.sync();
  return s.status() == QSettings::NoError;
}

QString Settings::initialSuperUserPassword() const {
  QSettings s(path_, QSettings::IniFormat);
  return s.value(kInitialPasswordKey, defaultInitialSuperUserPassword()).toString();
}

}  // namespace logic
