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
// settings file (INI, UTF-8). A value is the text after the first "=" of
// its key's line, without the blanks around it; nothing in it is special
// (commas, quotes, ";", "#", "=" are text). Lines starting with ";" or "#"
// are comments; section and key names are compared ignoring case; the
// first line of a key counts. Absent file, section or key gives the default.
// A write replaces only the value on its key's line (appending the key or
// its section when missing) and keeps every other byte of the file.
class Settings {
 public:
  explicit Settings(const QString& iniPath);

  // The key of the encrypted data file; the default also when the value is
  // empty (the file is never left unencrypted). Never logged or shown.
  QString databaseKey() const;
  // Name of the input method attached to text fields; empty = none.
  QString inputMethod() const;
  // Writes beside the settings file and renames over it. False when it
  // could not be written or the name holds a line break; the file is then
  // left as it was.
  bool setInputMethod(const QString& name);
  // The initial password of 超级用户 in a fresh data file, also shown by
  // the login window's hint line; the default when absent or empty.
  QString initialSuperUserPassword() const;

  static QString defaultDatabaseKey();
  static QString defaultInitialSuperUserPassword();

 private:
  QString path_;
};

}  // namespace logic
