/*
 * Checks the sample data generator by filling temporary data files and querying them with SQL.
 * Each SampleFile copies a fresh file, connects and fills it in its constructor, so a test starts
 * with finished data. The first two tests compare tables as text, to show that the rows depend on
 * the options and not on the file's version. The others check counts, lookup values, dates, money
 * and the arithmetic between columns against the constants behind smallOptions.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <cmath>

#include "engine/connection.h"
#include "logic/sampledata.h"
#include "logic/schema.h"
#include "logic/settings.h"
#include "support/fixture.h"

namespace {

// A fixed day keeps the generated dates and the expected range independent of the clock.
const QDate kToday(2026, 12, 15);
constexpr int kVehicles = 5;
constexpr int kRows = 20;

logic::SampleOptions smallOptions(std::uint32_t seed = 7) {
  logic::SampleOptions o;
  o.vehicles = kVehicles;
  o.rows = kRows;
  o.seed = seed;
  o.months = 24;
  o.today = kToday;
  return o;
}

// A fresh data file in a folder of its own, filled with sample records.
struct SampleFile {
  explicit SampleFile(const logic::SampleOptions& o = smallOptions()) {
    const QString path = dir.filePath(QStringLiteral("car.cld"));
    testsupport::copyFreshDataFile(path);
    c.connect(path, logic::Settings::defaultDatabaseKey());
    summary = logic::fillSampleData(c, o);
  }
  engine::ResultSet rows(const QString& sql) { return c.select(sql); }
  qint64 number(const QString& sql) { return c.scalar(sql).toLongLong(); }

  // Members are destroyed in reverse order, so dir has to stay above c: the connection goes first
  // and the folder is removed after it.
  QTemporaryDir dir;
  engine::Connection c;
  logic::SampleSummary summary;
};

QString q(const char* s) {
  return QString::fromUtf8(s);
}

// Every row of a table, in table order, as one text.
// The rows of a table, of the columns given (none: all of them).
QString dump(SampleFile& f, const QString& table, const QStringList& columns = {}) {
  // An empty column list selects all columns. The values follow one another in rowid order, each
  // ended by a bar, so a change of value or of row order shows up in the text.
  QStringList cols;
  for (const QString& c : columns) cols << QLatin1Char('[') + c + QLatin1Char(']');
  const auto rs = f.rows(QStringLiteral("select ") +
                         (cols.isEmpty() ? QStringLiteral("*") : cols.join(QLatin1Char(','))) +
                         QStringLiteral(" from [") + table + QStringLiteral("] order by rowid"));
  QString out;
  for (const auto& v : rs.cells) out += v.toString() + QLatin1Char('|');
  return out;
}

// The tables that receive kRows rows each.
QStringList rowTables() {
  return logic::movementTables() + QStringList{q("车辆预警")};
}

TEST(SampleData, SameOptionsGiveTheSameRowsAndAnotherSeedOthers) {
  // a and b share seed 7 and must match table by table; other uses seed 8 and must differ in the
  // tables named below.
  SampleFile a, b, other(smallOptions(8));
  for (const auto& t : logic::schemaTables()) {
    if (t.name == q("操作人员")) continue;  // password hash with a salt of its own
    EXPECT_EQ(dump(a, t.name), dump(b, t.name)) << t.name.toStdString();
  }
  for (const char* t : {"车辆档案", "驾驶人员", "燃料费用", "出车登记"})
    EXPECT_NE(dump(a, q(t)), dump(other, q(t))) << t;
}

// A file of an earlier version takes the same rows as one of today.
TEST(SampleData, AFileOfVersion1TakesTheSameRows) {
  SampleFile today;
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("car.cld"));
  const QString key = logic::Settings::defaultDatabaseKey();
  logic::writeFreshDataFile(path, key, QStringLiteral("9735"), 1);
  engine::Connection c;
  c.connect(path, key);
  logic::fillSampleData(c, smallOptions());
  // Filling must leave the file at version 1; if it were upgraded, the comparison below would no
  // longer cover the old schema.
  EXPECT_EQ(c.scalar(QStringLiteral("PRAGMA user_version")).toInt(), 1);
  for (const QString& t : rowTables()) {
    QString rows;
    const auto rs =
        c.select(QStringLiteral("select * from [") + t + QStringLiteral("] order by rowid"));
    for (const auto& v : rs.cells) rows += v.toString() + QLatin1Char('|');
    // Today's file has the columns of later versions after them.
    EXPECT_EQ(rows, dump(today, t, rs.columns)) << t.toStdString();
  }
}

TEST(SampleData, FillsEveryTableWithValuesOfItsLists) {
  SampleFile f;
  EXPECT_EQ(f.summary.vehicles, kVehicles);
  // The summary counts the tables that take kRows rows each; 车辆档案 and 驾驶人员 take kVehicles rows and
  // are not among them.
  EXPECT_EQ(f.summary.tables, rowTables().size());
  EXPECT_EQ(f.number(q("select count(*) from [车辆档案]")), kVehicles);
  EXPECT_EQ(f.number(q("select count(*) from [驾驶人员]")), kVehicles);
  for (const auto& t : rowTables())
    EXPECT_EQ(f.number(QStringLiteral("select count(*) from [") + t + QStringLiteral("]")), kRows)
        << t.toStdString();

  // Plates: province, letter, five letters or digits.
  const QRegularExpression plate(
      q("^[京津沪渝冀豫云辽黑湘皖鲁苏浙赣鄂桂甘晋蒙陕吉闽贵粤川]"
        "[A-HJ-NP-Z][0-9A-HJ-NP-Z]{5}$"));
  for (const auto& v : f.rows(q("select [车牌号码] from [车辆档案]")).cells)
    EXPECT_TRUE(plate.match(v.toString()).hasMatch()) << v.toString().toStdString();

  // What a vehicle names is in its lookup list; every record's plate is a vehicle.
  const struct {
    const char* column;
    const char* list;
  } lookups[] = {{"车辆品牌", "车辆品牌"}, {"车辆型号", "车辆型号"}, {"车辆类型", "车辆类型"},
                 {"车辆颜色", "车辆颜色"}, {"所属部门", "部门名称"}, {"驾驶员", "驾驶人员"}};
  for (const auto& l : lookups) {
    // A lookup table's value column carries the table's own name, except that drivers are found by
    // 姓名.
    const QString listColumn = q(l.list) == q("驾驶人员") ? q("姓名") : q(l.list);
    EXPECT_EQ(f.number(QStringLiteral("select count(*) from [车辆档案] where [%1] not in "
                                      "(select [%3] from [%2])")
                           .arg(q(l.column), q(l.list), listColumn)),
              0)
        << l.column;
  }
  for (const auto& t : rowTables())
    EXPECT_EQ(f.number(QStringLiteral("select count(*) from [%1] where [车牌号码] not in "
                                      "(select [车牌号码] from [车辆档案])")
                           .arg(t)),
              0)
        << t.toStdString();
  EXPECT_EQ(f.number(q("select count(*) from [车辆预警] where [预警类型] not in "
                       "(select [预警类型] from [预警类型])")),
            0);
  EXPECT_EQ(f.number(q("select count(*) from [驾驶人员] where [性别] not in ('男','女') or "
                       "[学历] not in ('小学','初中','高中','中专','大专','本科','研究生')")),
            0);
}

TEST(SampleData, DatesLieInTheRangeAndMoneyHasTwoDecimals) {
  SampleFile f;
  // The 24 months repeat the value in smallOptions. With kToday, the range runs from 2024-12-15 to
  // 2026-12-15, and warnings may reach 2027-03-15.
  const QString first = kToday.addMonths(-24).toString(engine::kDateFormat);
  const QString last = kToday.toString(engine::kDateFormat);
  // Warnings also fall due in the months ahead.
  const QString lastWarning = kToday.addMonths(3).toString(engine::kDateFormat);
  for (const auto& t : rowTables()) {
    for (const auto& col : logic::tableDef(t).columns) {
      // Cutting to ten characters drops the time of a DATETIME. Otherwise 2026-12-15 08:30:00
      // would sort after 2026-12-15 as text and fail the upper bound on the last day.
      const QString sql = QStringLiteral(
                              "select min(substr([%2],1,10)), max(substr([%2],1,10)), "
                              "count([%2]) from [%1]")
                              .arg(t, col.name);
      if (col.type == QStringLiteral("DATE") || col.type == QStringLiteral("DATETIME")) {
        const auto rs = f.rows(sql);
        const QString where = t + QLatin1Char('.') + col.name;
        // The sample's warnings are all open: none was done.
        if (t == q("车辆预警") && col.name == q("完成日期")) {
          EXPECT_EQ(rs.at(0, 2).toLongLong(), 0);
          continue;
        }
        // SQL's count skips nulls, so kRows here means that each row has a date.
        EXPECT_EQ(rs.at(0, 2).toLongLong(), kRows) << where.toStdString();
        EXPECT_GE(rs.at(0, 0).toString(), first) << where.toStdString();
        EXPECT_LE(rs.at(0, 1).toString(), t == q("车辆预警") ? lastWarning : last)
            << where.toStdString();
      } else if (col.type == QStringLiteral("MONEY")) {
        for (const auto& v :
             f.rows(QStringLiteral("select [%2] from [%1]").arg(t, col.name)).cells) {
          // 12.34 comes out as a whole number of cents, while 12.345 would be off by about half a
          // cent. The tolerance is needed because doubles hold most decimal fractions inexactly.
          const double cents = v.toDouble() * 100.0;
          EXPECT_NEAR(cents, std::round(cents), 1e-6) << t.toStdString() << col.name.toStdString();
        }
      }
    }
  }
}

// Turns money into whole cents, so that sums and products compare exactly: 12.5 becomes 1250.
qint64 cents(const engine::Value& v) {
  return std::llround(v.toDouble() * 100.0);
}

TEST(SampleData, MovementRowsKeepTheirRules) {
  SampleFile f;
  // Slip numbers are unique; each return belongs to its dispatch.
  EXPECT_EQ(f.number(q("select count(distinct [派车单号]) from [出车登记]")), kRows);
  // Only returns that agree with their dispatch in plate and driver, do not precede it and cover a
  // positive mileage difference are counted. Unique slip numbers let each return join at most one
  // dispatch, so duplicates cannot make up for a failing row.
  EXPECT_EQ(f.number(q("select count(*) from [回车登记] h join [出车登记] c on "
                       "h.[派车单号]=c.[派车单号] where h.[车牌号码]=c.[车牌号码] and "
                       "h.[驾驶员]=c.[驾驶员] and h.[回车时间]>=c.[出车时间] and "
                       "h.[本次行程]=h.[回车里程]-c.[出车里程] and h.[本次行程]>0")),
            kRows);

  // Mileage registrations chain per vehicle.
  const auto reg =
      f.rows(q("select [车牌号码],[月初里程数],[月末里程数],[本月里程] from "
               "[公里数登记] order by [车牌号码],[登记日期],[编号]"));
  for (int i = 0; i < reg.rowCount(); ++i) {
    EXPECT_EQ(reg.at(i, 3).toLongLong(), reg.at(i, 2).toLongLong() - reg.at(i, 1).toLongLong());
    EXPECT_GT(reg.at(i, 3).toLongLong(), 0);
    // Sorting by plate and date makes a vehicle's registrations neighbours; its first one has no
    // predecessor to check. After a month from 1000 to 1800, the next must begin at 1800.
    if (i > 0 && reg.at(i, 0) == reg.at(i - 1, 0)) {
      EXPECT_EQ(reg.at(i, 1).toLongLong(), reg.at(i - 1, 2).toLongLong()) << i;
    }
  }

  // 合计 of a repair is its ten amounts and the labour charge.
  const auto repairs = f.rows(q("select * from [维修费用]"));
  for (int r = 0; r < repairs.rowCount(); ++r) {
    // Adding whole cents avoids the drift that adding eleven doubles could bring.
    qint64 sum = cents(repairs.value(r, q("工时费")));
    for (int k = 1; k <= 10; ++k) sum += cents(repairs.value(r, q("金额%1").arg(k)));
    EXPECT_EQ(cents(repairs.value(r, q("合计"))), sum) << r;
  }

  // Quantity times unit price.
  const struct {
    const char* table;
    const char* quantity;
  } totals[] = {{"洗车费用", "洗车次数"}, {"轮胎费用", "数量"}, {"蓬靠费用", "数量"}};
  for (const auto& t : totals) {
    const auto rs = f.rows(QStringLiteral("select [%2],[单价金额],[合计金额] from [%1]")
                               .arg(q(t.table), q(t.quantity)));
    // Only the price is scaled to cents: 3 pieces at 25.50 give 3 times 2550, or 7650, which
    // equals 76.50 in cents.
    for (int r = 0; r < rs.rowCount(); ++r)
      EXPECT_EQ(cents(rs.at(r, 2)), rs.at(r, 0).toLongLong() * cents(rs.at(r, 1))) << t.table;
  }
}

}  // namespace
