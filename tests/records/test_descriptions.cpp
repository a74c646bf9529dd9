// The descriptions of the records against the schema of a fresh data
// file, and a spoiled description caught.
#include <gtest/gtest.h>

#include "kit/descriptioncheck.h"
#include "kit/registerwindow.h"
#include "records/clda.h"
#include "records/cldareport.h"
#include "records/descriptions.h"
#include "records/jsry.h"
#include "records/jsryreport.h"
#include "records/records_fixture.h"

namespace {

using DescriptionTest = testsupport::WindowsTest;

// Compares the register and report descriptions with the columns of a real data file, then damages
// copies of them to show that the checks notice. Registers are checked with the data module at
// hand, while a report layout is checked against a plain list of column names, which the helper
// here gets by opening a dataset, reading its field names and closing it again.
QStringList columnsOf(engine::Dataset& ds) {
  ds.open();
  const QStringList out = ds.fieldNames();
  ds.close();
  return out;
}

TEST_F(DescriptionTest, EveryDescriptionOfTheSubsystemFitsTheSchema) {
  const Descriptions& d = records::descriptions();
  // An empty set would give no problems either, so both lists must hold something before the
  // comparison means anything.
  ASSERT_FALSE(d.registers.empty());
  ASSERT_FALSE(d.reports.empty());
  EXPECT_EQ(descriptionProblems(app.dm, d), QStringList());
}

TEST_F(DescriptionTest, AFaultyDescriptionIsReported) {
  const struct {
    const char* name;
    std::function<void(RegisterDescriptor&)> spoil;
    const char* problem;
  } cases[] = {
      {"width missing", [](RegisterDescriptor& d) { d.widths.removeLast(); }, "widths for"},
      {"search column", [](RegisterDescriptor& d) { d.searchColumns << QStringLiteral("车牌"); },
       "search column"},
      {"date column",
       [](RegisterDescriptor& d) {
         // The column itself exists; the time-of-day flag is what disagrees with it, so one
         // problem is expected and not two.
         d.query = RegisterDescriptor::Query::DateRange;
         d.dateColumn = QStringLiteral("购入日期");
         d.dateTime = true;
       },
       "time-of-day flag"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new copy for each case keeps one fault from carrying over into the next.
    RegisterDescriptor d = vehicleRegister();
    c.spoil(d);
    const QStringList problems = registerProblems(app.dm, d);
    ASSERT_EQ(problems.size(), 1) << problems.join(QStringLiteral("; ")).toStdString();
    EXPECT_TRUE(problems.first().contains(QString::fromUtf8(c.problem)))
        << problems.first().toStdString();
  }
  reports::ReportLayout layout = app.windows().cldareport->layout();
  layout.columns.push_back({QStringLiteral("x"), QStringLiteral("不存在"), 10});
  EXPECT_EQ(reportProblems(layout, columnsOf(app.dm.ADODS_clda)).size(), 1);
}

}  // namespace
