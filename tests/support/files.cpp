/*
 * Reads files and folders, runs a function in a forked process, gives up file permission overrides
 * and finds the process holding a flock.
 */
#include "support/files.h"

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cstdio>

namespace testsupport {

QByteArray bytesOf(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList filesIn(const QString& folder) {
  return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                                QDir::Name);
}

int inChild(const std::function<int()>& fn) {
  // Empties the stdio buffers first, or parent and child could both write out the same pending
  // text.
  fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    int rc = 99;
    try {
      rc = fn();
    } catch (...) {
      rc = 98;
    }
    _exit(rc);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // Exit code 3 gives 3, and death by SIGKILL gives -9.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

void dropFileOverrides() {
  __user_cap_header_struct hdr{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2] = {};
  syscall(SYS_capget, &hdr, data);
  // Clearing permitted as well as effective keeps the caller from raising them again with capset.
  for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
    data[cap / 32].effective &= ~(1u << (cap % 32));
    data[cap / 32].permitted &= ~(1u << (cap % 32));
  }
  syscall(SYS_capset, &hdr, data);
}

qint64 lockHolder(const QString& file) {
  struct stat st {};
  if (::stat(QFile::encodeName(file).constData(), &st) != 0) return 0;
  QFile f(QStringLiteral("/proc/locks"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  // "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF"; waiters have "->".
  for (const QByteArray& line : f.readAll().split('\n')) {
    const QList<QByteArray> w = line.simplified().split(' ');
    // The "->" of a waiter shifts its fields by one, so w[1] is not FLOCK and the line is skipped.
    if (w.size() < 6 || w[1] != "FLOCK") continue;
    // The third part of 08:01:5678 is the inode, 5678, and the field before it is the PID.
    if (w[5].split(':').value(2).toULongLong() == quint64(st.st_ino)) return w[4].toLongLong();
  }
  return 0;
}

}  // namespace testsupport
