/*
 * Prepares an installed program's folder for the current user: creates it, brings the manual's
 * copy up to date and, when it has no entry "data", builds that folder under a temporary name and
 * renames it into place. The order is what protects the data: the file is written and synced, then
 * its staging folder, and only then does the rename make it visible as "data". Problems come back
 * as a DataFileCheck in the result, while a manual that cannot be refreshed does not stop the
 * start.
 */
#include "logic/userfolder.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <cerrno>

namespace logic {

namespace {

// Sorts an errno value into the kinds the caller can report, with the system's text as detail:
// EDQUOT gives Full, EROFS gives ReadOnly, and an unlisted value such as EIO gives Other.
DataFileCheck systemProblem(int err) {
  if (err == ENOSPC || err == EDQUOT) return {DataFileProblem::Full, qt_error_string(err)};
  if (err == EACCES || err == EPERM || err == EROFS)
    return {DataFileProblem::ReadOnly, qt_error_string(err)};
  return {DataFileProblem::Other, qt_error_string(err)};
}

// Also used on folders, with O_DIRECTORY: syncing a file does not by itself put its entry in the
// folder on the disk.
bool syncPath(const QString& path, int flags) {
  const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

// The package's manual, when the user's copy is missing or another.
void refreshManual(const ProgramPaths& paths) {
  QFile packaged(paths.packagedManual());
  if (!packaged.open(QIODevice::ReadOnly)) return;
  const QByteArray bytes = packaged.readAll();
  QFile copy(paths.manualFile());
  // Compares the whole contents, so an identical copy is not written again and one that differs in
  // a single byte is.
  if (copy.open(QIODevice::ReadOnly) && copy.readAll() == bytes) return;
  copy.close();
  // A manual that cannot be copied is said missing when it is asked for.
  QSaveFile out(paths.manualFile());
  // QSaveFile writes to a temporary file and replaces the manual only in commit, so a short write
  // leaves the old copy as it was.
  if (out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size()) out.commit();
}

// The fresh data file into folder/car.cld, on the disk before it returns.
DataFileCheck copyFreshDataFile(const QString& from, const QString& folder) {
  QFile in(from);
  if (!in.open(QIODevice::ReadOnly)) return {DataFileProblem::Missing, from};
  const QByteArray bytes = in.readAll();
  const QString to = folder + QStringLiteral("/car.cld");
  // O_EXCL makes an existing car.cld an error instead of overwriting it; mode 0600 keeps the file
  // to its owner.
  const int fd =
      ::open(QFile::encodeName(to).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return systemProblem(errno);
  qsizetype done = 0;
  // write may take only part of the bytes: if 4096 of 10000 are taken, the next round starts at
  // offset 4096 with 5904 left. An interrupted call is repeated from the same offset.
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Saved before close, which can change errno. A return of 0 sets no errno and is reported as
      // a full disk.
      const int err = n < 0 ? errno : ENOSPC;
      ::close(fd);
      return systemProblem(err);
    }
    done += n;
  }
  const int synced = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  if (synced != 0) return systemProblem(synced);
  return {};
}

}  // namespace

UserFolderSetUp setUpUserFolder(const ProgramPaths& paths) {
  UserFolderSetUp out;
  if (!paths.installed()) return out;
  if (!QDir().mkpath(paths.folder)) {
    out.check = {DataFileProblem::Other,
                 QStringLiteral("无法建立文件夹：") + QDir::toNativeSeparators(paths.folder)};
    return out;
  }
  refreshManual(paths);
  const QFileInfo data(paths.dataFolder());
  // exists() follows links and is false for a dangling one, so isSymLink is asked too: such a link
  // also counts as an entry "data" and is left alone.
  if (data.exists() || data.isSymLink()) return out;

  // Staged beside the target because a rename cannot cross file systems. Until auto-removal is
  // switched off below, each return deletes the staging folder with its contents.
  QTemporaryDir staging(paths.folder + QStringLiteral(".data-XXXXXX"));
  if (!staging.isValid()) {
    out.check = {DataFileProblem::ReadOnly, staging.errorString()};
    return out;
  }
  QFile::setPermissions(staging.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  out.check = copyFreshDataFile(paths.freshDataFile(), staging.path());
  if (!out.check.ok()) return out;
  if (!syncPath(staging.path(), O_RDONLY | O_DIRECTORY)) {
    out.check = systemProblem(errno);
    return out;
  }
  // Never over a "data" that appeared meanwhile (another start).
  const QByteArray from = QFile::encodeName(staging.path());
  const QByteArray to = QFile::encodeName(paths.dataFolder());
  int renamed = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
  // A file system without that flag: a plain rename, which refuses a
  // "data" folder that holds anything.
  if (renamed != 0 && errno == EINVAL) renamed = ::rename(from.constData(), to.constData());
  if (renamed != 0) {
    // These two codes mean that another start put its "data" there first. That folder is kept, the
    // staging copy is dropped, and the result stays without a problem and with copiedDataFile
    // false.
    if (errno != EEXIST && errno != ENOTEMPTY) out.check = systemProblem(errno);
    return out;
  }
  staging.setAutoRemove(false);
  // Flushes the parent folder, which holds the renamed entry.
  syncPath(paths.folder, O_RDONLY | O_DIRECTORY);
  out.copiedDataFile = true;
  return out;
}

QString firstStartNotice(const ProgramPaths& paths) {
  return QStringLiteral("已为您建立新的数据文件：\n") + QDir::toNativeSeparators(paths.dataFile()) +
         QStringLiteral("\n备份、设置文件和操作手册也在这个文件夹中：\n") +
         QDir::toNativeSeparators(QDir::cleanPath(paths.folder));
}

}  // namespace logic
