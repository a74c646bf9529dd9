// Entry-form conventions: the Enter chain, key filters, money rounding,
// nullable dates and the mandatory-field check.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "kit/entryform.h"
#include "support/fixture.h"

namespace {

TEST(EntryForm, EnterMovesToTheNextEnabledFieldAndIsSwallowed) {
  QDialog d;
  auto* a = new QLineEdit(&d);
  auto* b = new QLineEdit(&d);
  auto* c = new QLineEdit(&d);
  b->setEnabled(false);
  auto* ok = new QPushButton(QStringLiteral("确定"), &d);
  ok->setDefault(true);
  QObject::connect(ok, &QPushButton::clicked, &d, &QDialog::accept);
  chainEnter(&d, {a, b, c});
  bool accepted = false;
  int returns = 0;
  QObject::connect(&d, &QDialog::accepted, [&] { accepted = true; });
  QObject::connect(a, &QLineEdit::returnPressed, [&] { ++returns; });
  d.show();
  QApplication::setActiveWindow(&d);
  a->setFocus();
  QTest::keyClick(a, Qt::Key_Return);
  EXPECT_TRUE(c->hasFocus());
  QTest::keyClick(c, Qt::Key_Enter);
  EXPECT_TRUE(a->hasFocus());
  QTest::keyClick(a, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_TRUE(c->hasFocus());
  EXPECT_FALSE(accepted);  // the default button was never pressed
  EXPECT_EQ(returns, 0);   // and the key never reached the field
}

TEST(EntryForm, KeyFiltersTakeOnlyTheirCharacters) {
  QLineEdit whole, decimal;
  makeIntegerBox(&whole);
  makeDecimalBox(&decimal);
  QTest::keyClicks(&whole, QStringLiteral("1a2.-3 "));
  QTest::keyClicks(&decimal, QStringLiteral("1a2.5.x"));
  EXPECT_EQ(whole.text(), QStringLiteral("123"));
  EXPECT_EQ(decimal.text(), QStringLiteral("12.5"));  // the second point is refused
  QTest::keyClick(&whole, Qt::Key_Backspace);
  EXPECT_EQ(whole.text(), QStringLiteral("12"));
}

// Typed key by key: a decimal box takes one point, a money box one point
// and a leading minus sign; what they refuse never reaches the save.
TEST(EntryForm, DecimalAndMoneyBoxesTakeOnePoint) {
  const struct {
    const char* keys;
    const char* decimal;
    const char* money;
  } cases[] = {{"1.2.3", "1.23", "1.23"},      {".5.", ".5", ".5"}, {"12..", "12.", "12."},
               {"-1.5", "1.5", "-1.5"},        {"1-2", "12", "12"}, {"0.005", "0.005", "0.005"},
               {"3.14.15", "3.1415", "3.1415"}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.keys);
    QLineEdit decimal;
    makeDecimalBox(&decimal);
    MoneyEdit amount;
    amount.clear();
    QTest::keyClicks(&decimal, QString::fromUtf8(k.keys));
    QTest::keyClicks(&amount, QString::fromUtf8(k.keys));
    EXPECT_EQ(decimal.text(), QString::fromUtf8(k.decimal));
    EXPECT_EQ(amount.text(), QString::fromUtf8(k.money));
  }
}

TEST(EntryForm, MoneyBoxHoldsCents) {
  MoneyEdit m;
  QList<money::Cents> seen;
  QObject::connect(&m, &MoneyEdit::centsChanged, [&](money::Cents c) { seen << c; });
  m.setText(QStringLiteral("12345678.995"));
  EXPECT_EQ(m.cents(), 1234567900);
  m.setCents(-1);
  EXPECT_EQ(m.text(), QStringLiteral("-0.01"));
  EXPECT_EQ(seen, (QList<money::Cents>{1234567900, -1}));
}

TEST(EntryForm, MoneyRoundsHalfAwayFromZeroToTwoDecimals) {
  const struct {
    const char* typed;
    double value;
    const char* shown;
  } cases[] = {{"2.675", 2.68, "2.68"}, {"2.665", 2.67, "2.67"}, {"-1.005", -1.01, "-1.01"},
               {"10", 10.0, "10.00"},   {"", 0.0, "0.00"},       {"0.125", 0.13, "0.13"}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.typed);
    QDialog d;
    auto* m = new MoneyEdit(&d);
    auto* other = new QLineEdit(&d);
    d.show();
    QApplication::setActiveWindow(&d);
    m->setFocus();
    m->setText(QString::fromUtf8(k.typed));
    EXPECT_DOUBLE_EQ(m->value(), k.value);
    other->setFocus();
    EXPECT_EQ(m->text(), QString::fromUtf8(k.shown));
  }
}

TEST(EntryForm, NullableDateBoxEmptiesAndReportsNoDate) {
  platform::testing::Doubles doubles;
  DateBox box(true);
  box.setValue(QDate());
  EXPECT_TRUE(box.isNull());
  EXPECT_FALSE(box.value().isValid());
  EXPECT_EQ(box.text().trimmed(), QString());
  box.setValue(QDate(2026, 3, 4));
  EXPECT_EQ(box.text(), QStringLiteral("2026-03-04"));
  box.selectAll();
  QTest::keyClick(&box, Qt::Key_Delete);
  EXPECT_TRUE(box.isNull());
  DateBox plain(false);
  plain.setValue(QDate());
  EXPECT_FALSE(plain.isNull());
}

// Typed into a date box reached by Tab: digits fill year, month and day in
// the order shown, with or without separators; a date that does not exist
// leaves the box as it was. An empty box starts from today (2026-12-15).
TEST(EntryForm, TypedDatesFillYearMonthAndDayInOrder) {
  platform::testing::Doubles doubles;
  const QDate none;
  const struct {
    QDate before;
    const char* keys;
    QDate after;
  } cases[] = {
      {none, "2022-03-09", {2022, 3, 9}},
      {none, "1985-06-12", {1985, 6, 12}},
      {none, "20220309", {2022, 3, 9}},
      {none, "2022-3-9", {2022, 3, 9}},
      {none, "2022/11/30", {2022, 11, 30}},
      {none, "2024-02-29", {2024, 2, 29}},
      {none, "2019", {2019, 12, 15}},
      {{2001, 1, 1}, "2022-03-09", {2022, 3, 9}},
      {{2001, 1, 1}, "19850612", {1985, 6, 12}},
      {{2001, 1, 1}, "2010-4", {2010, 4, 1}},
      // Dates that do not exist are refused.
      {none, "2023-02-29", none},
      {none, "2023-02-30", none},
      {none, "2022-04-31", none},
      {none, "2022-13-01", none},
      {none, "2022-00-05", none},
      {none, "2022-05-00", none},
      {none, "0012-05-06", none},
      {{2001, 1, 1}, "20230229", {2001, 1, 1}},
      {{2001, 1, 1}, "2022-13-01", {2001, 1, 1}},
  };
  for (const auto& k : cases) {
    for (bool nullable : {true, false}) {
      if (!nullable && !k.before.isValid()) continue;
      SCOPED_TRACE(std::string(k.keys) + (nullable ? " nullable" : ""));
      QDialog d;
      auto* before = new QLineEdit(&d);
      auto* box = new DateBox(nullable, &d);
      auto* after = new QLineEdit(&d);
      box->setValue(k.before);
      d.show();
      QApplication::setActiveWindow(&d);
      before->setFocus();
      QTest::keyClick(before, Qt::Key_Tab);
      ASSERT_TRUE(box->hasFocus());
      QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(k.keys));
      EXPECT_EQ(box->value(), k.after);  // read while the typing goes on
      after->setFocus();
      EXPECT_EQ(box->value(), k.after);
      EXPECT_EQ(box->isNull(), !k.after.isValid());
      EXPECT_EQ(box->text().trimmed(), k.after.toString(QStringLiteral("yyyy-MM-dd")));
    }
  }
}

// A click into the day of a filled box types the day only; Escape gives the
// typing up; stepping an empty box starts at today.
TEST(EntryForm, DateBoxTypesFromTheSectionUnderTheCursor) {
  platform::testing::Doubles doubles;
  QDialog d;
  auto* box = new DateBox(true, &d);
  d.show();
  QApplication::setActiveWindow(&d);
  box->setFocus();
  box->setValue(QDate(2020, 5, 6));
  box->setCurrentSection(QDateTimeEdit::DaySection);
  QTest::keyClicks(box, QStringLiteral("17"));
  EXPECT_EQ(box->value(), QDate(2020, 5, 17));
  box->setCurrentSection(QDateTimeEdit::MonthSection);
  QTest::keyClicks(box, QStringLiteral("1"));
  QTest::keyClick(box, Qt::Key_Escape);
  EXPECT_EQ(box->value(), QDate(2020, 5, 17));
  box->setNull();
  QTest::keyClick(box, Qt::Key_Up);
  EXPECT_EQ(box->value(), QDate(2026, 12, 15));
}

// The calendar of an empty box opens on today's month (the fixed clock's
// December 2026), that of a filled box on its date; both speak Chinese.
TEST(EntryForm, DateBoxCalendarOpensOnTodayInChinese) {
  platform::testing::Doubles doubles;
  for (const QDate& held : {QDate(), QDate(2020, 5, 6)}) {
    SCOPED_TRACE(held.isValid() ? "filled" : "empty");
    QDialog d;
    auto* box = new DateBox(true, &d);
    box->setValue(held);
    d.show();
    QApplication::setActiveWindow(&d);
    box->setFocus();
    // A click on the arrow at the right end.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 4, box->height() / 2));
    QCalendarWidget* calendar = box->calendarWidget();
    ASSERT_NE(calendar, nullptr);
    ASSERT_TRUE(calendar->isVisible());
    const QDate page = held.isValid() ? held : QDate(2026, 12, 15);
    EXPECT_EQ(calendar->yearShown(), page.year());
    EXPECT_EQ(calendar->monthShown(), page.month());
    EXPECT_EQ(calendar->locale().language(), QLocale::Chinese);
    QStringList buttons;
    for (const QToolButton* b : calendar->findChildren<QToolButton*>()) buttons << b->text();
    EXPECT_TRUE(
        buttons.contains(held.isValid() ? QStringLiteral("五月") : QStringLiteral("十二月")))
        << buttons.join(QLatin1Char(' ')).toStdString();
    calendar->window()->hide();
  }
  EXPECT_EQ(QLocale().monthName(3), QStringLiteral("三月"));
  EXPECT_EQ(QLocale().dayName(1), QStringLiteral("星期一"));
}

TEST(EntryForm, FirstEmptyMandatoryFieldIsReportedAndFocused) {
  platform::testing::Doubles doubles;
  QDialog d;
  auto* a = new QLineEdit(&d);
  auto* b = new QLineEdit(&d);
  d.show();
  QApplication::setActiveWindow(&d);
  EXPECT_FALSE(checkRequired(&d, {{QStringLiteral("车牌号码"), a, QStringLiteral("京A")},
                                  {QStringLiteral("派车单号"), b, QStringLiteral("   ")}}));
  ASSERT_EQ(doubles.messages.shown.size(), 1);
  EXPECT_EQ(doubles.messages.shown[0].text, QStringLiteral("派车单号不能为空！"));
  EXPECT_EQ(doubles.messages.shown[0].icon, platform::Icon::Error);
  EXPECT_TRUE(b->hasFocus());
  EXPECT_TRUE(checkRequired(&d, {{QStringLiteral("车牌号码"), a, QStringLiteral("京A")}}));
}

}  // namespace
