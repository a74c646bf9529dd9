#pragma once

#include <QString>

namespace logic {

// Where the program keeps its files. Portable layout: the program folder
// (the folder of the running executable, whatever the working folder)
// holds the data folder, and everything lies beside the executable.
// Installed (see locate): the data file, the backups, the settings file
// and the manual's copy lie in the user's data folder, and the packaged
// files (the fresh data file, the manual) in the package's folder.
struct ProgramPaths {
  QString folder;  // with a trailing separator
  QString programPath;
  // Installed: the package's folder, with a trailing separator; empty for
  // the portable layout.
  QString packageFolder;

  // The portable layout of the executable.
  static ProgramPaths fromExecutable(const QString& executablePath);
  // The layout in use: portable when the executable's folder holds an
  // entry "data" (a folder, as the build and a copied program folder have;
  // anything else there is refused as a data file would be), or when there
  // is no package's folder ("../share/lumora" beside it, holding the fresh
  // data file "car.cld"); else installed, in userDataFolder.
  static ProgramPaths locate(const QString& executablePath, const QString& xdgDataHome,
                             const QString& home);
  // $XDG_DATA_HOME/lumora, or ~/.local/share/lumora when that is unset,
  // empty or relative; with a trailing separator.
  static QString userDataFolder(const QString& xdgDataHome, const QString& home);

  bool installed() const { return !packageFolder.isEmpty(); }
  QString dataFile() const;    // folder + "data/car.cld"
  QString dataFolder() const;  // folder + "data"
  // Portable: program path + ".INI"; installed: folder + program name + ".INI".
  QString settingsFile() const;
  QString manualFile() const;      // folder + "readme.htm"
  QString backupFolder() const;    // folder + "backup"
  QString freshDataFile() const;   // installed: packageFolder + "car.cld"
  QString packagedManual() const;  // installed: packageFolder + "readme.htm"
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
