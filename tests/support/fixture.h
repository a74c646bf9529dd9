#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

#include "engine/connection.h"
#include "kit/context.h"
#include "kit/tovikDM.h"
#include "logic/settings.h"
#include "platform/testing.h"

namespace testsupport {

// A program folder in a temporary directory with a fresh data file at
// data/car.cld; the executable's path is folder + "lumora".
class ProgramFolder {
 public:
  explicit ProgramFolder(const QString& subfolder = QString());
  logic::ProgramPaths paths;
  QString key() const { return logic::Settings::defaultDatabaseKey(); }

 private:
  QTemporaryDir dir_;
};

// Copies a fresh data file (made once per process) to path.
void copyFreshDataFile(const QString& path);

// A whole program on the offscreen platform: doubles answering dialogs, a
// program folder, the connected data module, the session and, on demand,
// every window.
class TestApp {
 public:
  TestApp();
  ~TestApp();

  platform::testing::Doubles doubles;
  ProgramFolder folder;
  logic::Settings settings;
  TtovikDMForm dm;
  Session session;
  AppContext ctx;

  // Direct data-file access for arranging and asserting.
  int exec(const QString& sql, const engine::Params& params = {});
  engine::ResultSet rows(const QString& sql, const engine::Params& params = {});
  qint64 count(const QString& table);
};

// The windows of some subsystems, each group created in the given order.
template <class... Groups>
struct WindowsOf : Groups... {
  explicit WindowsOf(AppContext& ctx) : Groups(ctx)... {}
};

// A test program with the windows W, created at first use and destroyed
// before the connection closes.
template <class W>
class TestAppWith : public TestApp {
 public:
  ~TestAppWith() { windows_.reset(); }
  W& windows() {
    if (!windows_) windows_ = std::make_unique<W>(ctx);
    return *windows_;
  }

 private:
  std::unique_ptr<W> windows_;
};

class AppTest : public ::testing::Test {
 protected:
  TestApp app;
};

template <class W>
class AppTestWith : public ::testing::Test {
 protected:
  TestAppWith<W> app;
};

}  // namespace testsupport
