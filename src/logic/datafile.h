#pragma once

#include <QString>
#include <functional>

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
  Altered,   // tables of another build, or statements of its own (triggers, views)
  Newer,     // of a schema version newer than the program's
  ReadOnly,  // the file or its folder cannot be written
  Full,      // the disk holding it is full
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
// Before connecting: the data file's folder takes a new file (the
// engine's journal goes there). A file is created and removed at once.
DataFileCheck checkDataFolder(const QString& dataFile);
// What a failed connect to the data file means.
DataFileCheck dataFileProblem(const engine::EngineError& e);
// On an open connection: the file's schema version is not newer than the
// program's, the tables of that version are there as declared (see
// schemaDifference), and the file can be written (a write that is rolled
// back, so the file keeps its bytes). A file of an older version passes
// and is then upgraded (logic/upgrade).
DataFileCheck checkOpenDataFile(engine::Connection& c);

// One program per data file: an exclusive flock on the data file itself,
// held while the object lives. The lock belongs to the file (its inode),
// whatever name, symbolic link or hard link reaches it, and ends with the
// process however it ends. flock, unlike a POSIX record lock, is not
// dropped when the database library closes a descriptor of its own, and
// does not meet the library's record locks. A file that is renamed over
// the data file (a restore, a compaction) is to be locked before the
// rename. The descriptor is closed last, after every connection to the
// file: closing it drops the process's record locks on the file.
// A file renamed over the path between the open and the flock leaves the
// lock on a file that no longer carries the name: take() then locks the
// file that does.
class DataFileLock {
 public:
  explicit DataFileLock(const QString& dataFile);
  ~DataFileLock();
  DataFileLock(const DataFileLock&) = delete;
  DataFileLock& operator=(const DataFileLock&) = delete;

  // InUse when another program holds the lock (this process included,
  // through another DataFileLock); Missing when there is no file.
  DataFileCheck take();
  bool isTaken() const { return fd_ >= 0; }

 private:
  QString file_;
  int fd_ = -1;
};

// Tests run hook in take(), between the open of the path and the flock.
void setLockHook(std::function<void()> hook);

}  // namespace logic
