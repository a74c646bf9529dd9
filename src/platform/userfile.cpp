/*
 * Writes a user's file under a temporary name and swaps it in once complete, so a failure part way
 * leaves the old target as it was. The order of calls is open(), writing through file(), then
 * finish(). finish() relies on finishUserFile(), which on Unix sets the mode and flushes the data
 * before the rename.
 */
#include "platform/userfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <system_error>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#else
#include <filesystem>
#endif

namespace platform {

#ifdef Q_OS_UNIX
namespace {

QString reason(int err) {
  return QString::fromLocal8Bit(std::error_code(err, std::generic_category()).message().c_str());
}

// The umask without changing it, where the system tells (Linux 4.7 and later).
bool umaskFromProc(mode_t* mask) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return false;
  // Reads until an empty result instead of trusting the file's size, which /proc gives as 0. Blank
  // lines still hold their line break and do not end the loop.
  for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
    if (!line.startsWith("Umask:")) continue;
    bool ok = false;
    // The value is octal: "Umask:\t0022" gives 0022, which is 18 in decimal.
    const uint value = line.mid(6).trimmed().toUInt(&ok, 8);
    if (ok) *mask = mode_t(value);
    return ok;
  }
  return false;
}

mode_t currentUmask() {
  mode_t mask = 0;
  if (umaskFromProc(&mask)) return mask;
  // Elsewhere the only way to read it is to set it and put it back.
  static std::mutex m;
  const std::lock_guard<std::mutex> lock(m);
  // A strict mask for the brief gap: a file another thread creates meanwhile gets too few rights
  // rather than too many. The lock only keeps callers of this function apart.
  mask = ::umask(0077);
  ::umask(mask);
  return mask;
}

}  // namespace
#endif

unsigned ordinaryFileMode() {
#ifdef Q_OS_UNIX
  // A umask of 027 gives 0640: write is dropped for the group, and everything for others.
  return unsigned(0666 & ~currentUmask());
#else
  return 0666;
#endif
}

// The temporary file sits in the target's own folder, because a rename cannot cross file systems.
// The target is made absolute, so a later change of working directory does not move it.
UserFile::UserFile(const QString& target)
    : target_(QFileInfo(target).absoluteFilePath()),
      temp_(QFileInfo(target).absoluteDir().filePath(QStringLiteral(".lumora-XXXXXX.tmp"))) {}

bool UserFile::open(QString* error) {
  if (!QFileInfo(target_).absoluteDir().exists()) {
    if (error) *error = QStringLiteral("文件夹不存在");
    return false;
  }
  if (temp_.open()) return true;
  if (error) *error = temp_.errorString();
  return false;
}

bool UserFile::finish(QString* error) {
  // Closing writes out what Qt still buffers; the flush and rename below would otherwise miss it.
  temp_.close();
  // On failure automatic removal stays on, so the temporary file goes when this object does.
  if (!finishUserFile(temp_.fileName(), target_, error)) return false;
  temp_.setAutoRemove(false);  // it is the target now
  return true;
}

bool finishUserFile(const QString& written, const QString& target, QString* error) {
  const QByteArray from = QFile::encodeName(written);
  const QByteArray to = QFile::encodeName(target);
#ifdef Q_OS_UNIX
  auto fail = [error](int err) {
    if (error) *error = reason(err);
    return false;
  };
  const int fd = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail(errno);
  int err = 0;
  // The data must reach the disk before the rename; otherwise a crash could leave the target's
  // name on an incomplete file. The error is saved at once, as close() may change errno.
  if (::fchmod(fd, mode_t(ordinaryFileMode())) != 0 || ::fsync(fd) != 0) err = errno;
  ::close(fd);
  if (err) return fail(err);
  if (::rename(from.constData(), to.constData()) != 0) return fail(errno);
  // The new name lasts once the folder is on the disk too.
  const QByteArray folder = QFile::encodeName(QFileInfo(target).absolutePath());
  const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The target is already in place here, so a folder that cannot be opened or flushed does not
  // count as failure.
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
#else
  std::error_code ec;
  // Replaces an existing target, which QFile::rename() would refuse to do.
  std::filesystem::rename(std::filesystem::path(from.toStdString()),
                          std::filesystem::path(to.toStdString()), ec);
  if (ec) {
    if (error) *error = QString::fromLocal8Bit(ec.message().c_str());
    return false;
  }
  return true;
#endif
}

}  // namespace platform
