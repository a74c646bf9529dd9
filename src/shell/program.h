#pragma once

#include <QString>
#include <functional>
#include <future>
#include <memory>

#include "kit/context.h"
#include "logic/datafile.h"
#include "logic/settings.h"

class QApplication;
class QLabel;
class TtovikDMForm;
struct Windows;
namespace engine {
class Connection;
}
namespace logic {
class DataFileLock;
}

// The program body: splash, connect, create every window, apply the input
// method, then the login window runs the session.
class Program {
 public:
  explicit Program(const logic::ProgramPaths& paths);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Splash, lock, connection, windows, input method. A data file that is
  // missing, a folder, in use by another copy of the program, foreign,
  // damaged, of a newer version or not writable is named in an error box
  // before any other window shows, and start returns false; no file is
  // created or changed (a missing data file is never created); the refusal
  // is also written to standard error. A data file of an older version is
  // upgraded (a copy of it kept beside it) and the user told so before the
  // login window shows; a failed upgrade is a refusal that leaves the file
  // as it was. The lock on the data file is held while the program lives.
  // Installed, the user's data folder is set up first (logic/userfolder);
  // the first start's copy of the fresh data file is told once.
  bool start();
  // Starts opening the data file (path, lock, connection, checks) on a
  // thread of its own, before or beside the rest of the start; start()
  // waits for it. Called by start() when nobody did before.
  void beginOpening();
  // Destroys the windows and closes the connection while the application
  // object still exists; the lock stays until the program goes.
  void finish();
  // Shows the login window; the session ends when it closes.
  void showLogin();

  TtovikDMForm& dm() { return *dm_; }
  Windows* windows() { return windows_.get(); }
  AppContext& context() { return ctx_; }

  // Runs on the connection right after it opens, before it is checked.
  // Tests use it where the file system cannot refuse a privileged writer
  // (e.g. "PRAGMA query_only" for a read-only data file).
  void setAfterConnect(std::function<void(engine::Connection&)> fn) {
    afterConnect_ = std::move(fn);
  }

 private:
  // Path, lock, connection and checks; safe to run beside the creation of
  // the windows.
  logic::DataFileCheck openDataFile();

  logic::Settings settings_;
  std::unique_ptr<logic::DataFileLock> lock_;
  std::function<void(engine::Connection&)> afterConnect_;
  std::unique_ptr<TtovikDMForm> dm_;
  Session session_;
  AppContext ctx_;
  std::unique_ptr<QLabel> splash_;
  std::unique_ptr<Windows> windows_;
  std::future<logic::DataFileCheck> opening_;
  QString upgradeNotice_;     // what the upgrade of an older data file did
  QString firstStartNotice_;  // where the first start put the data file
};

// Keeps the data-file key and passwords out of memory dumps: no core
// files, and no attaching by other processes of the user. Called first in
// main.
void keepSecretsOutOfDumps();

// The running program's executable, read without an application object.
QString executablePath();

// Runs the whole program; returns the process's exit status, 1 when the
// data file could not be used.
int runProgram(int& argc, char** argv);
