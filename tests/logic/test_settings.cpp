// The settings file: each value is the text after the first "=" of its line,
// blanks around it aside, and a write changes only the line of its own key.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "logic/settings.h"

// Readable QString values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) {
  *os << '"' << s.toStdString() << '"';
}

namespace {

// A file that can't be opened reads as empty bytes, just like an empty file, so a missing file
// shows up as a failed comparison in the caller.
QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An ASSERT may only stand in a function returning void, and it leaves this helper alone: the
// calling test goes on after a failure here. The QFile closes on return, so the bytes are written
// out before the caller reads the path again.
void writeAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

// GoogleTest builds a new fixture for each test, so each one starts with an empty directory and no
// settings file.
class SettingsFile : public ::testing::Test {
 protected:
  QString path() const { return dir.filePath(QStringLiteral("lumora.INI")); }
  QTemporaryDir dir;
};

// A value as it stands in the file and as the program reads it.
struct ValueCase {
  const char* name;
  const char* inFile;  // the text after "="
  // Differs from inFile only in the case with blanks around the value.
  const char* read;
};

// Both value tests run this table, once for Password and once for Input. The quotes case holds
// five characters in the file: a quote, q, a quote, a backslash and n. They come back as they are,
// neither unquoted nor unescaped.
const ValueCase kValues[] = {
    {"comma", "abc,def", "abc,def"},
    {"semicolon and hash", "a;b#c", "a;b#c"},
    {"equals sign", "x=y", "x=y"},
    {"blanks around", " \t padded value \t ", "padded value"},
    {"quotes and backslash", "\"q\"\\n", "\"q\"\\n"},
    {"Chinese", "车辆管理系统", "车辆管理系统"},
    {"empty", "", ""},
};

TEST_F(SettingsFile, DatabaseKeyIsReadVerbatimAndKeptByAWriteOfTheInputMethod) {
  for (const ValueCase& c : kValues) {
    SCOPED_TRACE(c.name);
    for (const char* lineBreak : {"\n", "\r\n"}) {
      const QByteArray eol(lineBreak);
      // There is no [tovik] section here, so the write has to append one at the end, using the
      // file's own kind of line break.
      const QByteArray before = QByteArray("; 车辆管理系统的设置") + eol + "[database]" + eol +
                                "Password=" + c.inFile + eol + eol + "[other]" + eol + "k = v" +
                                eol;
      writeAll(path(), before);
      logic::Settings s(path());
      // An empty key is no key: the data file is always encrypted.
      const QString expected =
          *c.read ? QString::fromUtf8(c.read) : logic::Settings::defaultDatabaseKey();
      EXPECT_EQ(s.databaseKey(), expected);

      ASSERT_TRUE(s.setInputMethod(QStringLiteral("拼音")));
      // One empty line separates the new section from the old text. With "\r\n" the bytes added
      // are "\r\n[tovik]\r\nInput=拼音\r\n".
      EXPECT_EQ(readAll(path()), QByteArray(before + eol + "[tovik]" + eol + "Input=拼音" + eol));
      EXPECT_EQ(s.databaseKey(), expected);
      EXPECT_EQ(s.inputMethod(), QStringLiteral("拼音"));
    }
  }
}

TEST_F(SettingsFile, InputMethodIsReadAndWrittenVerbatimAndKeepsTheDatabaseKey) {
  // The blanks at both ends are dropped when the key is read but must stay in the file. The second
  // "=" belongs to the value, as only the first one separates.
  const QByteArray key = "Password= k,e;y#=1 ";
  for (const ValueCase& c : kValues) {
    SCOPED_TRACE(c.name);
    // The commented-out Input line must be neither read nor rewritten, even when the real one is
    // empty.
    const QByteArray before = "[tovik]\r\nInput=" + QByteArray(c.inFile) +
                              "\r\n;Input=commented out\r\n[database]\r\n" + key + "\r\n";
    writeAll(path(), before);
    logic::Settings s(path());
    EXPECT_EQ(s.inputMethod(), QString::fromUtf8(c.read));
    EXPECT_EQ(s.databaseKey(), QStringLiteral("k,e;y#=1"));

    // Writing another name and then this one gives the file back.
    ASSERT_TRUE(s.setInputMethod(QStringLiteral("rime")));
    EXPECT_EQ(s.inputMethod(), QStringLiteral("rime"));
    EXPECT_EQ(s.databaseKey(), QStringLiteral("k,e;y#=1"));
    ASSERT_TRUE(s.setInputMethod(QString::fromUtf8(c.read)));
    EXPECT_EQ(s.inputMethod(), QString::fromUtf8(c.read));
    // Byte equality means that the padding around a value outlives both writes, and that writing
    // an empty value leaves "Input=" standing instead of removing the line.
    EXPECT_EQ(readAll(path()), before);
  }
}

TEST_F(SettingsFile, WriteChangesOnlyItsOwnLine) {
  const struct {
    const char* name;
    // A null pointer means no file at all, while "" is a file of zero bytes.
    const char* before;
    const char* after;
  } cases[] = {
      {"no file", nullptr, "[tovik]\nInput=五笔\n"},
      {"empty file", "", "[tovik]\nInput=五笔\n"},
      {"key replaced, spacing and the rest kept",
       "\xEF\xBB\xBF; top\r\n[Tovik]\r\n  input = old  \r\nOther=1\r\n\r\n[x]\r\nInput=keep\r\n",
       "\xEF\xBB\xBF; top\r\n[Tovik]\r\n  input = 五笔  \r\nOther=1\r\n\r\n[x]\r\nInput=keep\r\n"},
      {"first of two lines wins", "[tovik]\nInput=a\nInput=b\n", "[tovik]\nInput=五笔\nInput=b\n"},
      {"key added after the last key of its section", "[tovik]\nOther=1\n; about x\n\n[x]\nk=v",
       "[tovik]\nOther=1\nInput=五笔\n; about x\n\n[x]\nk=v"},
      {"key added to a section without keys", "[x]\nk=v\n[tovik]",
       "[x]\nk=v\n[tovik]\nInput=五笔\n"},
      {"section added to a file without a last line break", "[x]\r\nk=v",
       "[x]\r\nk=v\r\n\r\n[tovik]\r\nInput=五笔\r\n"},
  };
  // Section and key names match regardless of case, as [Tovik] and "input" show, and keep their
  // spelling. A new key goes straight after the last key of its section, before any comment that
  // follows. A missing final line break is supplied only where text is appended behind it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the previous case wrote, so that a case with a null text really starts without a
    // file.
    QFile::remove(path());
    if (c.before) writeAll(path(), c.before);
    ASSERT_TRUE(logic::Settings(path()).setInputMethod(QStringLiteral("五笔")));
    EXPECT_EQ(readAll(path()), QByteArray(c.after));
    // A second Settings object does the reading, so the value has to come from the file and not
    // from the writer's memory.
    EXPECT_EQ(logic::Settings(path()).inputMethod(), QStringLiteral("五笔"));
  }
}

TEST_F(SettingsFile, WriteGoesBesideAndIsRenamedOverTheFile) {
  writeAll(path(), "[tovik]\nInput=a\n");
  // Owner-only rights are narrower than a new file usually gets, so a replacement that failed to
  // take over the old mode would show below.
  QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  struct stat before {};
  ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &before), 0);
  ASSERT_TRUE(logic::Settings(path()).setInputMethod(QStringLiteral("b")));
  struct stat after {};
  ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &after), 0);
  // A new inode number proves that another file took over the name; writing in place would have
  // kept the number. The directory listing then shows that no temporary file stays behind.
  EXPECT_NE(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mode, before.st_mode);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("lumora.INI")});

  // A name that would break the line is refused and nothing is written.
  EXPECT_FALSE(logic::Settings(path()).setInputMethod(QStringLiteral("a\nPassword=x")));
  EXPECT_EQ(readAll(path()), QByteArray("[tovik]\nInput=b\n"));
}

TEST_F(SettingsFile, AbsentFileKeyOrSectionGivesTheDefaults) {
  logic::Settings s(path());
  EXPECT_EQ(s.databaseKey(), logic::Settings::defaultDatabaseKey());
  EXPECT_TRUE(s.inputMethod().isEmpty());
  // Near misses only: a longer key name, the right keys in a foreign section, and a section header
  // that is commented out.
  writeAll(path(), "[database]\nPasswordX=1\n[x]\nPassword=2\nInput=3\n;[tovik]\n");
  EXPECT_EQ(s.databaseKey(), logic::Settings::defaultDatabaseKey());
  EXPECT_TRUE(s.inputMethod().isEmpty());
}

}  // namespace
