// The text a grid or a printed list shows for a value: the stored forms of
// dates and times, money with two decimals, other numbers to 15 digits.
#include <gtest/gtest.h>

#include <QDateTime>
#include <cmath>
#include <random>

#include "engine/value.h"

namespace {

using engine::ColumnType;
using engine::Value;

// Every row pairs a value and a column type with the exact text expected. The type counts as much
// as the value: 88 shows as 88.00 under Money and as 88 under Integer, and an empty Value shows as
// no text.
TEST(DisplayText, ShowsEachKindOfValueInItsFixedForm) {
  const struct {
    Value value;
    ColumnType type;
    const char* shown;
  } cases[] = {
      {QDate(2026, 3, 4), ColumnType::Date, "2026-03-04"},
      {QDate(999, 12, 31), ColumnType::Date, "0999-12-31"},
      {engine::storedDateTime(QDate(2026, 12, 1), QTime(8, 5, 9)), ColumnType::DateTime,
       "2026-12-01 08:05:09"},
      {engine::storedDateTime(QDate(2026, 1, 31), QTime(23, 59, 59, 999)), ColumnType::DateTime,
       "2026-01-31 23:59:59"},
      {2.675, ColumnType::Money, "2.67"},  // 2.67499999... as stored
      {0.125, ColumnType::Money, "0.13"},  // a tie goes away from zero
      {-1.125, ColumnType::Money, "-1.13"},
      {-105211.625, ColumnType::Money, "-105211.63"},
      {-0.0, ColumnType::Money, "0.00"},
      {-0.001, ColumnType::Money, "-0.00"},
      {123456789012.34, ColumnType::Money, "123456789012.34"},
      {1e16, ColumnType::Money, "10000000000000000.00"},
      {qint64(88), ColumnType::Money, "88.00"},
      {qint64(88), ColumnType::Integer, "88"},
      {20.5, ColumnType::Decimal, "20.5"},
      {0.1 + 0.2, ColumnType::Decimal, "0.3"},
      {-0.0, ColumnType::Decimal, "0"},
      {1e-5, ColumnType::Decimal, "1e-05"},
      {1e20, ColumnType::Decimal, "1e+20"},
      {4071.617, ColumnType::Unknown, "4071.617"},
      {true, ColumnType::Bool, "True"},
      {QStringLiteral("京A1"), ColumnType::Text, "京A1"},
      {Value(), ColumnType::Money, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(engine::displayText(c.value, c.type), QString::fromUtf8(c.shown));
  }
}

// Dates and numbers come out as the general formatting of dates and
// numbers gives them.
TEST(DisplayText, AgreesWithTheGeneralFormattingOfDatesAndNumbers) {
  // The fixed seed gives the same sequence on each run, so a mismatch can be repeated.
  std::mt19937_64 rng(7);
  for (int i = 0; i < 200000; ++i) {
    double d = 0;
    switch (i % 4) {
      case 0:
        d = double(rng() % 100000000) / 1000.0;
        break;
      case 1:
        // Eighths are exact in binary, so an odd numerator gives a true tie at two decimals: 1 /
        // 8.0 is 0.125, halfway between 0.12 and 0.13.
        d = double(qint64(rng() % 2000000) - 1000000) / 8.0;  // ties
        break;
      case 2:
        // Shifting by 11 leaves 53 bits, which a double holds exactly. Scaling by 2^0 down to
        // 2^-59 then spreads the values from about 9e15 to far below 1.
        d = std::ldexp(double(rng() >> 11), -int(rng() % 60));
        break;
      default:
        d = -double(rng() % 1000000) * 0.01 - double(rng() % 100) * 0.0001;
    }
    ASSERT_EQ(engine::displayText(d, ColumnType::Money), QString::number(d, 'f', 2)) << d;
    ASSERT_EQ(engine::displayText(d, ColumnType::Decimal), QString::number(d, 'g', 15)) << d;
    // The largest offset, 3652058 days, lands on 9999-12-31, so the year stays within four digits.
    const QDate day = QDate(1, 1, 1).addDays(qint64(rng() % 3652059));
    ASSERT_EQ(engine::displayText(day, ColumnType::Date), day.toString(engine::kDateFormat));
    // The remainder is at most 86399 seconds, which is 23:59:59, so the time does not wrap past
    // midnight.
    const QDateTime at = engine::storedDateTime(day, QTime(0, 0).addSecs(int(rng() % 86400)));
    ASSERT_EQ(engine::displayText(at, ColumnType::DateTime), at.toString(engine::kDateTimeFormat));
  }
}

}  // namespace
