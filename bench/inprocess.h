#pragma once

// What the in-process window benchmarks share: a stopwatch, the median of
// the timed rounds, and the program's context over a data file with the
// test doubles answering (modal windows run a scripted step).

#include <QDateTime>
#include <algorithm>
#include <chrono>
#include <vector>

#include "kit/context.h"
#include "kit/tovikDM.h"
#include "logic/settings.h"
#include "platform/testing.h"

inline double msSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

inline double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// Connected to the file with the settings' key; today is the machine's.
struct BenchProgram {
  platform::testing::Doubles doubles;
  logic::Settings settings{QString{}};
  TtovikDMForm dm;
  Session session;
  AppContext ctx;

  explicit BenchProgram(const QString& file)
      : ctx{dm, session, logic::ProgramPaths::fromExecutable(file), settings, {}} {
    doubles.clock.time = QDateTime(QDate::currentDate(), QTime(12, 0));
    dm.connect(file, settings.databaseKey());
  }
};
