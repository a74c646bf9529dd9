// The command lines of the built tools, run as the build and the README run
// them: usage for --help, unknown options refused, no option ever taken for
// a path.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "engine/connection.h"
#include "engine/error.h"
#include "logic/settings.h"

namespace {

// One row of the table: a command line and what the run may leave behind. Exit status, both
// streams and the files created are compared together, so a tool that refuses an option but still
// writes a file fails its row.
struct ToolCase {
  // Ends up in the test's name, so it has to be unique in the table and made of letters, digits
  // and underscores only.
  const char* name;
  const char* tool;
  QStringList args;
  int status;
  const char* out;  // what stdout starts with; empty: nothing
  const char* err;  // what stderr starts with; empty: nothing
  // Compared as a list with the directory listing, which QDir sorts by name; a row that expects
  // several files has to give them in that order.
  QStringList created;
};

// googletest finds this through the namespace of ToolCase and prints the row's name in failures;
// otherwise it would dump the bytes of the struct.
void PrintTo(const ToolCase& c, std::ostream* os) {
  *os << c.name;
}

// Decodes each argument as UTF-8 and returns a list, so that rows can be joined with + and a path
// known only at run time can be appended with <<.
QStringList args(std::initializer_list<const char*> list) {
  QStringList out;
  for (const char* a : list) out << QString::fromUtf8(a);
  return out;
}

// These two lists stand above kCases because the table copies them while it is initialised, and
// globals of one source file are initialised in the order they are written.
const QStringList kNothing;
const QStringList kSample = args({"--vehicles", "2", "--rows", "1"});

// Refused command lines end with 2, a message on stderr and an empty stdout; accepted ones end
// with 0 and an empty stderr. Two rows show where options stop: "--ini --if-missing car.cld" is
// refused because an option is not taken as the missing value, while "-- --help" writes a data
// file that is really named --help.
const ToolCase kCases[] = {
    {"mkdatafile_help", "mkdatafile", args({"--help"}), 0, "usage: mkdatafile", "", kNothing},
    {"mkdatafile_h_with_path", "mkdatafile", args({"car.cld", "-h"}), 0, "usage: mkdatafile", "",
     kNothing},
    {"mkdatafile_unknown_option", "mkdatafile", args({"--force", "car.cld"}), 2, "",
     "mkdatafile: unknown option --force\nusage: mkdatafile", kNothing},
    {"mkdatafile_single_dash", "mkdatafile", args({"-"}), 2, "",
     "mkdatafile: unknown option -\nusage:", kNothing},
    {"mkdatafile_ini_without_file", "mkdatafile", args({"car.cld", "--ini"}), 2, "",
     "mkdatafile: --ini needs a value\n", kNothing},
    {"mkdatafile_option_as_ini", "mkdatafile", args({"--ini", "--if-missing", "car.cld"}), 2, "",
     "mkdatafile: --ini needs a value\n", kNothing},
    {"mkdatafile_no_path", "mkdatafile", args({"--if-missing"}), 2, "",
     "mkdatafile: one data file expected\n", kNothing},
    {"mkdatafile_two_paths", "mkdatafile", args({"a.cld", "b.cld"}), 2, "",
     "mkdatafile: one data file expected\n", kNothing},
    {"mkdatafile_writes", "mkdatafile", args({"--if-missing", "--ini", "none.INI", "car.cld"}), 0,
     "mkdatafile: wrote a fresh data file car.cld", "", args({"car.cld"})},
    {"mkdatafile_path_after_double_dash", "mkdatafile", args({"--", "--help"}), 0,
     "mkdatafile: wrote a fresh data file --help", "", args({"--help"})},
    {"mkdatafile_writes_version_1", "mkdatafile", args({"--version", "1", "car.cld"}), 0,
     "mkdatafile: wrote a fresh data file car.cld (version 1)", "", args({"car.cld"})},
    {"mkdatafile_writes_the_programs_version", "mkdatafile", args({"car.cld"}), 0,
     "mkdatafile: wrote a fresh data file car.cld (version 4)", "", args({"car.cld"})},
    {"mkdatafile_unknown_version", "mkdatafile", args({"--version", "5", "car.cld"}), 2, "",
     "mkdatafile: unknown data file version 5 (this program writes 1 to 4)\n", kNothing},
    {"mkdatafile_version_zero", "mkdatafile", args({"--version", "0", "car.cld"}), 2, "",
     "mkdatafile: unknown data file version 0", kNothing},
    {"mkdatafile_version_not_a_number", "mkdatafile", args({"--version", "v1", "car.cld"}), 2, "",
     "mkdatafile: unknown data file version v1", kNothing},
    {"mkdatafile_print_key_with_path", "mkdatafile", args({"--print-key", "car.cld"}), 2, "",
     "mkdatafile: --print-key writes no data file\n", kNothing},
    {"gensample_help", "gensample", args({"--help"}), 0, "usage: gensample", "", kNothing},
    {"gensample_unknown_option", "gensample", kSample + args({"--colour", "red", "car.cld"}), 2, "",
     "gensample: unknown option --colour\nusage: gensample", kNothing},
    {"gensample_option_as_value", "gensample", args({"--vehicles", "--rows", "1", "car.cld"}), 2,
     "", "gensample: --vehicles needs a value\n", kNothing},
    {"gensample_not_a_number", "gensample", args({"--vehicles", "x", "--rows", "1", "car.cld"}), 2,
     "", "gensample: --vehicles, --rows, --seed and --months need numbers\n", kNothing},
    {"gensample_bad_date", "gensample", kSample + args({"--today", "15.12.2026", "car.cld"}), 2, "",
     "gensample: --today needs a date yyyy-MM-dd\n", kNothing},
    {"gensample_counts_missing", "gensample", args({"car.cld"}), 2, "",
     "gensample: --vehicles and --rows are needed\n", kNothing},
    {"gensample_unknown_version", "gensample", kSample + args({"--version", "9", "car.cld"}), 2, "",
     "gensample: unknown data file version 9 (this program writes 1 to 4)\n", kNothing},
    {"gensample_writes_version_1", "gensample", kSample + args({"--version", "1", "car.cld"}), 0,
     "gensample: car.cld: 2 vehicles", "", args({"car.cld"})},
    {"gensample_writes", "gensample", kSample + args({"--seed", "3", "--", "-sample.cld"}), 0,
     "gensample: -sample.cld: 2 vehicles", "", args({"-sample.cld"})},
};

class Tool : public ::testing::TestWithParam<ToolCase> {};

// Each row runs in a temporary directory of its own, so files of one row cannot satisfy or spoil
// another.
TEST_P(Tool, CommandLine) {
  const ToolCase& c = GetParam();
  QTemporaryDir work;
  QProcess p;
  p.setWorkingDirectory(work.path());
  // The tools are looked for beside the test program. The relative paths in the rows, such as
  // car.cld, resolve against the working directory set above.
  p.start(QCoreApplication::applicationDirPath() + QLatin1Char('/') + QString::fromUtf8(c.tool),
          c.args);
  // False both when the tool could not be started and when it runs longer than two minutes. It is
  // an ASSERT because the checks below would otherwise read the results of a run that never ended.
  ASSERT_TRUE(p.waitForFinished(120000)) << p.errorString().toStdString();
  const QString out = QString::fromUtf8(p.readAllStandardOutput());
  const QString err = QString::fromUtf8(p.readAllStandardError());
  // Checked apart from the exit code, which means nothing after a crash.
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(p.exitCode(), c.status) << err.toStdString();
  // An empty expectation demands an empty stream. It needs its own branch because startsWith with
  // an empty string is true for whatever was printed.
  EXPECT_TRUE(*c.out ? out.startsWith(QString::fromUtf8(c.out)) : out.isEmpty())
      << out.toStdString();
  EXPECT_TRUE(*c.err ? err.startsWith(QString::fromUtf8(c.err)) : err.isEmpty())
      << err.toStdString();
  // Hidden entries and directories are listed too, so a leftover temporary file or dot file also
  // fails the row.
  EXPECT_EQ(QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            c.created);
}

// Names each test after its row, as in Tools/Tool.CommandLine/mkdatafile_help, so a single row can
// be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Tools, Tool, ::testing::ValuesIn(kCases),
                         [](const auto& p) { return std::string(p.param.name); });

QString toolPath(const char* tool) {
  return QCoreApplication::applicationDirPath() + QLatin1Char('/') + QString::fromUtf8(tool);
}

// Runs a tool in work; its standard output into a pipe (read back) or, when
// outputFile is given, into that file.
struct ToolRun {
  // Stays -1 when the tool did not start, timed out or crashed, which no check can confuse with
  // the 0 and 2 the tools return.
  int status = -1;
  QByteArray out, err;
};
ToolRun run(const QString& work, const char* tool, const QStringList& arguments,
            const QString& outputFile = {}) {
  QProcess p;
  p.setWorkingDirectory(work);
  // Append opens the target without truncating it, as the default mode would. ToolRun::out stays
  // empty in this case, because the output no longer passes through the pipe.
  if (!outputFile.isEmpty()) p.setStandardOutputFile(outputFile, QIODevice::Append);
  p.start(toolPath(tool), arguments);
  ToolRun r;
  if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit) return r;
  r.status = p.exitCode();
  r.out = p.readAllStandardOutput();
  r.err = p.readAllStandardError();
  return r;
}

// Tells whether a data file can be read with a key. The count reads a real table, so true means
// that the contents were readable and not merely that connect returned.
bool opensWith(const QString& path, const QString& key) {
  try {
    engine::Connection c;
    c.connect(path, key);
    c.select(QStringLiteral("select count(*) from [车辆档案]"));
    return true;
  } catch (const engine::EngineError&) {
    // A missing file or table ends here as well, so false says something about the key only beside
    // a true result for the same file.
    return false;
  }
}

// The key the program uses with a settings file, printed by mkdatafile for
// the scripts and used by gensample and mkdatafile to key their files.
class ProgramKey : public ::testing::Test {
 protected:
  // Writes the settings file before each test. The key in it holds a blank, a semicolon, a hash
  // sign and Chinese characters, so a reader that cuts the value at a comment sign or decodes it
  // wrongly gives a different key.
  void SetUp() override {
    ini = QDir(work.path()).filePath(QStringLiteral("lumora.INI"));
    QFile f(ini);
    // A fatal failure in SetUp makes googletest skip the test body, so no test runs against a
    // missing settings file.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[database]\nPassword = 另一把 key;#\n");
  }
  // Gives an absolute path, because the test itself opens the file later and its own working
  // directory is not work.
  QString path(const char* name) const {
    return QDir(work.path()).filePath(QString::fromUtf8(name));
  }

  QTemporaryDir work;
  QString ini;
  // Has to equal the Password value that SetUp writes.
  const QString settingsKey = QStringLiteral("另一把 key;#");
};

// A settings file that does not exist counts as none: the tool still succeeds and prints the
// default key.
TEST_F(ProgramKey, PrintKeyPrintsTheKeyOfTheSettingsFileOrTheDefault) {
  const struct {
    const char* name;
    QStringList arguments;
    QString key;
  } cases[] = {
      {"settings file", args({"--print-key", "--ini"}) << ini, settingsKey},
      {"no settings file", args({"--print-key"}), logic::Settings::defaultDatabaseKey()},
      {"a missing settings file", args({"--print-key", "--ini", "none.INI"}),
       logic::Settings::defaultDatabaseKey()},
  };
  for (const auto& c : cases) {
    const ToolRun r = run(work.path(), "mkdatafile", c.arguments);
    EXPECT_EQ(r.status, 0) << c.name << " " << r.err.toStdString();
    // The key and one line feed, nothing else, so that a script can take the line as it is.
    EXPECT_EQ(QString::fromUtf8(r.out), c.key + QLatin1Char('\n')) << c.name;
    EXPECT_TRUE(r.err.isEmpty()) << c.name;
  }
  // Only the file from SetUp is left: printing the key creates neither a data file nor the missing
  // none.INI.
  EXPECT_EQ(QDir(work.path()).entryList(QDir::Files), QStringList{QStringLiteral("lumora.INI")});
}

// A pseudo-terminal plays the user's screen. The tool gets its slave side as standard output and
// the test reads what arrived there from the master side.
TEST_F(ProgramKey, PrintKeyWritesNothingOnATerminalUnlessAsked) {
  int master = -1, slave = -1;
  char name[256] = {};
  ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
  ::close(slave);
  // Takes everything waiting on the master side, so a second call sees only newer output. Without
  // O_NONBLOCK a read with nothing waiting could block forever; here it returns -1 and ends the
  // loop.
  const auto shown = [master] {
    QByteArray all;
    char buffer[256];
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;) all.append(buffer, n);
    return all;
  };
  const QString terminal = QString::fromLocal8Bit(name);
  const ToolRun refused =
      run(work.path(), "mkdatafile", args({"--print-key", "--ini"}) << ini, terminal);
  EXPECT_EQ(refused.status, 2);
  EXPECT_TRUE(refused.err.startsWith("mkdatafile: standard output is a terminal"))
      << refused.err.toStdString();
  // The refusal must not give the key away on stderr either.
  EXPECT_FALSE(refused.err.contains(settingsKey.toUtf8()));
  EXPECT_FALSE(shown().contains(settingsKey.toUtf8()));

  const ToolRun asked =
      run(work.path(), "mkdatafile", args({"--print-key", "--terminal", "--ini"}) << ini, terminal);
  EXPECT_EQ(asked.status, 0) << asked.err.toStdString();
  EXPECT_TRUE(shown().contains(settingsKey.toUtf8()));
  ::close(master);
}

// The data file's path is the last argument of both command lines; the checks below pick it up
// with arguments.last().
TEST_F(ProgramKey, ToolsKeyTheirFilesWithTheSettingsFilesKey) {
  const std::pair<const char*, QStringList> tools[] = {
      {"gensample", kSample + args({"--ini"}) << ini << path("sample.cld")},
      {"mkdatafile", args({"--ini"}) << ini << path("fresh.cld")},
  };
  for (const auto& [tool, arguments] : tools) {
    const ToolRun r = run(work.path(), tool, arguments);
    ASSERT_EQ(r.status, 0) << tool << " " << r.err.toStdString();
    EXPECT_FALSE(r.out.contains(settingsKey.toUtf8())) << tool;
    EXPECT_TRUE(opensWith(arguments.last(), settingsKey)) << tool;
    // Needed beside the check above: a file that opened with whatever key it was given would pass
    // that one alone.
    EXPECT_FALSE(opensWith(arguments.last(), logic::Settings::defaultDatabaseKey())) << tool;
  }
}

}  // namespace
