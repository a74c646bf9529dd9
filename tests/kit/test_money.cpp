// Money as whole cents: typed texts, rounding, sums and the stored form.
#include <gtest/gtest.h>

#include <stdexcept>

#include "kit/money.h"

namespace {

// Checks amounts held as a whole number of cents, on their way from typed text through sums and
// products to the shown text and the stored double. Texts are parsed into cents, arithmetic stays
// in integers, and doubles appear just at the storage end, where reading back must give the same
// cents.
TEST(Money, TypedTextsRoundHalfAwayFromZeroToCents) {
  const struct {
    const char* typed;
    // An empty optional means the text was refused, while blank or unfinished input such as "-"
    // counts as 0. Fifteen digits before the point are accepted and sixteen refused;
    // 999999999999999.999 still rounds up to 10^17 cents.
    std::optional<money::Cents> cents;
  } cases[] = {
      {"0.005", 1},
      {"-0.005", -1},
      {"0.0049999", 0},
      {"-0.004", 0},
      {"1.015", 102},
      {"2.675", 268},
      {"12345678.995", 1234567900},
      {"999999999999999.999", 100000000000000000},
      {"", 0},
      {"  ", 0},
      {"-", 0},
      {".", 0},
      {".5", 50},
      {"5.", 500},
      {" 12.3 ", 1230},
      {"1.2.3", std::nullopt},
      {"1e5", std::nullopt},
      {"+5", std::nullopt},
      {"--1", std::nullopt},
      {"abc", std::nullopt},
      {"１２", std::nullopt},  // full-width digits are not typed amounts
      {"1234567890123456", std::nullopt},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.typed);
    EXPECT_EQ(money::parse(QString::fromUtf8(k.typed)), k.cents);
  }
}

TEST(Money, FormatsWithTwoDecimals) {
  const struct {
    // For -1 the whole part is 0, so the minus sign has to be written separately from it.
    money::Cents cents;
    const char* shown;
  } cases[] = {{0, "0.00"},     {1, "0.01"},         {-1, "-0.01"},
               {-150, "-1.50"}, {123456, "1234.56"}, {1234567900, "12345679.00"}};
  for (const auto& k : cases) EXPECT_EQ(money::format(k.cents), QString::fromUtf8(k.shown));
}

TEST(Money, SumsOfManyCentsDoNotDrift) {
  money::Cents total = 0;
  double drifting = 0;
  for (int i = 0; i < 100000; ++i) {
    total += *money::parse(QStringLiteral("0.01"));
    drifting += 0.01;
  }
  EXPECT_EQ(total, 100000);
  EXPECT_EQ(money::format(total), QStringLiteral("1000.00"));
  EXPECT_NE(drifting, 1000.0);  // what adding doubles would have given

  money::Cents tenths = 0;
  for (int i = 0; i < 3; ++i) tenths += *money::parse(QStringLiteral("0.1"));
  EXPECT_EQ(tenths, *money::parse(QStringLiteral("0.3")));
  EXPECT_EQ(money::times(*money::parse(QStringLiteral("19.99")), 3), 5997);
  // 2^62 times 4 is 2^64, more than a signed 64-bit count can hold, so the product must throw
  // instead of wrapping.
  EXPECT_THROW(money::times(money::Cents(1) << 62, 4), std::overflow_error);
}

TEST(Money, StoredAmountsReadBackAsTheCentsWritten) {
  for (money::Cents c : {money::Cents(0), money::Cents(1), money::Cents(-1), money::Cents(268),
                         money::Cents(10), money::Cents(1234567900), money::Cents(99999999999)}) {
    SCOPED_TRACE(c);
    EXPECT_EQ(money::fromDouble(money::toDouble(c)), c);
  }
  EXPECT_EQ(money::fromDouble(2.675), 268);
  // The double sum is slightly above 0.3 and must still give 30 cents.
  EXPECT_EQ(money::fromDouble(0.1 + 0.2), 30);
  EXPECT_EQ(money::fromDouble(-1.005), -101);
}

}  // namespace
