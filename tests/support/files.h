#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace testsupport {

// The bytes of a file; empty when it cannot be read.
QByteArray bytesOf(const QString& path);
// The names in a folder, hidden ones and folders included, sorted.
QStringList filesIn(const QString& folder);
// Runs fn in a child process and gives its exit status (-signal when it
// was killed). The child ends with _exit, so nothing of the parent's is
// torn down in it.
int inChild(const std::function<int()>& fn);
// Takes from this privileged process the rights to pass over file
// permissions, so that a read-only folder refuses it as it refuses any user.
void dropFileOverrides();
// The process holding the flock on a file, from the kernel's list; 0: none.
qint64 lockHolder(const QString& file);

}  // namespace testsupport
