// Entry-form conventions: the Enter chain, key filters, money rounding,
// nullable dates and the mandatory-field check.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>
#include <QToolTip>

#include "kit/entryform.h"
#include "support/fixture.h"

namespace {

// A point in a line edit where a click puts the cursor at pos.
QPoint clickFor(QLineEdit* e, int pos) {
  for (int x = 0; x < e->width(); ++x)
    if (e->cursorPositionAt(QPoint(x, e->height() / 2)) == pos) return {x, e->height() / 2};
  return {e->width() - 1, e->height() / 2};
}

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

// A click anywhere into a box showing the initial 0.00 selects it, so the
// typed amount replaces it; Tab selects it as well. A click into a typed
// amount places the cursor as in any edit box.
TEST(EntryForm, MoneyBoxTakesTheAmountTypedAfterAClick) {
  enum Entry { Tab, Left, Middle, RightEnd };
  const struct {
    const char* name;
    Entry entry;
    const char* held;
    const char* keys;
    const char* shown;
  } cases[] = {{"left", Left, "0", "200", "200.00"},
               {"middle", Middle, "0", "200", "200.00"},
               {"right end", RightEnd, "0", "200", "200.00"},
               {"tab", Tab, "0", "200", "200.00"},
               {"tab into an amount", Tab, "150", "75", "75.00"},
               {"end of an amount", RightEnd, "150", "5", "150.01"},
               {"start of an amount", Left, "150", "1", "1150.00"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QDialog d;
    auto* other = new QLineEdit(&d);
    auto* m = new MoneyEdit(&d);
    m->setCents(money::parse(QString::fromUtf8(c.held)).value_or(0));
    d.show();
    QApplication::setActiveWindow(&d);
    other->setFocus();
    const int y = m->height() / 2;
    switch (c.entry) {
      case Tab:
        QTest::keyClick(other, Qt::Key_Tab);
        break;
      case Left:
        QTest::mouseClick(m, Qt::LeftButton, {}, QPoint(3, y));
        break;
      case Middle:
        QTest::mouseClick(m, Qt::LeftButton, {}, QPoint(m->width() / 2, y));
        break;
      case RightEnd:
        QTest::mouseClick(m, Qt::LeftButton, {}, clickFor(m, int(m->text().size())));
        break;
    }
    ASSERT_TRUE(m->hasFocus());
    QTest::keyClicks(m, QString::fromUtf8(c.keys));
    other->setFocus();
    EXPECT_EQ(m->text(), QString::fromUtf8(c.shown));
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
      // Six digits are yymmdd; a year of two digits is one of this century.
      {none, "261105", {2026, 11, 5}},
      {{2001, 1, 1}, "261105", {2026, 11, 5}},
      {none, "990101", {2099, 1, 1}},
      {none, "26-11-05", {2026, 11, 5}},
      {none, "26/3/9", {2026, 3, 9}},
      {{2001, 1, 1}, "12.05.06", {2012, 5, 6}},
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
      {{2001, 1, 1}, "261131", {2001, 1, 1}},
      {{2001, 1, 1}, "26-02-29", {2001, 1, 1}},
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

// A typed date that does not exist is refused where it is typed: a tip at
// the box says so, and the box keeps the date it had.
TEST(EntryForm, ARefusedDateIsShownAtTheBox) {
  platform::testing::Doubles doubles;
  // The tip at once, without fading in.
  QApplication::setEffectEnabled(Qt::UI_FadeTooltip, false);
  QApplication::setEffectEnabled(Qt::UI_AnimateTooltip, false);
  const struct {
    const char* keys;
    bool leave;  // the typing ends by leaving the box, not by a full day
    bool refused;
  } cases[] = {{"20261131", false, true},
               {"2026-13-01", false, true},
               {"261131", true, true},
               {"2026-11-30", false, false},
               {"261105", true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    QToolTip::hideText();
    QDialog d;
    auto* before = new QLineEdit(&d);
    auto* box = new DateBox(false, &d);
    auto* after = new QLineEdit(&d);
    box->setValue(QDate(2001, 1, 1));
    d.show();
    QApplication::setActiveWindow(&d);
    QCoreApplication::processEvents();  // the window's activation, which hides any tip
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(c.keys));
    if (c.leave) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(QToolTip::isVisible() && QToolTip::text() == QStringLiteral("日期不正确"), c.refused);
    if (c.refused) {
      EXPECT_EQ(box->value(), QDate(2001, 1, 1));
    }
    after->setFocus();
    EXPECT_EQ(box->value() == QDate(2001, 1, 1), c.refused);
  }
  QToolTip::hideText();
}

// A time box is typed over in place from where it is clicked, as the mask
// "!99:99:99" does: the colons are stepped over, a time that does not
// exist is given up when the box is left. Tab selects the hours.
TEST(EntryForm, TimeBoxIsTypedOverWhereItIsClicked) {
  QApplication::setEffectEnabled(Qt::UI_FadeTooltip, false);
  QApplication::setEffectEnabled(Qt::UI_AnimateTooltip, false);
  const struct {
    int at;  // the cursor position clicked, -1 for Tab
    const char* keys;
    QTime after;
    bool refused;
  } cases[] = {{0, "143000", {14, 30, 0}, false}, {-1, "143000", {14, 30, 0}, false},
               {1, "4", {14, 20, 30}, false},     {2, "45", {10, 45, 30}, false},
               {3, "4500", {10, 45, 0}, false},   {6, "5", {10, 20, 50}, false},
               {8, "1", {10, 20, 30}, false},     {0, "2", {20, 20, 30}, false},
               {0, "25", {10, 20, 30}, true},     {0, "1430009", {14, 30, 0}, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.at) + " " + c.keys);
    QToolTip::hideText();
    QDialog d;
    auto* before = new QLineEdit(&d);
    QTimeEdit* box = makeTimeBox(&d);
    auto* after = new QLineEdit(&d);
    box->setTime(QTime(10, 20, 30));
    d.show();
    QApplication::setActiveWindow(&d);
    QCoreApplication::processEvents();  // the window's activation, which hides any tip
    before->setFocus();
    auto* edit = box->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    if (c.at < 0)
      QTest::keyClick(before, Qt::Key_Tab);
    else
      QTest::mouseClick(edit, Qt::LeftButton, {}, clickFor(edit, c.at));
    ASSERT_TRUE(box->hasFocus());
    QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(c.keys));
    after->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(box->time(), c.after);
    EXPECT_EQ(box->text(), c.after.toString(QStringLiteral("HH:mm:ss")));
    EXPECT_EQ(QToolTip::isVisible() && QToolTip::text() == QStringLiteral("时间不正确"), c.refused);
  }
  QToolTip::hideText();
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

// A date box makes its calendar at the first popup, not with the box; each
// popup of an empty box still opens on today's month, one of a filled box
// on its date.
TEST(EntryForm, DateBoxMakesItsCalendarAtTheFirstPopup) {
  platform::testing::Doubles doubles;
  QDialog d;
  auto* box = new DateBox(true, &d);
  box->setNull();
  d.show();
  QApplication::setActiveWindow(&d);
  box->setFocus();
  EXPECT_EQ(box->findChild<QCalendarWidget*>(), nullptr);
  for (const QDate& held : {QDate(), QDate(2020, 5, 6), QDate()}) {
    SCOPED_TRACE(held.isValid() ? "filled" : "empty");
    box->setValue(held);
    // A click on the arrow at the right end.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 4, box->height() / 2));
    auto* calendar = box->findChild<QCalendarWidget*>();
    ASSERT_NE(calendar, nullptr);
    ASSERT_TRUE(calendar->isVisible());
    const QDate page = held.isValid() ? held : QDate(2026, 12, 15);
    EXPECT_EQ(calendar->yearShown(), page.year());
    EXPECT_EQ(calendar->monthShown(), page.month());
    calendar->window()->hide();
  }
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
