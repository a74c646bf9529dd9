#pragma once

#include <QString>
#include <QTemporaryFile>

namespace platform {

// Files the program writes for the user (exports, backups) are written
// beside their target and renamed over it when complete. They get the mode
// of any new file the user makes: 0666 less the umask, whether or not the
// target existed before (a replaced file is a new file).

// 0666 less the process's umask, e.g. 0644 under umask 022.
unsigned ordinaryFileMode();

// Finishes a completely written file: gives it the ordinary mode, flushes
// it to the disk and renames it over the target (atomically where the file
// system allows). On failure the target is untouched, the written file is
// left to the caller, and error says why.
bool finishUserFile(const QString& written, const QString& target, QString* error);

// A file for the user written under a temporary name in its target's folder
// and put in the target's place by finish(). Until then the target is
// untouched; a file never finished is removed.
class UserFile {
 public:
  explicit UserFile(const QString& target);
  // Creates the temporary file, open for writing; false with the reason
  // when the folder is missing or cannot be written.
  bool open(QString* error);
  QTemporaryFile& file() { return temp_; }
  QString writtenName() const { return temp_.fileName(); }
  // Closes the written file and puts it in the target's place.
  bool finish(QString* error);

 private:
  QString target_;
  QTemporaryFile temp_;
};

}  // namespace platform
