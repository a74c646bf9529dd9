#include "logic/datafile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "engine/connection.h"
#include "engine/error.h"
#include "logic/schema.h"
#include "logic/schemacheck.h"
#include "logic/upgrade.h"

namespace logic {

QString dataFileMessage(const DataFileCheck& check, const QString& dataFile) {
  QString what;
  switch (check.problem) {
    case DataFileProblem::None:
      return QString();
    case DataFileProblem::Missing:
      what = QStringLiteral("数据文件不存在：");
      break;
    case DataFileProblem::Folder:
      what = QStringLiteral("数据文件的位置上是一个文件夹，不是数据文件：");
      break;
    case DataFileProblem::InUse:
      what = QStringLiteral("数据文件已在本程序的另一个窗口中打开：");
      break;
    case DataFileProblem::NotOurs:
      what = QStringLiteral("这不是本程序的数据文件，或者它的密码与设置文件中的数据库密码不符：");
      break;
    case DataFileProblem::Damaged:
      what = QStringLiteral("数据文件已损坏：");
      break;
    case DataFileProblem::Altered:
      what = QStringLiteral("数据文件的结构与本程序的不符：");
      break;
    case DataFileProblem::Newer:
      // The detail says both versions.
      return check.detail + QLatin1Char('\n') + dataFile;
    case DataFileProblem::ReadOnly:
      what = QStringLiteral("数据文件不能写入（文件或它所在的文件夹是只读的）：");
      break;
    case DataFileProblem::Full:
      what = QStringLiteral("数据文件所在的磁盘已满，不能写入：");
      break;
    case DataFileProblem::Busy:
      what = QStringLiteral("数据文件正被其他程序使用：");
      break;
    case DataFileProblem::Other:
      what = QStringLiteral("无法打开数据文件：");
      break;
  }
  // The path on a line of its own, so that a long one wraps by itself.
  QString text = what + QLatin1Char('\n') + dataFile;
  if (!check.detail.isEmpty()) text += QLatin1Char('\n') + check.detail;
  return text;
}

DataFileCheck checkDataFilePath(const QString& dataFile) {
  const QFileInfo fi(dataFile);
  if (fi.isDir()) return {DataFileProblem::Folder, QString()};
  if (!fi.exists()) return {DataFileProblem::Missing, QString()};
  if (!fi.isFile()) return {DataFileProblem::Other, QStringLiteral("不是普通文件")};
  if (fi.size() == 0) return {DataFileProblem::Damaged, QStringLiteral("文件是空的（0 字节）")};
  return {};
}

DataFileCheck checkDataFolder(const QString& dataFile) {
  QByteArray name = QFile::encodeName(dataFile + QStringLiteral("-probe-XXXXXX"));
  const int fd = ::mkstemp(name.data());
  if (fd < 0) {
    const int err = errno;
    if (err == ENOSPC || err == EDQUOT) return {DataFileProblem::Full, qt_error_string(err)};
    return {DataFileProblem::ReadOnly, qt_error_string(err)};
  }
  ::close(fd);
  ::unlink(name.constData());
  return {};
}

DataFileCheck dataFileProblem(const engine::EngineError& e) {
  switch (e.kind()) {
    case engine::ErrorKind::NotADatabase:
      return {DataFileProblem::NotOurs, e.engineText()};
    case engine::ErrorKind::Corrupt:
      return {DataFileProblem::Damaged, e.engineText()};
    case engine::ErrorKind::ReadOnly:
      return {DataFileProblem::ReadOnly, e.engineText()};
    case engine::ErrorKind::Busy:
      return {DataFileProblem::Busy, e.engineText()};
    case engine::ErrorKind::Full:
      return {DataFileProblem::Full, e.engineText()};
    default:
      return {DataFileProblem::Other, e.engineText()};
  }
}

DataFileCheck checkOpenDataFile(engine::Connection& c) {
  try {
    const int version = int(c.scalar(QStringLiteral("PRAGMA user_version")).toLongLong());
    if (version > kSchemaVersion) return {DataFileProblem::Newer, newerVersionText(version)};
    const SchemaDifference differs = schemaDifference(c, std::max(version, 1));
    // What is missing is damage; what is there but other than declared is
    // another build's.
    if (!differs.none())
      return {differs.missing ? DataFileProblem::Damaged : DataFileProblem::Altered, differs.text};
    if (version < 1)
      return {DataFileProblem::Damaged, QStringLiteral("数据文件的版本（%1）未知").arg(version)};
  } catch (const engine::EngineError& e) {
    return dataFileProblem(e);
  }
  // A real write, since permission bits tell nothing to a privileged user:
  // the header's user version is written back unchanged (through a
  // journal beside the file) and rolled back.
  try {
    c.execute(QStringLiteral("BEGIN IMMEDIATE"));
    try {
      const qint64 version = c.scalar(QStringLiteral("PRAGMA user_version")).toLongLong();
      c.execute(QStringLiteral("PRAGMA user_version = %1").arg(version));
    } catch (...) {
      try {
        c.execute(QStringLiteral("ROLLBACK"));
      } catch (const engine::EngineError&) {
        // The first failure is the one to tell.
      }
      throw;
    }
    c.execute(QStringLiteral("ROLLBACK"));
  } catch (const engine::EngineError& e) {
    switch (e.kind()) {
      case engine::ErrorKind::Busy:
      case engine::ErrorKind::Full:
        return dataFileProblem(e);
      default:
        return {DataFileProblem::ReadOnly, e.engineText()};
    }
  }
  return {};
}

DataFileLock::DataFileLock(const QString& dataFile) : file_(dataFile) {}

DataFileLock::~DataFileLock() {
  if (fd_ >= 0) ::close(fd_);
}

namespace {

std::function<void()>& lockHook() {
  static std::function<void()> h;
  return h;
}

}  // namespace

void setLockHook(std::function<void()> hook) {
  lockHook() = std::move(hook);
}

DataFileCheck DataFileLock::take() {
  if (fd_ >= 0) return {};
  const QByteArray path = QFile::encodeName(file_);
  // A restore or a compaction renames its new file over the path with the
  // lock already on that file; a lock taken on the file it replaced would
  // let a second program in. Each round locks the file the path names at
  // its open; the rounds end when that is still the path's file.
  for (int round = 0; round < 100; ++round) {
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      const int err = errno;
      if (err == ENOENT) return {DataFileProblem::Missing, QString()};
      return {DataFileProblem::Other, qt_error_string(err)};
    }
    if (lockHook()) lockHook()();
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int err = errno;
      ::close(fd);
      if (err == EWOULDBLOCK) return {DataFileProblem::InUse, QString()};
      return {DataFileProblem::Other, qt_error_string(err)};
    }
    struct stat held {};
    struct stat named {};
    if (::fstat(fd, &held) != 0) {
      const int err = errno;
      ::close(fd);
      return {DataFileProblem::Other, qt_error_string(err)};
    }
    const bool same = ::stat(path.constData(), &named) == 0 && held.st_dev == named.st_dev &&
                      held.st_ino == named.st_ino;
    if (same) {
      fd_ = fd;
      return {};
    }
    ::close(fd);
  }
  return {DataFileProblem::Other, QStringLiteral("数据文件在加锁时一再被替换")};
}

}  // namespace logic
