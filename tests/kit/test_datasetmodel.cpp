// The grid model stays consistent through every change of its dataset.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <functional>

#include "engine/error.h"
#include "kit/tovikDM.h"

#include "kit/datasetmodel.h"
#include "support/fixture.h"

namespace {

// In Fatal mode the tester aborts the run at the first inconsistent signal or index, so the steps
// between the expectations are checked too. It must be attached before the dataset is set to see
// every change.
TEST(DatasetModel, PassesTheModelTesterThroughOpenFilterDeleteAndClose) {
  testsupport::TestApp app;
  // Ten dates and three plates spread over the rows: 京A1 falls on i = 1, 4, ... 28, which gives
  // the 10 rows expected after filtering.
  for (int i = 0; i < 30; ++i)
    app.exec(QStringLiteral("insert into [燃料费用] ([日期],[车牌号码],[金额]) values(:d,:p,:j)"),
             {{QStringLiteral("d"), QDate(2026, 12, 1).addDays(i % 10)},
              {QStringLiteral("p"), QStringLiteral("京A%1").arg(i % 3)},
              {QStringLiteral("j"), 10.5 * i}});
  engine::Dataset& ds = app.dm.ADODS_rlfy;
  DatasetModel model;
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  model.setDataset(&ds);
  EXPECT_EQ(model.rowCount(), 0);
  ds.open();
  EXPECT_EQ(model.rowCount(), 30);
  EXPECT_EQ(model.columnCount(), 6);
  EXPECT_EQ(model.headerData(3, Qt::Horizontal).toString(), QStringLiteral("金额"));
  EXPECT_EQ(model.index(0, 1).data().toString(), QStringLiteral("2026-12-01"));
  EXPECT_EQ(model.index(0, 1).data(DatasetModel::RawRole).toDate(), QDate(2026, 12, 1));
  ds.setFilter(engine::Filter::cond(QStringLiteral("车牌号码"), engine::Filter::Op::Eq,
                                    QStringLiteral("京A1")));
  ds.setFiltered(true);
  EXPECT_EQ(model.rowCount(), 10);
  // Record numbers count from zero, like the model's rows: the record changed below at number 2 is
  // read back from model row 2.
  ds.setRecNo(4);
  ds.deleteCurrent();
  EXPECT_EQ(model.rowCount(), 9);
  ds.setRecNo(2);
  ds.setField(QStringLiteral("金额"), 1.234);
  ds.post();
  // The grid shows amounts with two decimals, so 1.234 appears as 1.23; RawRole above gives the
  // value without the display text.
  EXPECT_EQ(model.index(2, 3).data().toString(), QStringLiteral("1.23"));
  ds.close();
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_EQ(model.columnCount(), 0);
}

// 车辆档案 has no auto-number: a vehicle is changed and deleted by its plate
// as read. A delete elsewhere hands the rowid of the vehicle shown to the
// next new vehicle; the change of the vehicle shown then fails and the new
// vehicle stays as it is.
TEST(VehicleRows, AreChangedAndDeletedByTheirPlateNeverByARowid) {
  const QString plate = QStringLiteral("车牌号码"), note = QStringLiteral("备注");
  const struct {
    const char* name;
    std::function<void(engine::Dataset&)> act;
  } cases[] = {
      {"edit",
       [&](engine::Dataset& ds) {
         ds.setField(note, QStringLiteral("改"));
         ds.post();
       }},
      {"batch edit",
       [&](engine::Dataset& ds) {
         ds.setBatchMode(true);
         ds.setField(note, QStringLiteral("改"));
         ds.post();
         ds.updateBatch();
       }},
      {"delete", [](engine::Dataset& ds) { ds.deleteCurrent(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh database for each case, because the case itself deletes and inserts vehicles.
    testsupport::TestApp app;
    const auto insert = [&](const char* p) {
      app.exec(QStringLiteral("insert into [车辆档案] ([车牌号码],[备注]) values(:p,'原')"),
               {{QStringLiteral("p"), QString::fromUtf8(p)}});
    };
    insert("京A00001");
    insert("京B00002");
    engine::Dataset& ds = app.dm.ADODS_clda;
    ds.open();
    ds.setRecNo(1);
    ASSERT_EQ(ds.field(plate).toString(), QStringLiteral("京B00002"));
    const auto rowidOf = [&](const char* p) {
      return app
          .rows(QStringLiteral("select rowid from [车辆档案] where [车牌号码]=:p"),
                {{QStringLiteral("p"), QString::fromUtf8(p)}})
          .at(0, 0)
          .toLongLong();
    };
    // Remembered before the delete, because afterwards nothing in the table tells which rowid the
    // vehicle had.
    const qint64 shown = rowidOf("京B00002");
    // This goes past the dataset, which still holds 京B00002 as its current record. The deleted row
    // had the highest rowid, and SQLite gives a new row the highest one plus one, so 京C00003
    // receives the same number.
    app.exec(QStringLiteral("delete from [车辆档案] where [车牌号码]='京B00002'"));
    insert("京C00003");
    // The precondition of the whole case: with a different rowid, a change addressed by rowid
    // would fail as well and the test could not tell the two apart.
    ASSERT_EQ(rowidOf("京C00003"), shown);
    EXPECT_THROW(c.act(ds), engine::EngineError);
    const auto file =
        app.rows(QStringLiteral("select [车牌号码],[备注] from [车辆档案] order by [车牌号码]"));
    // 京A00001 and 京C00003 remain; sorted by plate, the new vehicle is row 1, with its own remark
    // intact.
    ASSERT_EQ(file.rowCount(), 2);
    EXPECT_EQ(file.at(1, 0).toString(), QStringLiteral("京C00003"));
    EXPECT_EQ(file.at(1, 1).toString(), QStringLiteral("原"));
    ds.close();
  }
}

// A changed plate is the key of the next change.
TEST(VehicleRows, AChangedPlateAddressesTheNextChange) {
  testsupport::TestApp app;
  app.exec(QStringLiteral("insert into [车辆档案] ([车牌号码]) values('京A00001')"));
  engine::Dataset& ds = app.dm.ADODS_clda;
  ds.open();
  ds.setField(QStringLiteral("车牌号码"), QStringLiteral("京A00009"));
  ds.post();
  // This change has to look for 京A00009. Had the dataset kept 京A00001 as the key from opening, it
  // would find no row.
  ds.setField(QStringLiteral("备注"), QStringLiteral("新"));
  ds.post();
  const auto file = app.rows(QStringLiteral("select [车牌号码],[备注] from [车辆档案]"));
  ASSERT_EQ(file.rowCount(), 1);
  EXPECT_EQ(file.at(0, 0).toString(), QStringLiteral("京A00009"));
  EXPECT_EQ(file.at(0, 1).toString(), QStringLiteral("新"));
  // The delete goes by the changed plate as well, so the table ends up empty.
  ds.deleteCurrent();
  EXPECT_EQ(app.count(QStringLiteral("车辆档案")), 0);
}

}  // namespace
