#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace engine {
class Connection;
}

namespace logic {

class DataFileLock;

// The commands that write a whole data file: a backup into a folder, a
// restore from a backup file and the compaction of the data file. Each
// writes a new file beside its target, checks it, syncs it and renames it
// over the target, so that the target holds the old content or the new
// content entire at every moment, whatever fails or kills the process.
// A failure leaves the previous files as they were, removes what the
// command wrote and keeps (or reopens) the connection on the data file.

// What came of a command: when it failed, the text for the user and,
// where that text is fixed, what the engine or the system said. A restore
// that upgraded the restored file says so in message.
struct Outcome {
  bool ok = false;
  QString message;
  QString detail;
};

// The names beside their target. A leftover of an interrupted command is
// never taken for its target; the next run of the command removes it.
QString backupFile(const QString& folder);       // folder joined with "car.clb"
QString newFileBeside(const QString& target);    // target + ".new"
QString oldFileBeside(const QString& target);    // target + ".old"
QString compactedFile(const QString& dataFile);  // "car1.cld" beside the data file

// Writes a snapshot of the open connection's data file into folder (the
// path box's text, untrimmed) as car.clb: the snapshot, its check
// (opens with the key, integrity, the schema's tables, the same rows,
// counters and version as the data file at the snapshot), sync, rename,
// sync of the folder. defaultFolder is created when it is the target and
// missing; any other missing folder is a failure. The connection stays
// open. A failure of that last sync is said as such: car.clb holds the
// new backup then.
Outcome backupTo(engine::Connection& live, const QString& folder, const QString& defaultFolder,
                 const QString& key);

// Restore and compaction: a symbolic link as the data file stays, the
// file it points to is replaced by a copy written beside that file. A
// restore reads its candidate through the engine (a file in WAL mode with
// its log) and writes the copy in the program's journal mode.
//
// Replaces the data file by a checked copy of candidate (the path as
// typed). The candidate must be a file that opens with the key; it is only
// read. Its copy beside the data file must pass the integrity check, be of
// a schema version not newer than the program's, hold every table of that
// version's schema with its columns in order as declared, and no trigger
// or view; an older copy is then upgraded (logic/upgrade). The data file's lock moves to the
// new file before it takes the data file's name, and the old file's lock
// is released after; the old file is kept under a second name until the
// connection on the new file is open, and put back when that fails.
Outcome restoreFrom(engine::Connection& live, std::unique_ptr<DataFileLock>& lock,
                    const QString& dataFile, const QString& candidate, const QString& key);

// Compacts the data file into car1.cld, checks the copy against the data
// file (tables, rows, indexes, counters, version), and replaces the data
// file by it in the same way as a restore. On any failure the connection
// is reopened on the unchanged data file.
Outcome compactDataFile(engine::Connection& live, std::unique_ptr<DataFileLock>& lock,
                        const QString& dataFile, const QString& key);

// Tests end the process at a named step of a command to see what a kill
// there leaves behind. Called with each step's name as it is reached.
void setStepHook(std::function<void(const char* step)> hook);

}  // namespace logic
