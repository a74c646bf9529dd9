// The due rule of the reminder lists and the building of the lists: each
// build replaces the whole list in one transaction.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/error.h"
#include "logic/reminders.h"
#include "support/fixture.h"

namespace {

using engine::Value;

Value day(int y, int m, int d) {
  return Value(QDate(y, m, d));
}
Value at(int y, int m, int d, int h, int min) {
  return Value(engine::storedDateTime(QDate(y, m, d), QTime(h, min)));
}

struct DueCase {
  const char* name;
  QDate today;
  qint64 advance;
  Value stored;
  bool due;
};

const QDate k15Dec(2026, 12, 15);
const qint64 kInt64Max = std::numeric_limits<qint64>::max();

TEST(DueRule, Table) {
  const DueCase cases[] = {
      {"yesterday", k15Dec, 3, day(2026, 12, 14), false},
      {"yesterday late at night", k15Dec, 3, at(2026, 12, 14, 23, 59), false},
      {"today", k15Dec, 3, day(2026, 12, 15), true},
      {"day 1", k15Dec, 3, day(2026, 12, 16), true},
      {"day 2", k15Dec, 3, day(2026, 12, 17), true},
      {"last day", k15Dec, 3, day(2026, 12, 18), true},
      {"last day at 08:00", k15Dec, 3, at(2026, 12, 18, 8, 0), true},
      {"last day at 08:00 as text", k15Dec, 3, Value(QStringLiteral("2026-12-18 08:00:00")), true},
      {"last day at 23:59", k15Dec, 3, at(2026, 12, 18, 23, 59), true},
      {"the day after", k15Dec, 3, day(2026, 12, 19), false},
      {"the day after at 00:00", k15Dec, 3, at(2026, 12, 19, 0, 0), false},
      {"N=0 today", k15Dec, 0, day(2026, 12, 15), true},
      {"N=0 today at 08:00", k15Dec, 0, at(2026, 12, 15, 8, 0), true},
      {"N=0 tomorrow", k15Dec, 0, day(2026, 12, 16), false},
      {"N=0 yesterday", k15Dec, 0, day(2026, 12, 14), false},
      {"month end: 2 Feb", QDate(2027, 1, 30), 3, day(2027, 2, 2), true},
      {"month end: 3 Feb", QDate(2027, 1, 30), 3, day(2027, 2, 3), false},
      {"year end: 1 Jan", QDate(2026, 12, 29), 3, day(2027, 1, 1), true},
      {"year end: 2 Jan", QDate(2026, 12, 29), 3, day(2027, 1, 2), false},
      {"leap year: 29 Feb", QDate(2028, 2, 27), 2, day(2028, 2, 29), true},
      {"leap year: 1 Mar", QDate(2028, 2, 27), 2, day(2028, 3, 1), false},
      {"common year: 1 Mar", QDate(2027, 2, 28), 1, day(2027, 3, 1), true},
      {"common year: 2 Mar", QDate(2027, 2, 28), 1, day(2027, 3, 2), false},
      {"N=99999 far ahead", k15Dec, 99999, day(2300, 1, 1), true},
      {"N=99999 yesterday", k15Dec, 99999, day(2026, 12, 14), false},
      {"32-bit maximum", k15Dec, 2147483647, day(9999, 12, 31), true},
      {"64-bit maximum", k15Dec, kInt64Max, day(9999, 12, 31), true},
      {"64-bit maximum today", k15Dec, kInt64Max, day(2026, 12, 15), true},
      {"64-bit maximum yesterday", k15Dec, kInt64Max, day(2026, 12, 14), false},
      {"negative advance", k15Dec, -1, day(2026, 12, 15), false},
      {"null date", k15Dec, 3, Value(), false},
      {"unreadable text", k15Dec, 3, Value(QStringLiteral("明天")), false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(logic::isDue(k.stored, k.today, k.advance), k.due);
  }
}

class ReminderListTest : public testsupport::AppTest {
 protected:
  void warn(const QString& plate, const QString& date, const QString& type = QStringLiteral("年审"),
            const QString& remark = QString()) {
    app.exec(QStringLiteral("insert into [车辆预警] ([车牌号码],[驾驶员],[联系电话],[提醒时间],"
                            "[预警类型],[备注]) values(:cphm,'张三','138 0',:txsj,:yjlx,:bz)"),
             {{QStringLiteral("cphm"), plate},
              {QStringLiteral("txsj"), date},
              {QStringLiteral("yjlx"), type},
              {QStringLiteral("bz"), remark}});
  }
  // The rows of a list as "plate date type" texts, by date then table order.
  QStringList listed(const QString& table) {
    const auto rs = app.rows(QStringLiteral("select [车牌号码],[驾驶员],[联系电话],[提醒时间],"
                                            "[预警类型] from [") +
                             table + QStringLiteral("] order by [提醒时间]"));
    QStringList out;
    for (int r = 0; r < rs.rowCount(); ++r)
      out << QStringLiteral("%1 %2 %3 %4 %5")
                 .arg(rs.at(r, 0).toString(), rs.at(r, 1).toString(), rs.at(r, 2).toString(),
                      rs.at(r, 3).toDate().toString(Qt::ISODate), rs.at(r, 4).toString());
    return out;
  }
  engine::Connection& c() { return app.dm.mainADOC; }
};

TEST_F(ReminderListTest, DailyListHoldsTheDueWarningsAndEveryBuildReplacesIt) {
  warn(QStringLiteral("京A1"), QStringLiteral("2026-12-14"));
  warn(QStringLiteral("京A1"), QStringLiteral("2026-12-18"), QStringLiteral("保险"),
       QStringLiteral("x"));
  warn(QStringLiteral("京B2"), QStringLiteral("2026-12-15"));
  warn(QStringLiteral("京B2"), QStringLiteral("2026-12-19"));
  // Written as a text with a time of day, as another program might.
  app.exec(
      QStringLiteral("insert into [车辆预警] ([车牌号码],[提醒时间],[预警类型]) "
                     "values('京C3','2026-12-18 08:00:00','年审')"));
  const QStringList expected = {QStringLiteral("京B2 张三 138 0 2026-12-15 年审"),
                                QStringLiteral("京A1 张三 138 0 2026-12-18 保险"),
                                QStringLiteral("京C3   2026-12-18 年审")};
  EXPECT_EQ(logic::buildDailyList(c(), k15Dec, 3), 3);
  EXPECT_EQ(listed(QStringLiteral("每日提醒")), expected);
  EXPECT_EQ(logic::buildDailyList(c(), k15Dec, 3), 3);
  EXPECT_EQ(listed(QStringLiteral("每日提醒")), expected);
  EXPECT_EQ(logic::buildDailyList(c(), k15Dec, 0), 1);
  EXPECT_EQ(listed(QStringLiteral("每日提醒")), expected.mid(0, 1));
}

TEST_F(ReminderListTest, AFailedBuildLeavesThePreviousListAndTheNextBuildIsWhole) {
  warn(QStringLiteral("京A1"), QStringLiteral("2026-12-15"));
  warn(QStringLiteral("京B2"), QStringLiteral("2026-12-16"));
  ASSERT_EQ(logic::buildDailyList(c(), k15Dec, 3), 2);
  const QStringList before = listed(QStringLiteral("每日提醒"));
  // A warning whose row the list refuses, after the first row was written.
  warn(QStringLiteral("坏"), QStringLiteral("2026-12-17"));
  app.exec(
      QStringLiteral("create trigger [refuse] before insert on [每日提醒] "
                     "when new.[车牌号码]='坏' begin select raise(abort,'写入失败'); end"));
  EXPECT_THROW(logic::buildDailyList(c(), k15Dec, 3), engine::EngineError);
  EXPECT_EQ(listed(QStringLiteral("每日提醒")), before);
  EXPECT_FALSE(c().inTransaction());
  app.exec(QStringLiteral("drop trigger [refuse]"));
  EXPECT_EQ(logic::buildDailyList(c(), k15Dec, 3), 3);
  EXPECT_EQ(listed(QStringLiteral("每日提醒")).size(), 3);
}

TEST_F(ReminderListTest, VehicleListHoldsOnlyTheLastVehiclesDueWarnings) {
  warn(QStringLiteral("京A1"), QStringLiteral("2026-12-15"));
  warn(QStringLiteral("京A1"), QStringLiteral("2026-12-16"));
  warn(QStringLiteral("京A1"), QStringLiteral("2026-12-20"));
  warn(QStringLiteral("京B2"), QStringLiteral("2026-12-17"));
  warn(QStringLiteral("京B2"), QStringLiteral("2026-12-10"));
  EXPECT_EQ(logic::buildVehicleList(c(), QStringLiteral("京A1"), k15Dec, 3), 2);
  EXPECT_EQ(listed(QStringLiteral("车辆今日提醒")).size(), 2);
  EXPECT_EQ(logic::buildVehicleList(c(), QStringLiteral("京B2"), k15Dec, 3), 1);
  EXPECT_EQ(listed(QStringLiteral("车辆今日提醒")),
            QStringList{QStringLiteral("京B2 张三 138 0 2026-12-17 年审")});
  // A plate compares as a value.
  EXPECT_EQ(logic::buildVehicleList(c(), QStringLiteral("京B2' or '1'='1"), k15Dec, 3), 0);
  EXPECT_TRUE(listed(QStringLiteral("车辆今日提醒")).isEmpty());
  logic::buildVehicleList(c(), QStringLiteral("京A1"), k15Dec, 3);
  logic::emptyVehicleList(c());
  EXPECT_EQ(app.count(QStringLiteral("车辆今日提醒")), 0);
  // The daily list is another table.
  EXPECT_EQ(app.count(QStringLiteral("每日提醒")), 0);
}

// The lists as a walk of the whole table builds them: every warning read
// in table order, the rule applied, each due one inserted by name.
int walkedList(engine::Connection& c, const QString& list, const QString* plate, const QDate& today,
               qint64 advanceDays) {
  const QString insert = QStringLiteral("insert into [") + list +
                         QStringLiteral(
                             "] ([车牌号码],[驾驶员],[联系电话],[提醒时间],[预警类型]) "
                             "values(:cphm,:jsy,:lxdh,:txsj,:yjlx)");
  int listed = 0;
  c.transaction([&] {
    c.execute(QStringLiteral("delete from [") + list + QStringLiteral("]"));
    const engine::ResultSet w =
        plate ? c.select(QStringLiteral("select * from [车辆预警] where [车牌号码]=:cphm"),
                         {{QStringLiteral("cphm"), *plate}})
              : c.select(QStringLiteral("select * from [车辆预警]"));
    for (int r = 0; r < w.rowCount(); ++r) {
      if (!logic::isDue(w.value(r, QStringLiteral("提醒时间")), today, advanceDays)) continue;
      c.execute(insert, {{QStringLiteral("cphm"), w.value(r, QStringLiteral("车牌号码"))},
                         {QStringLiteral("jsy"), w.value(r, QStringLiteral("驾驶员"))},
                         {QStringLiteral("lxdh"), w.value(r, QStringLiteral("联系电话"))},
                         {QStringLiteral("txsj"), w.value(r, QStringLiteral("提醒时间"))},
                         {QStringLiteral("yjlx"), w.value(r, QStringLiteral("预警类型"))}});
      ++listed;
    }
  });
  return listed;
}

// A value as stored, its kind included.
QString stored(const Value& v) {
  if (v.isNull()) return QStringLiteral("null");
  return QString::fromLatin1(v.typeName()) + u':' + v.toString();
}

TEST_F(ReminderListTest, TheListsAreThoseOfAWalkOfTheWholeTable) {
  const QString plateA = QStringLiteral("京A1"), plateB = QStringLiteral("京B2");
  // Every stored form around the window of each case, in table order
  // unlike date order.
  auto fill = [&](const QDate& t, qint64 n) {
    app.exec(QStringLiteral("delete from [车辆预警]"));
    std::vector<Value> dates;
    auto add = [&](const QDate& d) {
      if (!d.isValid()) return;
      const QString iso = d.toString(engine::kDateFormat);
      for (const char* time : {"", " 00:00:00", " 08:00:00", " 23:59:59"})
        dates.push_back(QString(iso + QString::fromLatin1(time)));
      // The odd forms of older and imported files.
      dates.push_back(d.toString(QStringLiteral("yyyy/M/d")));
      dates.push_back(d.toString(QStringLiteral("yyyy-M-d")));
      for (const char* odd : {"T08:00:00", " 8:00", "x"})
        dates.push_back(QString(iso + QString::fromLatin1(odd)));
      dates.push_back(QString(u' ' + iso));
      dates.push_back(iso.toUtf8());
      dates.push_back(qint64(d.toString(QStringLiteral("yyyyMMdd")).toLongLong()));
    };
    const qint64 far = t.daysTo(QDate(9999, 12, 31));
    const qint64 m = std::min(n, far + 1);  // no day lies beyond
    for (qint64 k : {qint64(-1), qint64(0), qint64(1), m - 1, m, m + 1})
      if (k >= -1 && k <= far) add(t.addDays(k));
    add(QDate(9999, 12, 31));
    add(QDate(999, 1, 1));
    for (const Value& v :
         {Value(QString()), Value(), Value(46000.5), Value(QStringLiteral("明天"))})
      dates.push_back(v);
    // Shuffled the same way every run: table order is not date order.
    for (size_t i = 0; i < dates.size(); ++i) std::swap(dates[i], dates[(i * 7919) % dates.size()]);
    c().transaction([&] {
      for (size_t i = 0; i < dates.size(); ++i)
        app.exec(
            QStringLiteral("insert into [车辆预警] ([车牌号码],[驾驶员],[联系电话],[提醒时间],"
                           "[预警类型]) values(:cphm,:jsy,:lxdh,:txsj,:yjlx)"),
            {{QStringLiteral("cphm"), i % 3 ? plateA : plateB},
             {QStringLiteral("jsy"), QStringLiteral("司机%1").arg(i)},
             {QStringLiteral("lxdh"), i % 5 ? Value(QStringLiteral("138 %1").arg(i)) : Value()},
             {QStringLiteral("txsj"), dates[i]},
             {QStringLiteral("yjlx"), i % 2 ? QStringLiteral("年审") : QStringLiteral("保险")}});
    });
  };
  // A list's rows in table order, and as the windows show it.
  auto rows = [&](const QString& list) {
    QStringList out;
    for (const QString& order : {QStringLiteral("rowid"), QStringLiteral("[提醒时间]")}) {
      const auto rs = app.rows(QStringLiteral("select * from [") + list +
                               QStringLiteral("] order by ") + order);
      for (int r = 0; r < rs.rowCount(); ++r) {
        QStringList cells;
        for (int col = 0; col < rs.columns.size(); ++col) cells << stored(rs.at(r, col));
        out << cells.join(u'|');
      }
    }
    return out.join(u'\n').toStdString();
  };
  const struct {
    const char* name;
    QDate today;
    qint64 advance;
  } cases[] = {
      {"N=3 mid-month", k15Dec, 3},
      {"N=0", k15Dec, 0},
      {"N=1", k15Dec, 1},
      {"month end", QDate(2027, 1, 30), 3},
      {"year end", QDate(2026, 12, 29), 3},
      {"leap day", QDate(2028, 2, 27), 2},
      {"N=99999", QDate(2024, 12, 22), 99999},
      {"up to the last day", QDate(2026, 12, 15), QDate(2026, 12, 15).daysTo(QDate(9999, 12, 31))},
      {"one day short of the last day", k15Dec, k15Dec.daysTo(QDate(9999, 12, 31)) - 1},
      {"32-bit maximum", k15Dec, 2147483647},
      {"64-bit maximum", k15Dec, kInt64Max},
      {"the last day itself", QDate(9999, 12, 31), 5},
      {"negative advance", k15Dec, -1},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    fill(k.today, k.advance);
    const int walked = walkedList(c(), QStringLiteral("每日提醒"), nullptr, k.today, k.advance);
    const std::string expected = rows(QStringLiteral("每日提醒"));
    EXPECT_EQ(logic::buildDailyList(c(), k.today, k.advance), walked);
    EXPECT_EQ(rows(QStringLiteral("每日提醒")), expected);
    for (const QString& plate : {plateA, plateB}) {
      const int one = walkedList(c(), QStringLiteral("车辆今日提醒"), &plate, k.today, k.advance);
      const std::string mine = rows(QStringLiteral("车辆今日提醒"));
      EXPECT_EQ(logic::buildVehicleList(c(), plate, k.today, k.advance), one);
      EXPECT_EQ(rows(QStringLiteral("车辆今日提醒")), mine);
    }
    if (k.advance >= 0 && k.today.year() < 9999) {
      EXPECT_GT(walked, 4);
    }
  }
}

TEST_F(ReminderListTest, ABuildPreparesTheSameStatementsHoweverManyAreDue) {
  for (int i = 0; i < 30; ++i)
    warn(QStringLiteral("京A1"), k15Dec.addDays(i % 4).toString(engine::kDateFormat));
  logic::buildDailyList(c(), k15Dec, 0);
  const quint64 before = c().statementsPrepared();
  EXPECT_EQ(logic::buildDailyList(c(), k15Dec, 0), 8);
  EXPECT_EQ(logic::buildDailyList(c(), k15Dec, 3), 30);
  EXPECT_EQ(c().statementsPrepared(), before);
}

TEST_F(ReminderListTest, SettingsReadAndWrittenAlsoWithoutTheirRow) {
  EXPECT_EQ(logic::readReminderSettings(c()).advanceDays, 3);
  EXPECT_TRUE(logic::readReminderSettings(c()).dailyWindow);
  app.exec(QStringLiteral("delete from [预警提醒]"));
  EXPECT_EQ(logic::readReminderSettings(c()).advanceDays, 0);
  EXPECT_FALSE(logic::readReminderSettings(c()).dailyWindow);
  logic::saveDailyWindow(c(), true);
  EXPECT_EQ(app.count(QStringLiteral("预警提醒")), 1);
  EXPECT_EQ(logic::readReminderSettings(c()).advanceDays, 0);
  EXPECT_TRUE(logic::readReminderSettings(c()).dailyWindow);
  logic::saveReminderSettings(c(), 7, false);
  logic::saveReminderSettings(c(), 8, true);
  EXPECT_EQ(app.count(QStringLiteral("预警提醒")), 1);
  EXPECT_EQ(logic::readReminderSettings(c()).advanceDays, 8);
  app.exec(QStringLiteral("update [预警提醒] set [提前提醒]=null,[每日提醒]=null"));
  EXPECT_EQ(logic::readReminderSettings(c()).advanceDays, 0);
  EXPECT_FALSE(logic::readReminderSettings(c()).dailyWindow);
}

}  // namespace
