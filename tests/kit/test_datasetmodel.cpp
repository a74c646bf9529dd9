// The grid model stays consistent through every change of its dataset.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

#include "kit/datasetmodel.h"
#include "support/fixture.h"

namespace {

TEST(DatasetModel, PassesTheModelTesterThroughOpenFilterDeleteAndClose) {
  testsupport::TestApp app;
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
  ds.setRecNo(4);
  ds.deleteCurrent();
  EXPECT_EQ(model.rowCount(), 9);
  ds.setRecNo(2);
  ds.setField(QStringLiteral("金额"), 1.234);
  ds.post();
  EXPECT_EQ(model.index(2, 3).data().toString(), QStringLiteral("1.23"));
  ds.close();
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_EQ(model.columnCount(), 0);
}

}  // namespace
