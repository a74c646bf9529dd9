#pragma once

#include <QString>
#include <memory>

#include "kit/context.h"
#include "logic/settings.h"

class QApplication;
class QLabel;
class TtovikDMForm;
struct Windows;

// The program body: splash, connect, create every window, apply the input
// method, then the login window runs the session.
class Program {
 public:
  explicit Program(const logic::ProgramPaths& paths);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Splash, connection, windows, input method. On a failure shows the
  // engine's message in an error box and returns false; the data file is
  // left as it was (a missing one is never created).
  bool start();
  // Shows the login window; the session ends when it closes.
  void showLogin();

  TtovikDMForm& dm() { return *dm_; }
  Windows* windows() { return windows_.get(); }
  AppContext& context() { return ctx_; }

 private:
  logic::Settings settings_;
  std::unique_ptr<TtovikDMForm> dm_;
  Session session_;
  AppContext ctx_;
  std::unique_ptr<QLabel> splash_;
  std::unique_ptr<Windows> windows_;
};

// Runs the whole program; returns the process's exit status, non-zero when
// the data file could not be opened.
int runProgram(QApplication& app);
