// The Debian package: made from this build by cpack in a scratch folder,
// unpacked into a scratch root with dpkg -x, its files checked with the
// desktop's and AppStream's validators, and its program started twice on
// a fresh home: the first start copies the fresh data file into the user's
// data folder and says where it is, the second uses that file; neither
// writes in the package's folders.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "engine/connection.h"
#include "logic/datafile.h"
#include "logic/schema.h"
#include "logic/settings.h"
#include "support/files.h"

// Readable QString values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) {
  *os << '"' << s.toStdString() << '"';
}

namespace {

using testsupport::lockHolder;

const char kDesktopId[] = "example.lumora.Lumora";

QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A command's exit status and what it wrote to either channel.
struct Ran {
  int status = -1;
  QByteArray output;
};

Ran run(const QString& program, const QStringList& args, int timeoutMs = 240000) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(program, args);
  Ran r;
  if (!p.waitForStarted()) {
    r.output = "cannot start " + program.toUtf8();
    return r;
  }
  if (!p.waitForFinished(timeoutMs)) {
    p.kill();
    p.waitForFinished();
    r.output = "timed out: " + p.readAll();
    return r;
  }
  r.output = p.readAll();
  r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  return r;
}

// Every file under a folder (links too), relative, with a hash of its bytes.
QMap<QString, QByteArray> files(const QString& folder) {
  QMap<QString, QByteArray> out;
  QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QFileInfo fi = it.fileInfo();
    if (fi.isDir() && !fi.isSymLink()) continue;
    out[path.mid(folder.size() + 1)] =
        QCryptographicHash::hash(readAll(path), QCryptographicHash::Sha256).toHex();
  }
  return out;
}

// In a painting log: a window of that class was drawn.
bool drawn(const QByteArray& log, const QByteArray& windowClass) {
  for (const QByteArray& line : log.split('\n'))
    if (line.startsWith("qt.widgets.painting: Flushing") &&
        line.contains(QByteArray(" of " + windowClass + "(")))
      return true;
  return false;
}

// The installed program, started on a home of its own with the toolkit
// logging what it draws; runs until until() holds of its output, then is
// killed (its lock ends with it). Returns the output.
QByteArray startInstalled(const QString& program, const QString& home,
                          const std::function<bool(const QByteArray&, qint64 pid)>& until) {
  QProcess child;
  child.setProcessChannelMode(QProcess::MergedChannels);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("HOME"), home);
  for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
    env.remove(QString::fromLatin1(name));
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.widgets.painting=true"));
  child.setProcessEnvironment(env);
  child.setWorkingDirectory(home);
  child.start(program, {});
  EXPECT_TRUE(child.waitForStarted());
  QByteArray log;
  bool reached = false;
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        log += child.readAll();
        reached = until(log, child.processId());
        return reached || child.state() == QProcess::NotRunning;
      },
      120000));
  EXPECT_TRUE(reached) << log.toStdString();
  EXPECT_EQ(child.state(), QProcess::Running) << log.toStdString();
  ::kill(pid_t(child.processId()), SIGKILL);
  child.waitForFinished();
  return log + child.readAll();
}

TEST(Package, BuildsInstallsAndRunsForAFreshUser) {
  const QString build =
      QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
  const QString config = build + QStringLiteral("/CPackConfig.cmake");
  ASSERT_TRUE(QFile::exists(config)) << config.toStdString();
  QTemporaryDir scratch;
  ASSERT_TRUE(scratch.isValid());
  const QString out = scratch.filePath(QStringLiteral("out"));
  const Ran made =
      run(QStringLiteral("cpack"), {QStringLiteral("-G"), QStringLiteral("DEB"),
                                    QStringLiteral("--config"), config, QStringLiteral("-B"), out});
  ASSERT_EQ(made.status, 0) << made.output.toStdString();
  const QStringList debs = QDir(out).entryList({QStringLiteral("*.deb")}, QDir::Files);
  ASSERT_EQ(debs.size(), 1) << debs.join(QLatin1Char(' ')).toStdString();
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^lumora_\\d+\\.\\d+(\\.\\d+)?_amd64\\.deb$"))
                  .match(debs.first())
                  .hasMatch())
      << debs.first().toStdString();
  const QString deb = out + QLatin1Char('/') + debs.first();

  // Its dependencies come from the libraries the program links.
  const Ran depends =
      run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb, QStringLiteral("Depends")});
  ASSERT_EQ(depends.status, 0) << depends.output.toStdString();
  for (const char* dep : {"libqt6widgets6", "libqt6svg6", "libsqlcipher", "libsodium",
                          "libxlsxwriter", "fonts-noto-cjk"})
    EXPECT_TRUE(depends.output.contains(dep)) << dep << ": " << depends.output.toStdString();

  const QString root = scratch.filePath(QStringLiteral("root"));
  const Ran unpacked = run(QStringLiteral("dpkg"), {QStringLiteral("-x"), deb, root});
  ASSERT_EQ(unpacked.status, 0) << unpacked.output.toStdString();
  const QString id = QString::fromLatin1(kDesktopId);
  const QStringList expected = {
      QStringLiteral("usr/bin/lumora"),
      QStringLiteral("usr/bin/mkdatafile"),
      QStringLiteral("usr/share/applications/") + id + QStringLiteral(".desktop"),
      QStringLiteral("usr/share/doc/lumora/copyright"),
      QStringLiteral("usr/share/icons/hicolor/256x256/apps/lumora.png"),
      QStringLiteral("usr/share/icons/hicolor/48x48/apps/lumora.png"),
      QStringLiteral("usr/share/icons/hicolor/scalable/apps/lumora.svg"),
      QStringLiteral("usr/share/lumora/car.cld"),
      QStringLiteral("usr/share/lumora/readme.htm"),
      QStringLiteral("usr/share/man/man1/lumora.1.gz"),
      QStringLiteral("usr/share/metainfo/") + id + QStringLiteral(".metainfo.xml"),
  };
  const QMap<QString, QByteArray> package = files(root);
  EXPECT_EQ(package.keys(), expected);
  const QString usr = root + QStringLiteral("/usr/");
  EXPECT_TRUE(QFileInfo(usr + QStringLiteral("bin/lumora")).isExecutable());

  const QString desktop =
      usr + QStringLiteral("share/applications/") + id + QStringLiteral(".desktop");
  const Ran validDesktop = run(QStringLiteral("desktop-file-validate"), {desktop});
  EXPECT_EQ(validDesktop.status, 0) << validDesktop.output.toStdString();
  EXPECT_TRUE(validDesktop.output.isEmpty()) << validDesktop.output.toStdString();
  const QString entry = QString::fromUtf8(readAll(desktop));
  for (const QString& line :
       {QStringLiteral("Name=Lumora车辆管理系统"), QStringLiteral("Exec=lumora"),
        QStringLiteral("Icon=lumora"), QStringLiteral("Categories=Office;")})
    EXPECT_TRUE(entry.contains(QLatin1Char('\n') + line)) << line.toStdString();

  const Ran validMetainfo =
      run(QStringLiteral("appstreamcli"),
          {QStringLiteral("validate"), QStringLiteral("--no-net"),
           usr + QStringLiteral("share/metainfo/") + id + QStringLiteral(".metainfo.xml")});
  EXPECT_EQ(validMetainfo.status, 0) << validMetainfo.output.toStdString();

  for (int size : {48, 256}) {
    const QImage png(usr + QStringLiteral("share/icons/hicolor/%1x%1/apps/lumora.png").arg(size));
    EXPECT_EQ(png.size(), QSize(size, size));
    EXPECT_TRUE(png.hasAlphaChannel());
  }
  const Ran man = run(QStringLiteral("gzip"),
                      {QStringLiteral("-dc"), usr + QStringLiteral("share/man/man1/lumora.1.gz")});
  EXPECT_EQ(man.status, 0);
  EXPECT_TRUE(man.output.startsWith(".TH LUMORA 1")) << man.output.left(200).toStdString();
  EXPECT_TRUE(readAll(usr + QStringLiteral("share/doc/lumora/copyright"))
                  .contains("License: GPL-3.0-or-later"));

  // The packaged data file is a fresh one of the program's schema, keyed
  // with the default key.
  {
    engine::Connection c;
    c.connect(usr + QStringLiteral("share/lumora/car.cld"), logic::Settings::defaultDatabaseKey());
    EXPECT_TRUE(logic::checkOpenDataFile(c).ok());
    EXPECT_EQ(c.scalar(QStringLiteral("PRAGMA user_version")).toInt(), logic::kSchemaVersion);
  }

  // A fresh user: the first start copies the data file and says where.
  const QString home = scratch.filePath(QStringLiteral("home"));
  ASSERT_TRUE(QDir().mkpath(home));
  const QString program = usr + QStringLiteral("bin/lumora");
  const QString userFolder = home + QStringLiteral("/.local/share/lumora");
  const QString data = userFolder + QStringLiteral("/data/car.cld");
  const QByteArray notice = "已为您建立新的数据文件：\n" + data.toUtf8();
  qint64 firstPid = 0;
  const QByteArray first = startInstalled(program, home, [&](const QByteArray& log, qint64 pid) {
    firstPid = pid;
    return log.contains(notice) && drawn(log, "QMessageBox") && lockHolder(data) == pid;
  });
  EXPECT_TRUE(first.contains(notice)) << first.toStdString();
  EXPECT_NE(firstPid, 0);
  struct stat copied {};
  ASSERT_EQ(::stat(QFile::encodeName(data).constData(), &copied), 0);
  EXPECT_EQ(readAll(userFolder + QStringLiteral("/readme.htm")),
            readAll(usr + QStringLiteral("share/lumora/readme.htm")));

  // The second start uses that file and says nothing of a copy.
  const QByteArray second = startInstalled(program, home, [&](const QByteArray& log, qint64 pid) {
    return drawn(log, "TLoginForm") && lockHolder(data) == pid;
  });
  EXPECT_FALSE(second.contains("已为您建立新的数据文件")) << second.toStdString();
  struct stat used {};
  ASSERT_EQ(::stat(QFile::encodeName(data).constData(), &used), 0);
  EXPECT_EQ(used.st_ino, copied.st_ino);
  const QStringList userFiles = files(userFolder).keys();
  EXPECT_TRUE(userFiles.contains(QStringLiteral("data/car.cld")));
  EXPECT_FALSE(userFiles.join(QLatin1Char(' ')).contains(QStringLiteral(".data-")))
      << userFiles.join(QLatin1Char(' ')).toStdString();

  // Nothing written in the package's folders.
  EXPECT_EQ(files(root), package);
}

}  // namespace
