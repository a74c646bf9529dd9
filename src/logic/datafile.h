#pragma once

#include <QLockFile>
#include <QString>

namespace engine {
class Connection;
class EngineError;
}  // namespace engine

namespace logic {

// What keeps the program from using its data file.
enum class DataFileProblem {
  None,
  Missing,
  Folder,    // a folder stands where the file should be
  InUse,     // open in another copy of this program
  NotOurs,   // not a data file of this program, or keyed with another key
  Damaged,   // unreadable pages or tables missing
  ReadOnly,  // the file or its folder cannot be written
  Busy,      // locked by another program
  Other,
};

struct DataFileCheck {
  DataFileProblem problem = DataFileProblem::None;
  QString detail;  // the engine's or the system's text, or what is missing
  bool ok() const { return problem == DataFileProblem::None; }
};

// The text for the user: what is wrong, the data file's full path and the
// detail. Holds no key.
QString dataFileMessage(const DataFileCheck& check, const QString& dataFile);

// Before anything opens the file: it must exist and be a file.
DataFileCheck checkDataFilePath(const QString& dataFile);
// What a failed connect to the data file means.
DataFileCheck dataFileProblem(const engine::EngineError& e);
// On an open connection: the program's tables are there and the file can
// be written (a write that is rolled back, so the file keeps its bytes).
DataFileCheck checkOpenDataFile(engine::Connection& c);

// One program per data file: a lock file beside it ("car.cld.lock"), held
// while the object lives. A lock left by a program that has ended is
// taken over; one held by a running program is never, however old.
class DataFileLock {
 public:
  explicit DataFileLock(const QString& dataFile);
  DataFileLock(const DataFileLock&) = delete;
  DataFileLock& operator=(const DataFileLock&) = delete;

  // InUse when another program holds the lock (this process included),
  // ReadOnly when the folder cannot be written.
  DataFileCheck take();
  bool isTaken() const { return lock_.isLocked(); }
  QString fileName() const { return lock_.fileName(); }

  static QString lockFileFor(const QString& dataFile);

 private:
  QLockFile lock_;
};

}  // namespace logic
