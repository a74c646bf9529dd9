/*
 * Works out where the program's files lie and reads or edits single values of its INI file. A
 * settings object holds only the path, so each getter reads the file anew. Both reading and
 * writing go through a search that yields the byte range of a value; the reader decodes that range
 * and the writer splices new bytes into it. Working on bytes rather than on parsed entries is what
 * keeps comments, order and line ends intact.
 */
#include "logic/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace logic {

namespace {

struct Key {
  const char* section;
  const char* name;
};
constexpr Key kInputKey{"tovik", "Input"};
constexpr Key kDatabaseKey{"database", "Password"};
constexpr Key kInitialPasswordKey{"initial", "SuperUserPassword"};

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

// [begin, end) of bytes without the blanks at either end.
void trim(const QByteArray& b, qsizetype& begin, qsizetype& end) {
  while (begin < end && isBlank(b[begin])) ++begin;
  while (end > begin && isBlank(b[end - 1])) --end;
}

bool sameName(const QByteArray& b, qsizetype begin, qsizetype end, const char* name) {
  return QString::fromUtf8(b.constData() + begin, end - begin)
             .compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// Where a key stands in the bytes of a settings file.
struct Place {
  bool found = false;
  qsizetype valueBegin = 0, valueEnd = 0;  // the value, blanks around it excluded
  // When the key is missing from an existing section: just after the last
  // key line of its first occurrence (or its header line).
  qsizetype insertAt = -1;
};

// Scans line by line and returns at the first match. For "[tovik]\r\nInput = ab \r\n" and the key
// Input, the value is bytes 17 to 19, end excluded, which is "ab".
Place locate(const QByteArray& b, const Key& key) {
  Place p;
  bool inSection = false, inFirstSection = false;
  // A UTF-8 byte order mark is not part of the first line.
  qsizetype pos = b.startsWith("\xEF\xBB\xBF") ? 3 : 0;
  while (pos < b.size()) {
    const qsizetype lineBreak = b.indexOf('\n', pos);
    const qsizetype next = lineBreak < 0 ? b.size() : lineBreak + 1;
    qsizetype end = lineBreak < 0 ? b.size() : lineBreak;
    if (end > pos && b[end - 1] == '\r') --end;
    qsizetype begin = pos;
    pos = next;
    trim(b, begin, end);
    if (begin == end || b[begin] == ';' || b[begin] == '#') continue;
    if (b[begin] == '[') {
      qsizetype nameEnd = b.indexOf(']', begin);
      // Without a closing bracket on this line the name runs to the line's end; the search may
      // have found a bracket further down the file.
      if (nameEnd < 0 || nameEnd > end) nameEnd = end;
      qsizetype nameBegin = begin + 1;
      trim(b, nameBegin, nameEnd);
      inSection = sameName(b, nameBegin, nameEnd, key.section);
      // insertAt is still negative only at the first section of this name. Later ones are searched
      // too, but do not move the insertion point.
      inFirstSection = inSection && p.insertAt < 0;
      if (inFirstSection) p.insertAt = next;
      continue;
    }
    // The search runs to the end of the file, so a hit at or past end belongs to a later line and
    // this one has no "=".
    const qsizetype eq = b.indexOf('=', begin);
    if (!inSection || eq < 0 || eq >= end) continue;
    // Comments and blank lines do not move the point, so a new key lands before those that trail
    // the section.
    if (inFirstSection) p.insertAt = next;
    qsizetype nameBegin = begin, nameEnd = eq;
    trim(b, nameBegin, nameEnd);
    if (!sameName(b, nameBegin, nameEnd, key.name)) continue;
    p.found = true;
    p.valueBegin = eq + 1;
    p.valueEnd = end;
    trim(b, p.valueBegin, p.valueEnd);
    return p;
  }
  return p;
}

// The settings file's bytes; empty when it is absent. False when it exists
// but cannot be read.
bool readFile(const QString& path, QByteArray& bytes) {
  bytes.clear();
  QFile f(path);
  if (f.open(QIODevice::ReadOnly)) {
    bytes = f.readAll();
    return true;
  }
  // An absent file counts as an empty one. False keeps writeValue from replacing a file it could
  // not read with one holding only the new key.
  return !f.exists();
}

// The value of a key; empty when absent.
QString readValue(const QString& path, const Key& key) {
  QByteArray b;
  if (path.isEmpty() || !readFile(path, b)) return QString();
  const Place p = locate(b, key);
  return p.found ? QString::fromUtf8(b.constData() + p.valueBegin, p.valueEnd - p.valueBegin)
                 : QString();
}

bool writeValue(const QString& path, const Key& key, const QString& value) {
  // A line break would end the value early and turn the rest into a line of its own.
  if (value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r'))) return false;
  QByteArray b;
  if (path.isEmpty() || !readFile(path, b)) return false;
  const QByteArray v = value.toUtf8();
  const Place p = locate(b, key);
  // New lines end as the file's first line does.
  const qsizetype firstBreak = b.indexOf('\n');
  const QByteArray eol = firstBreak > 0 && b[firstBreak - 1] == '\r' ? "\r\n" : "\n";
  QByteArray out;
  if (p.found) {
    out = b.left(p.valueBegin) + v + b.mid(p.valueEnd);
  } else {
    // Without the section, the key goes to the end of the file under a new header. For a file
    // holding just "a=1", writing x to Input gives "a=1\n\n[tovik]\nInput=x\n": one break ends the
    // open line, the other leaves a blank line.
    const qsizetype at = p.insertAt >= 0 ? p.insertAt : b.size();
    QByteArray add;
    if (at > 0 && b[at - 1] != '\n') add += eol;
    if (p.insertAt < 0) {
      if (!b.isEmpty()) add += eol;
      add += QByteArray("[") + key.section + ']' + eol;
    }
    add += QByteArray(key.name) + '=' + v + eol;
    out = b.left(at) + add + b.mid(at);
  }
  // Setting the value already there succeeds without writing, even in a folder that takes no
  // files.
  if (out == b && QFileInfo::exists(path)) return true;
  // Written beside the file and renamed over it: a failure leaves it whole.
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return false;
  // Returning before commit makes QSaveFile drop its temporary file, so the old settings stay.
  if (f.write(out) != out.size()) return false;
  return f.commit();
}

}  // namespace

ProgramPaths ProgramPaths::fromExecutable(const QString& executablePath) {
  const QFileInfo fi(executablePath);
  ProgramPaths p;
  p.programPath = fi.absoluteFilePath();
  p.folder = QDir::cleanPath(fi.absolutePath()) + QLatin1Char('/');
  return p;
}

// The package's folder is derived from the executable's folder before folder is changed to the
// user's: /usr/bin/ leads to /usr/share/lumora/. programPath keeps naming the executable, which
// settingsFile needs for the file name.
ProgramPaths ProgramPaths::locate(const QString& executablePath, const QString& xdgDataHome,
                                  const QString& home) {
  ProgramPaths p = fromExecutable(executablePath);
  const QFileInfo data(p.dataFolder());
  // A dangling link named "data" does not exist by exists(), yet it still selects the portable
  // layout.
  if (data.exists() || data.isSymLink()) return p;
  const QString package =
      QDir::cleanPath(p.folder + QStringLiteral("../share/lumora")) + QLatin1Char('/');
  if (!QFileInfo(package + QStringLiteral("car.cld")).isFile()) return p;
  p.packageFolder = package;
  p.folder = userDataFolder(xdgDataHome, home);
  return p;
}

QString ProgramPaths::userDataFolder(const QString& xdgDataHome, const QString& home) {
  QString base = xdgDataHome;
  // A relative value is ignored because it would make the data folder depend on the working
  // folder.
  if (base.isEmpty() || QDir::isRelativePath(base))
    base = (home.isEmpty() ? QDir::homePath() : home) + QStringLiteral("/.local/share");
  return QDir::cleanPath(base + QStringLiteral("/lumora")) + QLatin1Char('/');
}

QString ProgramPaths::dataFile() const {
  return folder + QStringLiteral("data/car.cld");
}
QString ProgramPaths::dataFolder() const {
  return folder + QStringLiteral("data");
}
QString ProgramPaths::settingsFile() const {
  if (installed()) return folder + QFileInfo(programPath).fileName() + QStringLiteral(".INI");
  return programPath + QStringLiteral(".INI");
}
QString ProgramPaths::manualFile() const {
  return folder + QStringLiteral("readme.htm");
}
QString ProgramPaths::backupFolder() const {
  return folder + QStringLiteral("backup");
}
QString ProgramPaths::freshDataFile() const {
  return packageFolder + QStringLiteral("car.cld");
}
QString ProgramPaths::packagedManual() const {
  return packageFolder + QStringLiteral("readme.htm");
}

Settings::Settings(const QString& iniPath) : path_(iniPath) {}

QString Settings::defaultDatabaseKey() {
  return QStringLiteral("qz47mb39xkdp");
}
QString Settings::defaultInitialSuperUserPassword() {
  return QStringLiteral("9735");
}

QString Settings::databaseKey() const {
  const QString key = readValue(path_, kDatabaseKey);
  // Empty covers an absent key, a blank value and a file that cannot be read.
  return key.isEmpty() ? defaultDatabaseKey() : key;
}

QString Settings::inputMethod() const {
  return readValue(path_, kInputKey);
}

bool Settings::setInputMethod(const QString& name) {
  return writeValue(path_, kInputKey, name);
}

QString Settings::initialSuperUserPassword() const {
  const QString password = readValue(path_, kInitialPasswordKey);
  return password.isEmpty() ? defaultInitialSuperUserPassword() : password;
}

}  // namespace logic
