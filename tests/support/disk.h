#pragma once

#include <QString>
#include <QTemporaryDir>

namespace testsupport {

// A small file system of its own (tmpfs), mounted for the object's
// lifetime; ok() is false where mounting is not allowed.
class SmallDisk {
 public:
  explicit SmallDisk(qint64 bytes);
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  bool ok() const { return ok_; }
  QString path() const { return dir_.path(); }
  // Gives whatever space is left to one file, and leaves keep bytes free
  // by shortening it again.
  void fill(qint64 keep = 0);

 private:
  QTemporaryDir dir_;
  bool ok_ = false;
};

}  // namespace testsupport
