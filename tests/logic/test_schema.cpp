// The declarations of the tables: the lists that follow from them, and the
// rules a new table, column, index or function must keep so that older
// files upgrade to it.
#include <gtest/gtest.h>

#include <QSet>
#include <QTemporaryDir>

#include "engine/connection.h"
#include "logic/cleanup.h"
#include "logic/schema.h"
#include "logic/settings.h"
#include "logic/upgrade.h"
#include "support/version1.h"

inline void PrintTo(const QString& s, std::ostream* os) {
  *os << '"' << s.toStdString() << '"';
}

namespace {

QString q(const char* s) {
  return QString::fromUtf8(s);
}

QStringList utf8(std::initializer_list<const char*> items) {
  QStringList out;
  for (const char* s : items) out << q(s);
  return out;
}

// What a vehicle's deletion and the cleanup remove, in this order.
TEST(Declarations, TheTablesOfAVehicleAreTheSeventeenInTheirOrder) {
  EXPECT_EQ(logic::movementTables(),
            utf8({"保险费用", "出车登记", "公里数登记", "过路费用", "回车登记", "轮胎费用",
                  "年审费用", "蓬靠费用", "其它费用", "燃料费用", "事故记录", "违章记录",
                  "维修登记", "维修费用", "维修取车", "洗车费用", "养路费用"}));
  // Plates that stay when their vehicle goes.
  for (const char* kept : {"车辆档案", "车辆预警", "每日提醒", "车辆今日提醒", "费用合计"})
    EXPECT_FALSE(logic::tableDef(q(kept)).belongsToVehicle()) << kept;
}

TEST(Declarations, CleanupEmptiesEveryTableDeclaredAVehiclesAndNoOther) {
  QTemporaryDir dir;
  const QString file = dir.path() + QStringLiteral("/car.cld");
  const QString key = logic::Settings::defaultDatabaseKey();
  logic::writeFreshDataFile(file, key, QStringLiteral("9735"));
  engine::Connection c;
  c.connect(file, key);
  testsupport::fillEveryTable(c);
  const auto before = testsupport::everyRow(c);
  logic::cleanUp(c);
  const auto after = testsupport::everyRow(c);
  for (const auto& t : logic::schemaTables()) {
    SCOPED_TRACE(t.name.toStdString());
    ASSERT_FALSE(before.value(t.name).isEmpty());
    if (t.belongsToVehicle())
      EXPECT_TRUE(after.value(t.name).isEmpty());
    else
      EXPECT_EQ(after.value(t.name), before.value(t.name));
  }
}

// A column added after the first version is appended by ALTER TABLE: it
// goes last and needs a default for the rows already there. Whatever a
// version brings lies within the versions the program knows.
TEST(Declarations, WhatEachVersionAddsCanBeAddedToAnOlderFile) {
  QSet<QString> tables, indexes, functions;
  for (const auto& t : logic::schemaTables()) {
    SCOPED_TRACE(t.name.toStdString());
    EXPECT_FALSE(tables.contains(t.name));
    tables.insert(t.name);
    EXPECT_GE(t.since, 1);
    EXPECT_LE(t.since, logic::kSchemaVersion);
    int last = t.since;
    QSet<QString> columns;
    for (const auto& col : t.columns) {
      SCOPED_TRACE(col.name.toStdString());
      EXPECT_FALSE(columns.contains(col.name));
      columns.insert(col.name);
      EXPECT_GE(col.since, last) << "a later column goes after the earlier ones";
      EXPECT_LE(col.since, logic::kSchemaVersion);
      last = col.since;
      if (col.since > t.since) {
        EXPECT_FALSE(col.defaultValue.isEmpty()) << "a column added to old rows needs a default";
        EXPECT_FALSE(col.isKey());
      }
    }
    for (const auto& ix : t.indexes) {
      EXPECT_FALSE(indexes.contains(ix.name)) << ix.name.toStdString();
      indexes.insert(ix.name);
      EXPECT_GE(ix.since, t.since);
      EXPECT_LE(ix.since, logic::kSchemaVersion);
      for (const QString& col : ix.columns) {
        ASSERT_NE(t.column(col), nullptr) << col.toStdString();
        EXPECT_LE(t.column(col)->since, ix.since);
      }
    }
    if (t.belongsToVehicle()) {
      EXPECT_NE(t.column(q("车牌号码")), nullptr);
    }
  }
  for (const auto& e : logic::permissionCatalogue()) {
    EXPECT_FALSE(functions.contains(e.function)) << e.function.toStdString();
    functions.insert(e.function);
    EXPECT_FALSE(e.category.isEmpty());
  }
  // One step from each version to the next.
  const auto& steps = logic::upgradeSteps();
  ASSERT_EQ(int(steps.size()), logic::kSchemaVersion - 1);
  for (size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(steps[i].from, int(i) + 1);
    EXPECT_FALSE(steps[i].done.isEmpty()) << "a version that adds nothing";
  }
}

// The first upgrade: the dispatch register reads its order and date range
// through an index.
TEST(Declarations, Version2IndexesTheDispatchTime) {
  const auto& steps = logic::upgradeSteps();
  ASSERT_FALSE(steps.empty());
  EXPECT_EQ(steps[0].done, QStringList{q("为数据表“出车登记”的字段“出车时间”建立索引")});
  EXPECT_TRUE(logic::createStatements(2).contains(
      q("create index [ix_出车登记_date] on [出车登记] ([出车时间])")));
  EXPECT_FALSE(logic::createStatements(1).contains(
      q("create index [ix_出车登记_date] on [出车登记] ([出车时间])")));
}

// Version 3 brings the function "数据导入" of the registers' "导入", and
// nothing else.
TEST(Declarations, Version3AddsTheImportFunction) {
  const auto& steps = logic::upgradeSteps();
  ASSERT_GE(steps.size(), 2u);
  EXPECT_EQ(steps[1].from, 2);
  EXPECT_EQ(
      steps[1].done,
      QStringList{q("新增系统功能“数据导入”（系统维护），除超级用户外的操作人员暂不允许操作")});
  EXPECT_EQ(logic::createStatements(3), logic::createStatements(2));
  const auto v2 = logic::permissionCatalogueAt(2), v3 = logic::permissionCatalogueAt(3);
  ASSERT_EQ(v3.size(), v2.size() + 1);
  EXPECT_EQ(v3.back().function, q("数据导入"));
  EXPECT_EQ(v3.back().category, q("系统维护"));
}

}  // namespace
