#pragma once

#include <QDate>
#include <QtGlobal>
#include <cstdint>

namespace engine {
class Connection;
}

namespace logic {

// Sample records for trying the program out and for the benchmarks: the
// lookup lists, vehicles that use them, drivers, and rows in every movement
// and cost table and in 车辆预警. The same options give the same rows.
struct SampleOptions {
  int vehicles = 20;  // also the number of drivers
  int rows = 200;     // rows in each movement and cost table, and in 车辆预警
  std::uint32_t seed = 1;
  int months = 24;  // dates lie in the months before `today`, up to `today`
  QDate today;      // invalid: the current date
};

struct SampleSummary {
  int vehicles = 0;
  int drivers = 0;
  int tables = 0;  // tables that received `rows` rows each
  qint64 totalRows = 0;
};

// Fills an open data file that holds the schema and the initial data (and no
// records yet), one transaction per table. Throws EngineError.
SampleSummary fillSampleData(engine::Connection& c, const SampleOptions& options);

}  // namespace logic
