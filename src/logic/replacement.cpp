#include "logic/replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <stdexcept>

#include "engine/compact.h"
#include "engine/connection.h"
#include "engine/error.h"
#include "engine/snapshot.h"
#include "logic/datafile.h"
#include "logic/schema.h"
#include "logic/upgrade.h"

namespace logic {

namespace {

std::function<void(const char*)>& hook() {
  static std::function<void(const char*)> h;
  return h;
}

void step(const char* name) {
  if (hook()) hook()(name);
}

// A failure of a file operation, with the system's text and error number
// (0 where the program found the fault itself).
class FileError : public std::runtime_error {
 public:
  explicit FileError(const QString& text, int err = 0)
      : std::runtime_error(text.toStdString()), text_(text), err_(err) {}
  const QString& text() const { return text_; }
  int err() const { return err_; }

 private:
  QString text_;
  int err_;
};

[[noreturn]] void failErrno(const QString& what, const QString& path, int err) {
  throw FileError(
      QStringLiteral("%1 %2：%3").arg(what, QDir::toNativeSeparators(path), qt_error_string(err)),
      err);
}

// What kept a file from being written, as far as the user can act on it.
enum class Cause { Unknown, Full, NotWritable, DiskError };

Cause causeOf(const std::exception& e) {
  if (auto* g = dynamic_cast<const engine::EngineError*>(&e)) {
    // A failure inside an SQL function (sqlcipher_export) comes back as a
    // plain error with the engine's text of the cause.
    struct Known {
      const char* text;
      Cause cause;
    };
    static const Known known[] = {
        {"database or disk is full", Cause::Full},
        {"attempt to write a readonly database", Cause::NotWritable},
        {"unable to open database file", Cause::NotWritable},
        {"disk I/O error", Cause::DiskError},
    };
    if (g->kind() == engine::ErrorKind::Other)
      for (const Known& k : known)
        if (g->engineText() == QLatin1String(k.text)) return k.cause;
    switch (g->kind()) {
      case engine::ErrorKind::Full:
        return Cause::Full;
      case engine::ErrorKind::ReadOnly:
      case engine::ErrorKind::CannotOpen:
        return Cause::NotWritable;
      case engine::ErrorKind::IoError:
        return Cause::DiskError;
      default:
        return Cause::Unknown;
    }
  }
  if (auto* f = dynamic_cast<const FileError*>(&e)) {
    switch (f->err()) {
      case ENOSPC:
      case EDQUOT:
      case EFBIG:
        return Cause::Full;
      case EROFS:
      case EACCES:
      case EPERM:
        return Cause::NotWritable;
      case EIO:
        return Cause::DiskError;
      default:
        return Cause::Unknown;
    }
  }
  return Cause::Unknown;
}

// The engine's or the system's own words for a failure, without what the
// program put before them.
QString ownTextOf(const std::exception& e) {
  if (auto* g = dynamic_cast<const engine::EngineError*>(&e)) return g->engineText();
  if (auto* f = dynamic_cast<const FileError*>(&e))
    return f->err() ? qt_error_string(f->err()) : f->text();
  return QString::fromUtf8(e.what());
}

// What happened, the file on a line of its own, then the engine's or the
// system's words.
QString aboutFile(const QString& what, const QString& file, const std::exception& e) {
  return what + QLatin1Char('\n') + QDir::toNativeSeparators(file) + QLatin1Char('\n') +
         ownTextOf(e);
}

void syncPath(const QString& path, bool folder) {
  const QByteArray p = QFile::encodeName(path);
  const int fd = ::open(p.constData(), O_RDONLY | O_CLOEXEC | (folder ? O_DIRECTORY : 0));
  if (fd < 0) failErrno(QStringLiteral("不能打开"), path, errno);
  if (::fsync(fd) != 0) {
    const int err = errno;
    ::close(fd);
    failErrno(QStringLiteral("不能写入磁盘"), path, err);
  }
  ::close(fd);
}

void syncFile(const QString& path) {
  syncPath(path, false);
}

void syncFolderOf(const QString& path) {
  syncPath(QFileInfo(path).absolutePath(), true);
}

void removeFile(const QString& path) {
  const QByteArray p = QFile::encodeName(path);
  if (::unlink(p.constData()) != 0 && errno != ENOENT)
    failErrno(QStringLiteral("不能删除"), path, errno);
}

// Removes a leftover of an interrupted command; a folder in its place is a
// failure (it is nothing this program wrote).
void removeLeftover(const QString& path) {
  const QFileInfo fi(path);
  if (fi.isDir() && !fi.isSymLink())
    throw FileError(QStringLiteral("%1 是一个文件夹").arg(QDir::toNativeSeparators(path)));
  if (fi.exists() || fi.isSymLink()) removeFile(path);
}

// A leftover the engine worked on, with its log and journals: a journal
// left beside a name would be played into the next file of that name.
void removeLeftoverWritten(const QString& path) {
  for (const QString& j : engine::journalsOf(path)) removeLeftover(j);
  removeLeftover(path);
}

// Removes what a failed command wrote under path; nothing is said.
void discardWritten(const QString& path) {
  QFile::remove(path);
  for (const QString& j : engine::journalsOf(path)) QFile::remove(j);
}

void renameFile(const QString& from, const QString& to) {
  const QByteArray f = QFile::encodeName(from);
  const QByteArray t = QFile::encodeName(to);
  if (::rename(f.constData(), t.constData()) != 0)
    failErrno(QStringLiteral("不能改名"), from, errno);
}

// Copies src into the new file dst and syncs it; dst is removed on failure.
void copySynced(const QString& src, const QString& dst) {
  const QByteArray s = QFile::encodeName(src);
  const QByteArray d = QFile::encodeName(dst);
  const int in = ::open(s.constData(), O_RDONLY | O_CLOEXEC);
  if (in < 0) failErrno(QStringLiteral("不能读取"), src, errno);
  const int out = ::open(d.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (out < 0) {
    const int err = errno;
    ::close(in);
    failErrno(QStringLiteral("不能写入"), dst, err);
  }
  int err = 0;
  QString what;
  QByteArray buffer(1 << 20, Qt::Uninitialized);
  for (;;) {
    const ssize_t n = ::read(in, buffer.data(), size_t(buffer.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      err = errno;
      what = QStringLiteral("不能读取");
      break;
    }
    if (n == 0) break;
    ssize_t done = 0;
    while (done < n) {
      const ssize_t w = ::write(out, buffer.constData() + done, size_t(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        err = w < 0 ? errno : ENOSPC;
        what = QStringLiteral("不能写入");
        break;
      }
      done += w;
    }
    if (err) break;
  }
  if (!err && ::fsync(out) != 0) {
    err = errno;
    what = QStringLiteral("不能写入磁盘");
  }
  ::close(in);
  if (::close(out) != 0 && !err) {
    err = errno;
    what = QStringLiteral("不能写入");
  }
  if (err) {
    ::unlink(d.constData());
    failErrno(what, err == 0 ? src : dst, err);
  }
}

// Keeps the data file under a second name: a hard link, or a copy where
// the file system has none.
void keepOld(const QString& dataFile, const QString& old) {
  const QByteArray f = QFile::encodeName(dataFile);
  const QByteArray o = QFile::encodeName(old);
  if (::link(f.constData(), o.constData()) == 0) return;
  const int err = errno;
  if (err != EPERM && err != EXDEV && err != ENOTSUP && err != EMLINK)
    failErrno(QStringLiteral("不能保留"), dataFile, err);
  copySynced(dataFile, old);
}

// What is missing from the schema in a file's summary; empty when every
// table of the schema is there with its columns in order.
QString schemaMismatch(const engine::FileSummary& s) {
  for (const auto& t : schemaTables()) {
    const auto* found = s.table(t.name);
    if (!found) return QStringLiteral("缺少数据表“%1”").arg(t.name);
    QStringList expected;
    for (const auto& c : t.columns) expected << c.name;
    if (found->columns != expected) return QStringLiteral("数据表“%1”的字段不符").arg(t.name);
  }
  return QString();
}

// A journal beside the data file would be played into whatever file
// next carries its name.
void noJournalBeside(const QString& dataFile) {
  for (const char* suffix : {"-journal", "-wal"})
    if (QFileInfo::exists(dataFile + QLatin1String(suffix)))
      throw FileError(QStringLiteral("数据文件旁有未完成的日志文件 %1")
                          .arg(QDir::toNativeSeparators(dataFile + QLatin1String(suffix))));
}

QString textOf(const std::exception& e) {
  if (auto* f = dynamic_cast<const FileError*>(&e)) return f->text();
  if (auto* g = dynamic_cast<const engine::EngineError*>(&e)) return g->message();
  return QString::fromUtf8(e.what());
}

// The file a restore or a compaction replaces: a symbolic link as the
// data file is resolved once, so that the new file is written beside the
// file the link points to and renamed over that file, and the link stays.
QString replacedFile(const QString& dataFile) {
  const QFileInfo fi(dataFile);
  const QString target = fi.isSymLink() ? fi.canonicalFilePath() : QString();
  return target.isEmpty() ? dataFile : target;
}

// Puts the checked, synced copy in the place of target (the data file or
// the file its link points to), with the connection closed meanwhile;
// returns an empty text when it is connected on the new file. Otherwise
// the data file is the old one again and the connection is reopened on it
// where that can be done; the text says why.
QString replaceDataFile(engine::Connection& live, std::unique_ptr<DataFileLock>& lock,
                        const QString& dataFile, const QString& target, const QString& copy,
                        const QString& key) {
  const QString old = oldFileBeside(target);
  auto newLock = std::make_unique<DataFileLock>(copy);
  bool renamed = false;
  try {
    // The new file gets the data file's permissions.
    struct stat st {};
    if (::stat(QFile::encodeName(target).constData(), &st) != 0 ||
        ::chmod(QFile::encodeName(copy).constData(), st.st_mode & 07777) != 0)
      failErrno(QStringLiteral("不能设置权限"), copy, errno);
    const DataFileCheck taken = newLock->take();
    if (!taken.ok()) throw FileError(dataFileMessage(taken, copy));
    step("locked");
    live.disconnect();
    step("disconnected");
    noJournalBeside(target);
    keepOld(target, old);
    step("kept");
    renameFile(copy, target);
    renamed = true;
    step("renamed");
    syncFolderOf(target);
    step("synced");
    live.connect(dataFile, key);
    step("connected");
  } catch (const std::exception& e) {
    const QString why = textOf(e);
    live.disconnect();
    QString back;
    try {
      if (renamed) {
        renameFile(old, target);
        syncFolderOf(target);
      } else {
        removeFile(copy);
        removeFile(old);
      }
      newLock.reset();
      live.connect(dataFile, key);
    } catch (const FileError& e2) {
      back = e2.text();
    } catch (const engine::EngineError& e2) {
      back = e2.message();
    }
    return back.isEmpty() ? why : why + QLatin1Char('\n') + back;
  }
  // The new file is locked and connected: the old file's lock goes now.
  lock.swap(newLock);
  newLock.reset();
  try {
    removeFile(old);
    syncFolderOf(target);
  } catch (const FileError&) {
    // The old content stays under its second name until the next run.
  }
  step("removed");
  return QString();
}

Outcome failure(const QString& message) {
  return {false, message, QString()};
}

}  // namespace

void setStepHook(std::function<void(const char*)> h) {
  hook() = std::move(h);
}

QString backupFile(const QString& folder) {
  return QDir(folder).filePath(QStringLiteral("car.clb"));
}

QString newFileBeside(const QString& target) {
  return target + QStringLiteral(".new");
}

QString oldFileBeside(const QString& target) {
  return target + QStringLiteral(".old");
}

QString compactedFile(const QString& dataFile) {
  return QFileInfo(dataFile).absoluteDir().filePath(QStringLiteral("car1.cld"));
}

Outcome backupTo(engine::Connection& live, const QString& folder, const QString& defaultFolder,
                 const QString& key) {
  const QString target = backupFile(folder);
  const QString temp = newFileBeside(target);
  // How far the backup came: what a failure did depends on it.
  enum class Stage { Preparing, Writing, Checking, Confirming } stage = Stage::Preparing;
  try {
    const QFileInfo fi(folder);
    if (!folder.isEmpty() && !fi.exists() &&
        QDir::cleanPath(fi.absoluteFilePath()) ==
            QDir::cleanPath(QFileInfo(defaultFolder).absoluteFilePath()))
      QDir().mkpath(folder);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
      throw FileError(QStringLiteral("备份文件夹不存在：%1").arg(QDir::toNativeSeparators(folder)));
    if (QFileInfo(target).isDir())
      throw FileError(
          QStringLiteral("备份文件的位置上是一个文件夹：%1").arg(QDir::toNativeSeparators(target)));
    removeLeftoverWritten(temp);
    stage = Stage::Writing;
    const engine::FileSummary taken = engine::snapshotInto(live, temp, key);
    step("written");
    stage = Stage::Checking;
    const engine::FileSummary copy = engine::inspectFile(temp, key, true);
    const QString missing = schemaMismatch(copy);
    if (!missing.isEmpty()) throw FileError(missing);
    if (!(copy == taken)) throw FileError(QStringLiteral("备份文件与数据文件不一致"));
    stage = Stage::Writing;
    syncFile(temp);
    step("checked");
    stage = Stage::Checking;
    renameFile(temp, target);
    stage = Stage::Confirming;
    step("renamed");
    syncFolderOf(target);
  } catch (const std::exception& e) {
    // After the rename car.clb is the new, complete backup.
    if (stage == Stage::Confirming)
      return failure(aboutFile(QStringLiteral("新的备份已写入备份文件，但不能确认它已存到磁盘上："),
                               target, e));
    if (stage != Stage::Preparing) discardWritten(temp);
    if (stage == Stage::Writing) {
      switch (causeOf(e)) {
        case Cause::Full:
          return failure(aboutFile(
              QStringLiteral("备份失败：备份文件夹所在的磁盘已满，新的备份文件不能写完："), temp,
              e));
        case Cause::NotWritable:
          return failure(aboutFile(
              QStringLiteral("备份失败：备份文件夹不能写入，新的备份文件不能建立或写入："), temp,
              e));
        case Cause::DiskError:
          return failure(
              aboutFile(QStringLiteral("备份失败：写入新的备份文件时磁盘出错："), temp, e));
        case Cause::Unknown:
          break;
      }
    }
    return failure(QStringLiteral("备份失败：") + textOf(e));
  }
  return {true, QString(), QString()};
}

Outcome restoreFrom(engine::Connection& live, std::unique_ptr<DataFileLock>& lock,
                    const QString& dataFile, const QString& candidate, const QString& key) {
  const QString unchanged = QStringLiteral("当前数据未作任何改动。");
  const QString notABackup = QStringLiteral("还原失败：所选文件不是有效的数据备份，") + unchanged;
  if (!QFileInfo(candidate).isFile())
    return failure(QStringLiteral("还原失败：所选的还原文件不存在或不是文件，") + unchanged);
  // A leftover of an interrupted command is never a backup (and would be
  // removed before it is copied).
  const QString target = replacedFile(dataFile);
  const QString chosen = QFileInfo(candidate).canonicalFilePath();
  for (const QString& leftover : {newFileBeside(target), oldFileBeside(target)})
    if (chosen == QFileInfo(leftover).canonicalFilePath()) return failure(notABackup);
  // Read only: the user's file is never written.
  try {
    engine::inspectFile(candidate, key, false);
  } catch (const engine::EngineError&) {
    return failure(notABackup);
  }
  const QString copy = newFileBeside(target);
  bool written = false;
  try {
    removeLeftoverWritten(copy);
    removeLeftover(oldFileBeside(target));
    written = true;
    // Through the engine: a candidate in WAL mode has its last commits in
    // its log.
    engine::copyFileInto(candidate, copy, key);
    syncFile(copy);
    step("written");
  } catch (const std::exception& e) {
    if (written) discardWritten(copy);
    switch (causeOf(e)) {
      case Cause::Full:
        return failure(aboutFile(QStringLiteral("还原失败：数据文件所在的磁盘已满，"
                                                "数据文件的新副本不能写完："),
                                 copy, e) +
                       QLatin1Char('\n') + unchanged);
      case Cause::NotWritable:
        return failure(aboutFile(QStringLiteral("还原失败：数据文件所在的文件夹不能写入，"
                                                "数据文件的新副本不能建立或写入："),
                                 copy, e) +
                       QLatin1Char('\n') + unchanged);
      case Cause::DiskError:
        return failure(aboutFile(QStringLiteral("还原失败：复制所选文件时磁盘出错："), copy, e) +
                       QLatin1Char('\n') + unchanged);
      case Cause::Unknown:
        break;
    }
    // What the engine could not read in the candidate makes it no backup.
    if (dynamic_cast<const engine::EngineError*>(&e)) return failure(notABackup);
    return failure(QStringLiteral("还原失败：") + textOf(e) + QLatin1Char('\n') + unchanged);
  }
  // Checked against the schema of its version, and upgraded when older.
  RestoredCopy checked;
  try {
    checked = prepareRestoredCopy(copy, dataFile, key);
  } catch (const std::exception& e) {
    discardWritten(copy);
    // The program's own copy that cannot be read says nothing about the
    // candidate.
    if (causeOf(e) != Cause::Unknown)
      return failure(aboutFile(QStringLiteral("还原失败：不能读取数据文件的新副本："), copy, e) +
                     QLatin1Char('\n') + unchanged);
    return failure(notABackup);
  }
  if (!checked.ok) {
    discardWritten(copy);
    return failure(checked.refusal.isEmpty()
                       ? notABackup
                       : QStringLiteral("还原失败：") + checked.refusal + unchanged);
  }
  step("checked");
  const QString failed = replaceDataFile(live, lock, dataFile, target, copy, key);
  if (!failed.isEmpty())
    return failure(QStringLiteral("还原失败：") + failed + QLatin1Char('\n') +
                   (live.isConnected() ? unchanged : QString()));
  return {true, checked.notice, QString()};
}

Outcome compactDataFile(engine::Connection& live, std::unique_ptr<DataFileLock>& lock,
                        const QString& dataFile, const QString& key) {
  const QString target = replacedFile(dataFile);
  const QString copy = compactedFile(target);
  const QString failed =
      QStringLiteral("压缩失败,可能是其它程序也打开了此数据库，请退出其它程序后再试。");
  try {
    removeLeftoverWritten(copy);
    removeLeftover(oldFileBeside(target));
    const engine::FileSummary before = engine::summarize(live);
    live.disconnect();
    engine::compactInto(dataFile, copy, key);
    step("written");
    const engine::FileSummary after = engine::inspectFile(copy, key, true);
    if (!(after == before)) throw FileError(QStringLiteral("压缩后的数据文件与原文件不一致"));
    syncFile(copy);
    step("checked");
  } catch (const std::exception& e) {
    QString detail = textOf(e);
    discardWritten(copy);
    try {
      if (!live.isConnected()) live.connect(dataFile, key);
    } catch (const engine::EngineError& e2) {
      detail += QLatin1Char('\n') + e2.message();
    }
    switch (causeOf(e)) {
      case Cause::Full:
        return Outcome{false, failed + QStringLiteral("\n数据文件所在的磁盘已满。"), detail};
      case Cause::NotWritable:
        return Outcome{false, failed + QStringLiteral("\n数据文件所在的文件夹不能写入。"), detail};
      case Cause::DiskError:
        return Outcome{false, failed + QStringLiteral("\n读写数据文件所在的磁盘时出错。"), detail};
      case Cause::Unknown:
        break;
    }
    return Outcome{false, failed, detail};
  }
  const QString why = replaceDataFile(live, lock, dataFile, target, copy, key);
  if (!why.isEmpty()) return Outcome{false, failed, why};
  return {true, QString(), QString()};
}

}  // namespace logic
