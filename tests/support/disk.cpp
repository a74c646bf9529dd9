/*
 * Mounts a tmpfs of limited size on a temporary directory and can fill it, so that code can meet a
 * full disk.
 */
#include "support/disk.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QProcess>

namespace testsupport {

SmallDisk::SmallDisk(qint64 bytes) {
  ok_ = dir_.isValid() &&
        QProcess::execute(
            QStringLiteral("mount"),
            {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
             QStringLiteral("size=%1").arg(bytes), QStringLiteral("tmpfs"), dir_.path()}) == 0;
}

SmallDisk::~SmallDisk() {
  // Runs before dir_ is destroyed, so the mount is gone when QTemporaryDir removes the directory.
  if (ok_) QProcess::execute(QStringLiteral("umount"), {dir_.path()});
}

void SmallDisk::fill(qint64 keep) {
  const QByteArray name = QFile::encodeName(dir_.path() + QStringLiteral("/filler"));
  const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  const QByteArray block(4096, 'x');
  off_t size = 0;
  for (;;) {
    const ssize_t n = ::write(fd, block.constData(), size_t(block.size()));
    if (n <= 0) break;
    size += n;
  }
  // With 40960 bytes written and keep 4096, the file is cut to 36864; a keep of size or more cuts
  // it to 0.
  if (keep > 0 && ::ftruncate(fd, size > keep ? size - keep : 0) != 0) {
    // The disk stays full.
  }
  ::close(fd);
}

}  // namespace testsupport
