#pragma once

#include <QString>

namespace logic {

// The program folder and the files beside it. The program folder is the
// folder of the running executable, whatever the working folder.
struct ProgramPaths {
  QString folder;  // with a trailing separator
  QString programPath;

  static ProgramPaths fromExecutable(const QString& executablePath);
  QString dataFile() const;      // folder + "data/car.cld"
  QString dataFolder() const;    // folder + "data"
  QString settingsFile() const;  // program path + ".INI"
  QString manualFile() const;    // folder + "readme.htm"
  QString backupFolder() const;  // folder + "backup"
};

// The settings of the installation, read through typed keys from the
// settings file (INI). Absent file or key gives the default.
class Settings {
 public:
  explicit Settings(const QString& iniPath);

  // The key of the encrypted data file. Never logged or shown.
  QString databaseKey() const;
  // Name of the input method attached to text fields; empty = none.
  QString inputMethod() const;
  // False when the settings file could not be written.
  bool setInputMethod(const QString& name);
  // The initial password of 超级用户 in a fresh data file, also shown by
  // the login window's hint line.
  QString initialSuperUserPassword() const;

  static QString defaultDatabaseKey();
  static QString defaultInitialSuperUserPassword();

 private:
  QString path_;
};

}  // namespace logic
