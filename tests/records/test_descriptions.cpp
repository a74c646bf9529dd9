// The descriptions of the records' registers and reports against the
// schema of a fresh data file.
#include <gtest/gtest.h>

#include "kit/descriptioncheck.h"
#include "kit/registerwindow.h"
#include "records/clda.h"
#include "records/cldareport.h"
#include "records/formdescriptions.h"
#include "records/jsry.h"
#include "records/jsryreport.h"
#include "records/records_fixture.h"

namespace {

using DescriptionTest = testsupport::WindowsTest;

QStringList columnsOf(engine::Dataset& ds) {
  ds.open();
  const QStringList out = ds.fieldNames();
  ds.close();
  return out;
}

TEST_F(DescriptionTest, EveryRegisterOfTheSubsystemFitsTheSchema) {
  const std::vector<RegisterDescriptor> all = records::registerDescriptions();
  ASSERT_FALSE(all.empty());
  for (const RegisterDescriptor& d : all) {
    SCOPED_TRACE(d.caption.toStdString());
    EXPECT_EQ(registerProblems(app.dm, d), QStringList());
  }
}

TEST_F(DescriptionTest, EveryRegisterAndReportFitsTheSchema) {
  Windows& w = app.windows();
  const struct {
    const char* name;
    RegisterDescriptor d;
    const ListReport* report;
  } cases[] = {
      {"vehicles", vehicleRegister(), w.cldareport},
      {"drivers", driverRegister(), w.jsryreport},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(registerProblems(app.dm, c.d), QStringList());
    EXPECT_EQ(reportProblems(c.report->layout(), columnsOf(app.dm.*(c.d.dataset))), QStringList());
  }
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
         d.query = RegisterDescriptor::Query::DateRange;
         d.dateColumn = QStringLiteral("购入日期");
         d.dateTime = true;
       },
       "time-of-day flag"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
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
