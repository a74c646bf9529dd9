// The due rule of the reminder lists and the building of the lists: each
// build replaces the whole list in one transaction.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <limits>
#include <vector>

#include "engine/error.h"
#include "logic/reminders.h"
#include "support/fixture.h"

namespace {

using engine::Value;

// A plain calendar day as a Value, the form that carries no time of day.
Value day(int y, int m, int d) {
  return Value(QDate(y, m, d));
}
// A day with a time, built through engine::storedDateTime so that the tests use the engine's own
// form for it instead of spelling one out.
Value at(int y, int m, int d, int h, int min) {
  return Value(engine::storedDateTime(QDate(y, m, d), QTime(h, min)));
}

// One row of the rule's table. The date under test is a Value, not a QDate, so that nulls, texts
// and dates with a time go through the same call as plain days.
struct DueCase {
  const char* name;
  QDate today;
  qint64 advance;
  Value stored;
  bool due;
};

// A fixed today, handed to the code under test, keeps the results independent of the clock. With
// an advance of 3 the window runs from 15 to 18 December 2026.
const QDate k15Dec(2026, 12, 15);
// The largest advance a caller can pass. Adding it to a day count would overflow, so the rule has
// to cope with it without a plain addition.
const qint64 kInt64Max = std::numeric_limits<qint64>::max();

// The window is closed at both ends and counts in days: a date is due from today up to today plus
// the advance, whatever its time. With 3 days from 15 December, the 18th at 23:59 is due and the
// 19th at 00:00 is not. An advance of -1 ends the window before it starts, so even today is not
// due. A huge advance opens the far end only; yesterday stays out. A null or a text that gives no
// date is not due.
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
    // Names the row in a failure message; without it a failed line in the loop would not tell
    // which case broke.
    SCOPED_TRACE(k.name);
    EXPECT_EQ(logic::isDue(k.stored, k.today, k.advance), k.due);
  }
}

// Fills the warnings table, has the lists built through the application's own connection and reads
// the list tables back as text. DistanceListTest builds on it for warnings with readings.
class ReminderListTest : public testsupport::AppTest {
 protected:
  void warn(const QString& plate, const QString& date, const QString& type = QStringLiteral("年审"),
            const QString& remark = QString()) {
    // The insert names no reading and no interval, so these are warnings of a date alone. The date
    // is bound as the text given, which lets a test choose its stored form.
    app.exec(QStringLiteral("insert into [车辆预警] ([车牌号码],[驾驶员],[联系电话],[提醒时间],"
                            "[预警类型],[备注]) values(:cphm,'张三','138 0',:txsj,:yjlx,:bz)"),
             {{QStringLiteral("cphm"), plate},
              {QStringLiteral("txsj"), date},
              {QStringLiteral("yjlx"), type},
              {QStringLiteral("bz"), remark}});
  }
  // The rows of a list as "plate date type" texts, by date then table order.
  QStringList listed(const QString& table) {
    // A table name cannot be a bound parameter, so it is joined into the statement; the callers
    // pass fixed names.
    const auto rs = app.rows(QStringLiteral("select [车牌号码],[驾驶员],[联系电话],[提醒时间],"
                                            "[预警类型] from [") +
                             table + QStringLiteral("] order by [提醒时间]"));
    QStringList out;
    // The date cell is reduced to its day, so a row stored with 08:00 reads the same as one
    // without a time. A null driver or phone becomes an empty text and leaves its blanks standing:
    // a row with neither shows three blanks between plate and date.
    for (int r = 0; r < rs.rowCount(); ++r)
      out << QStringLiteral("%1 %2 %3 %4 %5")
                 .arg(rs.at(r, 0).toString(), rs.at(r, 1).toString(), rs.at(r, 2).toString(),
                      rs.at(r, 3).toDate().toString(Qt::ISODate), rs.at(r, 4).toString());
    return out;
  }
  // The connection the tests hand to the logic functions, and the one asked about open
  // transactions and prepared statements.
  engine::Connection& c() { return app.dm.mainADOC; }
};

// Of five dated rows and a sixth test value in all, those from 15 to 18 December count: the 14th
// is over and the 19th lies one day beyond an advance of 3.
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
  // In date order. The two rows of the 18th come out with the plain day before the one with a
  // time. 京C3 was inserted without driver and phone, hence the three blanks.
  const QStringList expected = {QStringLiteral("京B2 张三 138 0 2026-12-15 年审"),
                                QStringLiteral("京A1 张三 138 0 2026-12-18 保险"),
                                QStringLiteral("京C3   2026-12-18 年审")};
  EXPECT_EQ(logic::buildDailyList(c(), k15Dec, 3), 3);
  EXPECT_EQ(listed(QStringLiteral("每日提醒")), expected);
  // The same build again must give 3 rows, not 6: the old rows go before the new ones are written.
  EXPECT_EQ(logic::buildDailyList(c(), k15Dec, 3), 3);
  EXPECT_EQ(listed(QStringLiteral("每日提醒")), expected);
  // An advance of 0 leaves the 15th alone, which is the first expected row; the rows of the wider
  // build must be gone.
  EXPECT_EQ(logic::buildDailyList(c(), k15Dec, 0), 1);
  EXPECT_EQ(listed(QStringLiteral("每日提醒")), expected.mid(0, 1));
}

// The build deletes the old list before it writes the new one, so an error halfway must bring back
// the deleted rows as well as drop the new ones.
TEST_F(ReminderListTest, AFailedBuildLeavesThePreviousListAndTheNextBuildIsWhole) {
  warn(QStringLiteral("京A1"), QStringLiteral("2026-12-15"));
  warn(QStringLiteral("京B2"), QStringLiteral("2026-12-16"));
  ASSERT_EQ(logic::buildDailyList(c(), k15Dec, 3), 2);
  const QStringList before = listed(QStringLiteral("每日提醒"));
  // A warning whose row the list refuses, after the first row was written.
  warn(QStringLiteral("坏"), QStringLiteral("2026-12-17"));
  // In SQLite raise(abort) undoes the failing statement alone and leaves the transaction open.
  // Restoring the list therefore depends on the build rolling back its transaction.
  app.exec(
      QStringLiteral("create trigger [refuse] before insert on [每日提醒] "
                     "when new.[车牌号码]='坏' begin select raise(abort,'写入失败'); end"));
  EXPECT_THROW(logic::buildDailyList(c(), k15Dec, 3), engine::EngineError);
  EXPECT_EQ(listed(QStringLiteral("每日提醒")), before);
  // A transaction left open here would keep the half-built state pending and get in the way of the
  // next build.
  EXPECT_FALSE(c().inTransaction());
  app.exec(QStringLiteral("drop trigger [refuse]"));
  // With the trigger gone the same call succeeds with no repair in between, and the row refused
  // before is now in the list.
  EXPECT_EQ(logic::buildDailyList(c(), k15Dec, 3), 3);
  EXPECT_EQ(listed(QStringLiteral("每日提醒")).size(), 3);
}

// For 京A1 the 15th and 16th are due and the 20th is beyond the window; for 京B2 the 17th is due and
// the 10th is over. The second build must remove the first vehicle's rows, since both use one
// table.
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
  // A build that finds nothing still empties the table; it does not keep the rows of the vehicle
  // before.
  EXPECT_TRUE(listed(QStringLiteral("车辆今日提醒")).isEmpty());
  // Fills the table first, so that the count of 0 below comes from emptyVehicleList and not from
  // the empty build above.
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
  // Names five columns and leaves the others of the list table to their defaults. As the
  // comparison reads whole rows, a build has to leave the same values there for warnings of a date
  // alone.
  const QString insert = QStringLiteral("insert into [") + list +
                         QStringLiteral(
                             "] ([车牌号码],[驾驶员],[联系电话],[提醒时间],[预警类型]) "
                             "values(:cphm,:jsy,:lxdh,:txsj,:yjlx)");
  int listed = 0;
  c.transaction([&] {
    c.execute(QStringLiteral("delete from [") + list + QStringLiteral("]"));
    // A null plate pointer means the warnings of all vehicles, as in the daily list; otherwise the
    // plate is bound as a value.
    const engine::ResultSet w =
        plate ? c.select(QStringLiteral("select * from [车辆预警] where [车牌号码]=:cphm"),
                         {{QStringLiteral("cphm"), *plate}})
              : c.select(QStringLiteral("select * from [车辆预警]"));
    for (int r = 0; r < w.rowCount(); ++r) {
      // The date goes to the rule as it was stored, and the same value is copied into the list
      // below. This makes isDue the one authority on which rows belong there.
      if (!logic::isDue(w.value(r, QStringLiteral("提醒时间")), today, advanceDays)) continue;
      c.execute(insert, {{QStringLiteral("cphm"), w.value(r, QStringLiteral("车牌号码"))},
                         {QStringLiteral("jsy"), w.value(r, QStringLiteral("驾驶员"))},
                         {QStringLiteral("lxdh"), w.value(r, QStringLiteral("联系电话"))},
                         {QStringLiteral("txsj"), w.value(r, QStringLiteral("提醒时间"))},
                         {QStringLiteral("yjlx"), w.value(r, QStringLiteral("预警类型"))}});
      ++listed;
    }
  });
  // The number of rows inserted, to be compared with what the build functions return.
  return listed;
}

// A value as stored, its kind included.
QString stored(const Value& v) {
  // Kept apart from an empty text, which would otherwise print the same.
  if (v.isNull()) return QStringLiteral("null");
  // The type name in front tells the number 20261215 from the text 20261215, so a build that
  // converted a value while copying it would be noticed.
  return QString::fromLatin1(v.typeName()) + u':' + v.toString();
}

// Compares the builds with walkedList, which asks isDue about the rows one by one. However a build
// selects its rows, it must return the same count and leave the same rows, values and order, for
// dates in regular and irregular forms.
TEST_F(ReminderListTest, TheListsAreThoseOfAWalkOfTheWholeTable) {
  const QString plateA = QStringLiteral("京A1"), plateB = QStringLiteral("京B2");
  // Every stored form around the window of each case, in table order
  // unlike date order.
  auto fill = [&](const QDate& t, qint64 n) {
    // The cases share one database, so the warnings of the case before have to go first.
    app.exec(QStringLiteral("delete from [车辆预警]"));
    std::vector<Value> dates;
    // Adds one day in twelve forms: four with and without a time, two with unpadded month and day,
    // three with an odd ending, one with a leading blank, one as bytes and one as a number.
    auto add = [&](const QDate& d) {
      // An invalid date would turn into empty texts and say nothing about the day meant.
      if (!d.isValid()) return;
      const QString iso = d.toString(engine::kDateFormat);
      for (const char* time : {"", " 00:00:00", " 08:00:00", " 23:59:59"})
        dates.push_back(QString(iso + QString::fromLatin1(time)));
      // The odd forms of older and imported files.
      dates.push_back(d.toString(QStringLiteral("yyyy/M/d")));
      // Differs from the padded form when month or day has one digit: 2 February 2027 gives
      // 2027-2-2, which sorts after 2027-12-31 as text although the day is earlier.
      dates.push_back(d.toString(QStringLiteral("yyyy-M-d")));
      for (const char* odd : {"T08:00:00", " 8:00", "x"})
        dates.push_back(QString(iso + QString::fromLatin1(odd)));
      // A blank sorts before any digit, so as text this value lies below the whole window even
      // when its day is inside.
      dates.push_back(QString(u' ' + iso));
      dates.push_back(iso.toUtf8());
      // The day as a number, 20261215 for 15 December 2026. SQLite sorts numbers before texts, so
      // this too lies outside a range of date texts.
      dates.push_back(qint64(d.toString(QStringLiteral("yyyyMMdd")).toLongLong()));
    };
    // The days left until 31 December 9999, the last day these cases use; 0 when today is that
    // day.
    const qint64 far = t.daysTo(QDate(9999, 12, 31));
    // Also keeps m + 1 below from overflowing when the advance is the 64-bit maximum: m is then
    // far + 1, so m - 1 is the last day itself and the two steps after it are skipped.
    const qint64 m = std::min(n, far + 1);  // no day lies beyond
    // Both edges of the window with a neighbour on either side. For an advance of 3 the offsets
    // are -1, 0, 1, 2, 3 and 4. For small advances some offsets repeat, which merely adds more
    // rows with equal dates.
    for (qint64 k : {qint64(-1), qint64(0), qint64(1), m - 1, m, m + 1})
      if (k >= -1 && k <= far) add(t.addDays(k));
    // Two days far from the window, the last day of the range and one in year 999, whose number
    // form has seven digits instead of eight.
    add(QDate(9999, 12, 31));
    add(QDate(999, 1, 1));
    // Values not made from a day: an empty text, a null, a fraction and a word. Whatever isDue
    // says of them, the build must say too.
    for (const Value& v :
         {Value(QString()), Value(), Value(46000.5), Value(QStringLiteral("明天"))})
      dates.push_back(v);
    // Shuffled the same way every run: table order is not date order.
    for (size_t i = 0; i < dates.size(); ++i) std::swap(dates[i], dates[(i * 7919) % dates.size()]);
    // One transaction for the whole filling instead of one per row; with an advance of 3 that is
    // 100 rows, twelve for each of eight days and the four odd values.
    c().transaction([&] {
      // The index spreads the other columns: one row in three belongs to 京B2, one in five has no
      // phone, and the types alternate. The driver's name carries the index, so a row swapped for
      // another with the same date shows up in the comparison.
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
    // The order by rowid shows the sequence in which the rows were written, the order by date what
    // a window displays. Both must match the walk.
    for (const QString& order : {QStringLiteral("rowid"), QStringLiteral("[提醒时间]")}) {
      const auto rs = app.rows(QStringLiteral("select * from [") + list +
                               QStringLiteral("] order by ") + order);
      for (int r = 0; r < rs.rowCount(); ++r) {
        QStringList cells;
        // Goes over the columns the table has, so that a column the walk does not name is compared
        // as well.
        for (int col = 0; col < rs.columns.size(); ++col) cells << stored(rs.at(r, col));
        out << cells.join(u'|');
      }
    }
    // One std::string, which GoogleTest prints readably when two lists differ.
    return out.join(u'\n').toStdString();
  };
  // Besides ordinary windows, the cases cover ends of month and year, a leap day, a window that
  // ends on or one day before the last day of 9999, advances that reach far past it, and a window
  // that is empty.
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
    // The dates are laid around this case's own window, so the table is filled anew for each case.
    fill(k.today, k.advance);
    // The walk writes to the same table the build fills next. Its rows are therefore read out
    // first, and the build then has to replace them.
    const int walked = walkedList(c(), QStringLiteral("每日提醒"), nullptr, k.today, k.advance);
    const std::string expected = rows(QStringLiteral("每日提醒"));
    EXPECT_EQ(logic::buildDailyList(c(), k.today, k.advance), walked);
    EXPECT_EQ(rows(QStringLiteral("每日提醒")), expected);
    // The same comparison for one vehicle at a time; the rows of the other one, with dates of the
    // same kinds, must stay out.
    for (const QString& plate : {plateA, plateB}) {
      const int one = walkedList(c(), QStringLiteral("车辆今日提醒"), &plate, k.today, k.advance);
      const std::string mine = rows(QStringLiteral("车辆今日提醒"));
      EXPECT_EQ(logic::buildVehicleList(c(), plate, k.today, k.advance), one);
      EXPECT_EQ(rows(QStringLiteral("车辆今日提醒")), mine);
    }
    // Two empty lists would also be equal. This asks for more than four due rows, so that the
    // comparison has something to compare; the negative advance and the case set in year 9999 are
    // exempt.
    if (k.advance >= 0 && k.today.year() < 9999) {
      EXPECT_GT(walked, 4);
    }
  }
}

// A build must reuse its prepared statements instead of preparing an insert per row or a new text
// for another advance.
TEST_F(ReminderListTest, ABuildPreparesTheSameStatementsHoweverManyAreDue) {
  // The offsets 0 to 3 take turns: 30 rows give 8 for today, 8 for tomorrow and 7 for each of the
  // two days after.
  for (int i = 0; i < 30; ++i)
    warn(QStringLiteral("京A1"), k15Dec.addDays(i % 4).toString(engine::kDateFormat));
  // Lets the first build prepare what it needs before the counter is read; after that the counter
  // must stand still.
  logic::buildDailyList(c(), k15Dec, 0);
  const quint64 before = c().statementsPrepared();
  // 8 rows for today alone, then all 30 with three days more. The count of prepared statements is
  // the same before and after both.
  EXPECT_EQ(logic::buildDailyList(c(), k15Dec, 0), 8);
  EXPECT_EQ(logic::buildDailyList(c(), k15Dec, 3), 30);
  EXPECT_EQ(c().statementsPrepared(), before);
}

// The settings live in one row of a table. Reading has to work when that row is missing or holds
// nulls, and saving has to create it when missing without adding a second one.
TEST_F(ReminderListTest, SettingsReadAndWrittenAlsoWithoutTheirRow) {
  // The values the fixture's data file starts with: three days and the daily window on.
  EXPECT_EQ(logic::readReminderSettings(c()).advanceDays, 3);
  EXPECT_TRUE(logic::readReminderSettings(c()).dailyWindow);
  app.exec(QStringLiteral("delete from [预警提醒]"));
  // With no row the settings read as 0 days and no window, not as the starting values.
  EXPECT_EQ(logic::readReminderSettings(c()).advanceDays, 0);
  EXPECT_FALSE(logic::readReminderSettings(c()).dailyWindow);
  // Saving one setting without a row has to insert it; the advance not given here still reads as
  // 0.
  logic::saveDailyWindow(c(), true);
  EXPECT_EQ(app.count(QStringLiteral("预警提醒")), 1);
  EXPECT_EQ(logic::readReminderSettings(c()).advanceDays, 0);
  EXPECT_TRUE(logic::readReminderSettings(c()).dailyWindow);
  // Two saves in a row: the second must update the row of the first, so the count stays 1 and the
  // value is 8.
  logic::saveReminderSettings(c(), 7, false);
  logic::saveReminderSettings(c(), 8, true);
  EXPECT_EQ(app.count(QStringLiteral("预警提醒")), 1);
  EXPECT_EQ(logic::readReminderSettings(c()).advanceDays, 8);
  // Nulls in the row read the same as a missing row.
  app.exec(QStringLiteral("update [预警提醒] set [提前提醒]=null,[每日提醒]=null"));
  EXPECT_EQ(logic::readReminderSettings(c()).advanceDays, 0);
  EXPECT_FALSE(logic::readReminderSettings(c()).dailyWindow);
}

// ---- Warnings with a reading or an interval ----

namespace distance {

using logic::DueState;
using logic::VehicleReading;
using logic::WarningTerms;
using std::nullopt;

// Builds a warning from the terms a case needs. A null Value stands for no date and nullopt for no
// reading, no months or no distance, which is not the same as 0.
WarningTerms terms(Value date, std::optional<qint64> reading = nullopt,
                   std::optional<qint64> months = nullopt, std::optional<qint64> every = nullopt) {
  WarningTerms w;
  w.date = std::move(date);
  w.reading = reading;
  w.months = months;
  w.distance = every;
  return w;
}

// Sets the two advances, in days and in kilometres, and leaves the other settings as the type
// initialises them.
logic::ReminderSettings settings(qint64 days, qint64 km) {
  logic::ReminderSettings s;
  s.advanceDays = days;
  s.advanceDistance = km;
  return s;
}

// One warning with the settings and the vehicle's reading it is judged by, then the state
// expected. The status is an empty text in the cases that are not due.
struct RuleCase {
  const char* name;
  WarningTerms w;
  logic::ReminderSettings s;
  VehicleReading r;
  bool due;
  bool overdue;
  const char* status;
};

// A reading is due from the advance distance before it onwards: at 10,000 km with an advance of
// 500, a target of 10,500 is due and 10,501 is not. A target just reached is due but not overdue;
// 9,880 is overdue by 120. A warning with a reading or an interval stays listed after its date,
// while one of a date alone drops out.
TEST(DistanceRule, Table) {
  const VehicleReading none;
  // A reading without a pace: the status can give the distance left but no expected day.
  const VehicleReading at10000{10000, nullopt};
  // With this pace the 420 km to a target of 10,420 take 14 days, so from 15 December the expected
  // day is the 29th. A target already passed gets no such day.
  const VehicleReading paced{10000, 30.0};  // 30 km a day
  const RuleCase cases[] = {
      // A date alone: the first kind's rule, overdue ones never listed.
      {"date only, in 3 days", terms(day(2026, 12, 18)), settings(3, 500), none, true, false,
       "还有3天"},
      {"date only, today", terms(day(2026, 12, 15)), settings(3, 500), none, true, false,
       "今天到期"},
      {"date only, yesterday", terms(day(2026, 12, 14)), settings(3, 500), none, false, false, ""},
      {"date only, beyond", terms(day(2026, 12, 19)), settings(3, 500), none, false, false, ""},
      // A reading alone.
      {"reading 420 ahead", terms(Value(), 10420), settings(3, 500), at10000, true, false,
       "还有420公里"},
      {"reading 501 ahead", terms(Value(), 10501), settings(3, 500), at10000, false, false, ""},
      {"reading 500 ahead", terms(Value(), 10500), settings(3, 500), at10000, true, false,
       "还有500公里"},
      {"reading reached", terms(Value(), 10000), settings(3, 500), at10000, true, false,
       "已到提醒里程"},
      {"reading passed by 120", terms(Value(), 9880), settings(3, 500), at10000, true, true,
       "已超出120公里"},
      {"reading with a pace", terms(Value(), 10420), settings(3, 500), paced, true, false,
       "还有420公里，预计2026-12-29"},
      {"reading passed, with a pace", terms(Value(), 9880), settings(3, 500), paced, true, true,
       "已超出120公里"},
      {"reading, vehicle without a reading", terms(Value(), 300), settings(3, 500), none, false,
       false, ""},
      {"advance 0, one km ahead", terms(Value(), 10001), settings(3, 0), at10000, false, false, ""},
      {"advance 0, reached", terms(Value(), 10000), settings(3, 0), at10000, true, false,
       "已到提醒里程"},
      // Both: whichever comes first; past dates stay due.
      {"both, date near", terms(day(2026, 12, 17), 20000), settings(3, 500), at10000, true, false,
       "还有2天"},
      {"both, reading near", terms(day(2027, 6, 1), 10420), settings(3, 500), at10000, true, false,
       "还有420公里"},
      {"both, neither", terms(day(2027, 6, 1), 20000), settings(3, 500), at10000, false, false, ""},
      {"both, date passed 5 days", terms(day(2026, 12, 10), 20000), settings(3, 500), at10000, true,
       true, "已超期5天"},
      {"both, both passed", terms(day(2026, 12, 10), 9880), settings(3, 500), at10000, true, true,
       "已超期5天；已超出120公里"},
      {"both, advance 0 today", terms(day(2026, 12, 15), 20000), settings(0, 0), at10000, true,
       false, "今天到期"},
      // Recurring by the month: overdue until done.
      {"recurring, date passed", terms(day(2026, 11, 15), nullopt, 6), settings(3, 500), none, true,
       true, "已超期30天"},
      {"recurring, in 3 days", terms(day(2026, 12, 18), nullopt, 6), settings(3, 500), none, true,
       false, "还有3天"},
      {"recurring, in 4 days", terms(day(2026, 12, 19), nullopt, 6), settings(3, 500), none, false,
       false, ""},
      {"recurring by distance, no target yet", terms(Value(), nullopt, nullopt, 5000),
       settings(3, 500), at10000, false, false, ""},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    // Due, overdue and status are compared apart, so a right text cannot hide a wrong flag.
    const DueState st = logic::dueState(k.w, k15Dec, k.s, k.r);
    EXPECT_EQ(st.due, k.due);
    EXPECT_EQ(st.overdue, k.overdue);
    EXPECT_EQ(st.status, QString::fromUtf8(k.status));
  }
  // A one-off warning that was done is not due, whatever else holds.
  WarningTerms done = terms(day(2026, 12, 15), 9000);
  // Both terms would make it due, the date being today and the 9,000 km passed by 1,000; the mark
  // alone has to outweigh them.
  done.done = true;
  EXPECT_FALSE(logic::dueState(done, k15Dec, settings(3, 500), at10000).due);
}

// A warning of a date alone is due by the daily reminders' rule exactly:
// the same cases, whatever the vehicle's readings and the advance distance.
TEST(DistanceRule, AWarningOfADateAloneKeepsTheDailyRule) {
  // Three days, five advances, nine offsets and four values make 540 calls. Offsets from -3 to 5
  // cross both edges of a three-day window, and two of the todays put it across the end of a
  // month.
  for (const QDate& today : {k15Dec, QDate(2027, 1, 30), QDate(2028, 2, 27)})
    for (qint64 n : {qint64(-1), qint64(0), qint64(1), qint64(3), kInt64Max})
      for (int offset = -3; offset <= 5; ++offset)
        for (const Value& v : {Value(today.addDays(offset)),
                               Value(engine::storedDateTime(today.addDays(offset), QTime(8, 0))),
                               Value(), Value(QStringLiteral("明天"))}) {
          SCOPED_TRACE(
              QStringLiteral("%1 %2 %3").arg(today.toString()).arg(n).arg(offset).toStdString());
          // A reading of 99,999 with a pace is passed in on purpose: a warning that names no
          // reading must not react to it.
          const DueState st =
              logic::dueState(terms(v), today, settings(n, 500), VehicleReading{99999, 10.0});
          // The expected value comes from isDue itself, not from a table, so the two rules cannot
          // drift apart unnoticed.
          EXPECT_EQ(st.due, logic::isDue(v, today, n));
          // A date in the past makes such a warning not due; it does not make it overdue.
          EXPECT_FALSE(st.overdue);
        }
}

// A recurring warning, the day and reading at which it was done, and the next date and reading
// expected. A null date or nullopt means that the next round has no such term.
struct MoveCase {
  const char* name;
  WarningTerms w;
  QDate doneOn;
  std::optional<qint64> doneAt;
  Value date;
  std::optional<qint64> reading;
};

// The next terms count from the completion, not from the old target: done on 20 December at
// 15,800, six months and 5,000 km on give 20 June and 20,800. Where the target month is shorter,
// its last day is taken: 31 August plus six months is 28 February. A term without an interval is
// dropped, even if the warning had one before.
TEST(DistanceRule, ARecurringWarningMovesOnFromWhenAndWhereItWasDone) {
  const MoveCase cases[] = {
      // Target 1 Dec at 15,000; every 6 months or 5,000 km.
      {"done late", terms(day(2026, 12, 1), 15000, 6, 5000), QDate(2026, 12, 20), 15800,
       day(2027, 6, 20), 20800},
      {"done early", terms(day(2026, 12, 1), 15000, 6, 5000), QDate(2026, 11, 2), 14100,
       day(2027, 5, 2), 19100},
      {"month end", terms(day(2026, 8, 31), nullopt, 6), QDate(2026, 8, 31), nullopt,
       day(2027, 2, 28), nullopt},
      {"by distance alone: no date", terms(day(2026, 12, 1), 15000, nullopt, 10000),
       QDate(2026, 12, 3), 15100, Value(), 25100},
      {"by months alone: no reading", terms(day(2026, 12, 1), 15000, 12), QDate(2026, 12, 3), 15100,
       day(2027, 12, 3), nullopt},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    const logic::NextTerms n = logic::movedOn(k.w, k.doneOn, k.doneAt);
    EXPECT_EQ(n.date, k.date);
    EXPECT_EQ(n.reading, k.reading);
  }
}

// Blanks around the number are ignored and a fraction is cut off, not rounded: 12000.7 gives
// 12000. A word, an empty text and a null give no reading at all, since 0 would count as a real
// one.
TEST(DistanceRule, ReadingsAreWholeNumbersOrNone) {
  EXPECT_EQ(logic::readingValue(Value(qint64(12000))), 12000);
  EXPECT_EQ(logic::readingValue(Value(QStringLiteral(" 12000 "))), 12000);
  EXPECT_EQ(logic::readingValue(Value(QStringLiteral("12000.7"))), 12000);
  EXPECT_EQ(logic::readingValue(Value(QStringLiteral("一万"))), std::nullopt);
  EXPECT_EQ(logic::readingValue(Value(QString())), std::nullopt);
  EXPECT_EQ(logic::readingValue(Value()), std::nullopt);
}

}  // namespace distance

// Adds the tables that readings come from: the vehicle's initial reading, the month-end register,
// departures and returns. The warnings here can carry a reading and intervals, and the lists are
// read with their status.
class DistanceListTest : public ReminderListTest {
 protected:
  // The initial reading is given as text, so that a test can store an empty or unreadable one.
  void vehicle(const QString& plate, const QString& initial) {
    app.exec(QStringLiteral("insert into [车辆档案] ([车牌号码],[初始里程]) values(:cphm,:cslc)"),
             {{QStringLiteral("cphm"), plate}, {QStringLiteral("cslc"), initial}});
  }
  // Only the month-end reading varies; the start and the month's distance are stored as 0.
  void mileage(const QString& plate, const QDate& d, qint64 end) {
    app.exec(QStringLiteral("insert into [公里数登记] ([登记日期],[车牌号码],[月初里程数],"
                            "[月末里程数],[本月里程]) values(:djrq,:cphm,0,:ymlc,0)"),
             {{QStringLiteral("djrq"), d},
              {QStringLiteral("cphm"), plate},
              {QStringLiteral("ymlc"), end}});
  }
  // The day is stored as a text with a time of 08:00; a return made by back() gets 18:00, so on
  // one day the departure comes first.
  void dispatch(const QString& plate, const QDate& d, qint64 reading) {
    app.exec(QStringLiteral("insert into [出车登记] ([车牌号码],[派车单号],[出车时间],[出车里程]) "
                            "values(:cphm,'P',:ccsj,:cclc)"),
             {{QStringLiteral("cphm"), plate},
              {QStringLiteral("ccsj"),
               QString(d.toString(engine::kDateFormat) + QStringLiteral(" 08:00:00"))},
              {QStringLiteral("cclc"), reading}});
  }
  void back(const QString& plate, const QDate& d, qint64 reading) {
    app.exec(QStringLiteral("insert into [回车登记] ([派车单号],[车牌号码],[回车时间],[回车里程]) "
                            "values('P',:cphm,:hcsj,:hclc)"),
             {{QStringLiteral("cphm"), plate},
              {QStringLiteral("hcsj"),
               QString(d.toString(engine::kDateFormat) + QStringLiteral(" 18:00:00"))},
              {QStringLiteral("hclc"), reading}});
  }
  // A null Value leaves that term of the warning out. The result is the new warning's number, by
  // which completeWarning and the queries on 编号 find it.
  qint64 warnBy(const QString& plate, const Value& date, const Value& reading,
                const Value& months = Value(), const Value& every = Value(),
                const QString& type = QStringLiteral("保养")) {
    app.exec(QStringLiteral("insert into [车辆预警] ([车牌号码],[驾驶员],[联系电话],[提醒时间],"
                            "[预警类型],[提醒里程],[间隔月数],[间隔里程]) "
                            "values(:cphm,'李四','139',:txsj,:yjlx,:txlc,:jgys,:jglc)"),
             {{QStringLiteral("cphm"), plate},
              {QStringLiteral("txsj"), date},
              {QStringLiteral("yjlx"), type},
              {QStringLiteral("txlc"), reading},
              {QStringLiteral("jgys"), months},
              {QStringLiteral("jglc"), every}});
    // Has to be read right after the insert on the same connection; another insert in between
    // would replace it.
    return c().lastInsertRowId();
  }
  // The list as the windows read it: plate, type, status.
  QStringList shown(const QString& list) {
    // Sorted by the 排序 column the build writes, then by date, so these texts also check the order
    // the build gave the rows.
    const auto rs = app.rows(QStringLiteral("select [车牌号码],[预警类型],[状态] from [") + list +
                             QStringLiteral("] order by [排序],[提醒时间]"));
    QStringList out;
    // Trimming removes the blank left at the end when a row has no status.
    for (int r = 0; r < rs.rowCount(); ++r)
      out << QStringLiteral("%1 %2 %3")
                 .arg(rs.at(r, 0).toString(), rs.at(r, 1).toString(), rs.at(r, 2).toString())
                 .trimmed();
    return out;
  }
  // The usual advances of these tests, three days and 500 km. Passing them as a whole keeps the
  // build from depending on the settings row.
  logic::ReminderSettings s(qint64 days = 3, qint64 km = 500) {
    logic::ReminderSettings out;
    out.advanceDays = days;
    out.advanceDistance = km;
    return out;
  }
};

// For 京B2 the readings are 500, 8,000, 8,600, 8,700 and later 150; the result is 8,700, the
// largest and not the latest.
TEST_F(DistanceListTest, TheCurrentReadingIsTheLargestOfEveryReadingEvenAfterALowerOne) {
  vehicle(QStringLiteral("京A1"), QStringLiteral("12000"));
  vehicle(QStringLiteral("京B2"), QStringLiteral("500"));
  vehicle(QStringLiteral("京C3"), QString());
  vehicle(QStringLiteral("京D4"), QStringLiteral("旧表"));
  mileage(QStringLiteral("京B2"), QDate(2026, 11, 1), 8000);
  back(QStringLiteral("京B2"), QDate(2026, 11, 10), 8600);
  dispatch(QStringLiteral("京B2"), QDate(2026, 11, 12), 8700);
  // The odometer replaced: a lower reading registered later.
  mileage(QStringLiteral("京B2"), QDate(2026, 12, 1), 150);
  // 京E5 has no vehicle record, just a departure; its reading counts all the same.
  dispatch(QStringLiteral("京E5"), QDate(2026, 12, 1), 42);
  const QHash<QString, qint64> all = logic::currentReadings(c());
  EXPECT_EQ(all.value(QStringLiteral("京A1")), 12000);
  EXPECT_EQ(all.value(QStringLiteral("京B2")), 8700);
  // An empty or unreadable initial reading leaves the vehicle out of the result. An entry of 0
  // would pass for a real reading.
  EXPECT_FALSE(all.contains(QStringLiteral("京C3")));
  EXPECT_FALSE(all.contains(QStringLiteral("京D4")));
  EXPECT_EQ(all.value(QStringLiteral("京E5")), 42);
  // The call for one vehicle must agree with the one for all vehicles.
  EXPECT_EQ(logic::currentReading(c(), QStringLiteral("京B2")), 8700);
  EXPECT_EQ(logic::currentReading(c(), QStringLiteral("京C3")), std::nullopt);
  // A plate compares as a value.
  EXPECT_EQ(logic::currentReading(c(), QStringLiteral("京B2' or '1'='1")), std::nullopt);
}

TEST_F(DistanceListTest, TheDailyDistanceIsFromTheFirstToTheLastReadingOfTheLast90Days) {
  // Outside the window, then 1 Oct to 10 Dec: 3,000 km in 70 days.
  mileage(QStringLiteral("京A1"), QDate(2026, 9, 1), 1000);
  // The window reaches back to 16 September, so the reading of 1 September stays out. Counting it
  // would give 7,000 km in 100 days, 70 a day, instead of about 42.9.
  mileage(QStringLiteral("京A1"), QDate(2026, 10, 1), 5000);
  back(QStringLiteral("京A1"), QDate(2026, 11, 1), 6500);
  dispatch(QStringLiteral("京A1"), QDate(2026, 12, 10), 8000);
  // One reading only.
  mileage(QStringLiteral("京B2"), QDate(2026, 12, 1), 3000);
  // Two on one day.
  back(QStringLiteral("京C3"), QDate(2026, 12, 1), 100);
  // First and last reading fall on the same day, so there are no days to divide by and the vehicle
  // gets no pace.
  dispatch(QStringLiteral("京C3"), QDate(2026, 12, 1), 50);
  // Lower at the end: a replaced odometer has no pace.
  mileage(QStringLiteral("京D4"), QDate(2026, 11, 1), 9000);
  mileage(QStringLiteral("京D4"), QDate(2026, 12, 1), 10);
  const auto all = logic::dailyDistances(c(), k15Dec);
  // Stops here if the vehicle is missing, because value() would then return a default of 0 and
  // blur the cause.
  ASSERT_TRUE(all.contains(QStringLiteral("京A1")));
  EXPECT_DOUBLE_EQ(all.value(QStringLiteral("京A1")), 3000.0 / 70.0);
  EXPECT_FALSE(all.contains(QStringLiteral("京B2")));
  EXPECT_FALSE(all.contains(QStringLiteral("京C3")));
  EXPECT_FALSE(all.contains(QStringLiteral("京D4")));
  EXPECT_DOUBLE_EQ(*logic::dailyDistance(c(), QStringLiteral("京A1"), k15Dec), 3000.0 / 70.0);
  EXPECT_EQ(logic::dailyDistance(c(), QStringLiteral("京B2"), k15Dec), std::nullopt);
}

TEST_F(DistanceListTest, TheListsSayWhyEachIsDueOverdueFirstThenBySoonness) {
  // Matches the last month-end reading below, so the current reading is 10,000 whichever of the
  // two is used.
  vehicle(QStringLiteral("京A1"), QStringLiteral("10000"));
  // 1,200 km in 40 days: 30 km a day.
  mileage(QStringLiteral("京A1"), QDate(2026, 11, 5), 8800);
  mileage(QStringLiteral("京A1"), k15Dec, 10000);
  vehicle(QStringLiteral("京B2"), QString());  // no reading at all
  warn(QStringLiteral("京A1"), QStringLiteral("2026-12-17"), QStringLiteral("年审"));
  // 420 km ahead and within the 500; at 30 km a day that is 14 days, hence the 29 December in the
  // status.
  warnBy(QStringLiteral("京A1"), Value(), qint64(10420), Value(), Value(), QStringLiteral("换油"));
  warnBy(QStringLiteral("京A1"), day(2026, 12, 10), Value(), qint64(12), Value(),
         QStringLiteral("保险"));
  // Passed by 120 km, so overdue by its reading although it has no date.
  warnBy(QStringLiteral("京A1"), Value(), qint64(9880), Value(), Value(), QStringLiteral("轮胎"));
  warnBy(QStringLiteral("京A1"), day(2026, 12, 16), qint64(50000), Value(), Value(),
         QStringLiteral("检查"));
  // 10,000 km ahead, far beyond the advance, so it stays out of the list.
  warnBy(QStringLiteral("京A1"), Value(), qint64(20000), Value(), Value(), QStringLiteral("远"));
  warnBy(QStringLiteral("京B2"), Value(), qint64(300), Value(), Value(), QStringLiteral("无表"));
  warnBy(QStringLiteral("京B2"), Value(), qint64(300), Value(), qint64(5000), QStringLiteral("每"));
  // Put into days at 30 km a day, the rows stand at 5 over, 4 over, 1 ahead, 2 ahead and 14 ahead.
  // The warning of a date alone is listed without a status.
  const QStringList expected = {QStringLiteral("京A1 保险 已超期5天"),
                                QStringLiteral("京A1 轮胎 已超出120公里"),
                                QStringLiteral("京A1 检查 还有1天"), QStringLiteral("京A1 年审"),
                                QStringLiteral("京A1 换油 还有420公里，预计2026-12-29")};
  EXPECT_EQ(logic::buildDailyList(c(), k15Dec, s()), 5);
  EXPECT_EQ(shown(QStringLiteral("每日提醒")), expected);
  EXPECT_EQ(logic::buildVehicleList(c(), QStringLiteral("京A1"), k15Dec, s()), 5);
  EXPECT_EQ(shown(QStringLiteral("车辆今日提醒")), expected);
  // Without a current reading nothing can be said about a target of 300 km, with an interval or
  // without, so neither warning is listed.
  EXPECT_EQ(logic::buildVehicleList(c(), QStringLiteral("京B2"), k15Dec, s()), 0);
  // The advance distance is the setting's; the old call reads it from the file.
  app.exec(QStringLiteral("update [预警提醒] set [提前里程]=100"));
  // At an advance of 100 km the target 420 km ahead is no longer near, which takes 换油 off the
  // list; the other four do not depend on the advance distance.
  EXPECT_EQ(logic::buildDailyList(c(), k15Dec, 3), 4);
}

// Completing a warning changes it and adds a row to 保养记录. With an interval the warning gets new
// terms and goes on; without one it is marked done and ends.
TEST_F(DistanceListTest, DoneMovesARecurringWarningOnAndClosesAOneOffAllInOne) {
  vehicle(QStringLiteral("京A1"), QStringLiteral("15800"));
  const qint64 oil = warnBy(QStringLiteral("京A1"), day(2026, 12, 1), qint64(15000), qint64(6),
                            qint64(5000), QStringLiteral("换油"));
  warn(QStringLiteral("京A1"), QStringLiteral("2026-12-16"), QStringLiteral("年审"));
  // 换油 is overdue by date and by 800 km, 年审 is due tomorrow.
  ASSERT_EQ(logic::buildDailyList(c(), k15Dec, s()), 2);
  // Done late, on the 20th at 15,800: the next from there, not from the target.
  const logic::Completed r = logic::completeWarning(
      c(), {oil, QDate(2026, 12, 20), 15800, QStringLiteral(" 机油 "), QStringLiteral("张三")});
  EXPECT_EQ(r, logic::Completed::MovedOn);
  auto w = app.rows(QStringLiteral("select [提醒时间],[提醒里程],[完成日期] from [车辆预警] "
                                   "where [编号]=:bh"),
                    {{QStringLiteral("bh"), oil}});
  EXPECT_EQ(w.at(0, 0).toDate(), QDate(2027, 6, 20));
  EXPECT_EQ(w.at(0, 1).toLongLong(), 20800);
  // The completion date stays empty on a recurring warning, because its next round is still open;
  // the day it was done is kept in the history row.
  EXPECT_TRUE(w.at(0, 2).isNull());
  auto h =
      app.rows(QStringLiteral("select [预警编号],[车牌号码],[预警类型],[完成日期],[完成里程],"
                              "[备注],[操作人员] from [保养记录]"));
  ASSERT_EQ(h.rowCount(), 1);
  // The history row keeps the number, plate and type of the warning next to the day and reading of
  // the completion, so it can be read without the warning's current terms.
  EXPECT_EQ(h.at(0, 0).toLongLong(), oil);
  EXPECT_EQ(h.at(0, 1).toString(), QStringLiteral("京A1"));
  EXPECT_EQ(h.at(0, 2).toString(), QStringLiteral("换油"));
  EXPECT_EQ(h.at(0, 3).toDate(), QDate(2026, 12, 20));
  EXPECT_EQ(h.at(0, 4).toLongLong(), 15800);
  // Stored without the blanks it was entered with.
  EXPECT_EQ(h.at(0, 5).toString(), QStringLiteral("机油"));
  EXPECT_EQ(h.at(0, 6).toString(), QStringLiteral("张三"));
  // The next round lies in June and 5,000 km ahead, so 换油 has left the list and 年审 is the one row
  // remaining.
  EXPECT_EQ(logic::buildDailyList(c(), k15Dec, s()), 1);

  // The warning of a date alone, found from its row of the list, is done
  // once: it leaves the lists and cannot be done again.
  const auto row =
      app.rows(QStringLiteral("select [预警编号],[车牌号码],[驾驶员],[联系电话],"
                              "[提醒时间],[预警类型] from [每日提醒]"));
  ASSERT_EQ(row.rowCount(), 1);
  // The cells go in the order of the select above: number, plate, driver, phone, date, type. A
  // change of order in one place needs the same change in the other.
  const auto key = logic::listedWarning(
      c(), {row.at(0, 0), row.at(0, 1), row.at(0, 2), row.at(0, 3), row.at(0, 4), row.at(0, 5)});
  ASSERT_TRUE(key.has_value());
  EXPECT_EQ(logic::completeWarning(c(), {*key, k15Dec, std::nullopt, QString(), QString()}),
            logic::Completed::Closed);
  EXPECT_EQ(logic::buildDailyList(c(), k15Dec, s()), 0);
  // A second completion is answered with Gone and writes nothing, so the history stays at two
  // rows, one for each warning completed so far.
  EXPECT_EQ(logic::completeWarning(c(), {*key, k15Dec, std::nullopt, QString(), QString()}),
            logic::Completed::Gone);
  EXPECT_EQ(app.count(QStringLiteral("保养记录")), 2);
  // The old list row no longer leads to a warning once that warning is done, so a list still on
  // screen cannot complete it again.
  EXPECT_FALSE(logic::listedWarning(c(), {row.at(0, 0), row.at(0, 1), row.at(0, 2), row.at(0, 3),
                                          row.at(0, 4), row.at(0, 5)})
                   .has_value());

  // Done early, at 14,100 on 2 Nov: five months before the target date.
  const qint64 early =
      warnBy(QStringLiteral("京A1"), day(2027, 4, 1), qint64(19000), qint64(6), qint64(5000));
  // Six months from 2 November is 2 May, and 14,100 plus 5,000 is 19,100; the target of 1 April at
  // 19,000 plays no part.
  logic::completeWarning(c(), {early, QDate(2026, 11, 2), 14100, QString(), QString()});
  w = app.rows(QStringLiteral("select [提醒时间],[提醒里程] from [车辆预警] where [编号]=:bh"),
               {{QStringLiteral("bh"), early}});
  EXPECT_EQ(w.at(0, 0).toDate(), QDate(2027, 5, 2));
  EXPECT_EQ(w.at(0, 1).toLongLong(), 19100);
}

// The history row and the changed warning must be stored together or not at all, whether the
// process dies or an error is thrown in between.
TEST_F(DistanceListTest, AKillDuringDoneLeavesNothingHalfWritten) {
  vehicle(QStringLiteral("京A1"), QStringLiteral("15800"));
  const qint64 oil =
      warnBy(QStringLiteral("京A1"), day(2026, 12, 1), qint64(15000), qint64(6), qint64(5000));
  const QString file = app.folder.paths.dataFile();
  const QString key = app.folder.key();
  // Empties the output buffers before the fork; otherwise the child would inherit a copy of
  // pending text and could print it a second time.
  fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    // The child opens a connection of its own, as an SQLite connection must not be used across a
    // fork.
    engine::Connection child;
    child.connect(file, key);
    // SIGKILL cannot be caught, so no destructor and no rollback runs in the child. What it had
    // written without a commit has to be discarded by the database itself.
    logic::setCompletionHook([] { ::kill(::getpid(), SIGKILL); });
    logic::completeWarning(child, {oil, QDate(2026, 12, 20), 15800, QString(), QString()});
    // Reached if the hook did not kill the process. The child then ends normally, the check for a
    // signal fails, and the rest of the test does not run twice.
    _exit(0);
  }
  int status = 0;
  // Waits until the child is gone, and with it its hold on the file, before the parent reads the
  // tables.
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(app.count(QStringLiteral("保养记录")), 0);
  const auto w = app.rows(QStringLiteral("select [提醒时间],[提醒里程] from [车辆预警] "
                                         "where [编号]=:bh"),
                          {{QStringLiteral("bh"), oil}});
  // Still the old terms, not 20 June at 20,800: the change to the warning went the same way as the
  // history row.
  EXPECT_EQ(w.at(0, 0).toDate(), QDate(2026, 12, 1));
  EXPECT_EQ(w.at(0, 1).toLongLong(), 15000);
  // A failure there rolls back the same way.
  logic::setCompletionHook([] { throw engine::EngineError(QStringLiteral("写入失败")); });
  EXPECT_THROW(logic::completeWarning(c(), {oil, QDate(2026, 12, 20), 15800, QString(), QString()}),
               engine::EngineError);
  // The hook is not tied to this test's objects; left in place it would make later completions
  // throw.
  logic::setCompletionHook({});
  EXPECT_EQ(app.count(QStringLiteral("保养记录")), 0);
  // The error must also have closed the transaction, or the connection could not start the next
  // one cleanly.
  EXPECT_FALSE(c().inTransaction());
}

}  // namespace
