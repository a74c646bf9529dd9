// The plate lists: every vehicle in table order, and a list that searches
// as the user types the letters and digits after the province.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QTest>

#include "kit/choices.h"
#include "kit/describedform.h"
#include "support/fixture.h"

namespace {

TEST(TypedPlates, TheFirstPlateInListOrderWhoseLettersBeginWithTheTyped) {
  const QStringList plates = {QStringLiteral("所有车辆"), QStringLiteral("沪B2"),
                              QStringLiteral("京A12"),    QStringLiteral("京A1"),
                              QStringLiteral("粤a123"),   QStringLiteral("A9"),
                              QStringLiteral("京AB1")};
  const struct {
    const char* typed;
    int found;
  } cases[] = {{"A1", 2}, {"a1", 2}, {"A12", 2}, {"A123", 4}, {"B", 1},
               {"AB", 6}, {"A9", 5}, {"Z", -1},  {"", -1},    {"2", -1}};
  for (const auto& k : cases)
    EXPECT_EQ(findTypedPlate(plates, QString::fromUtf8(k.typed)), k.found) << k.typed;
  // The whole text when nothing after a province begins so.
  EXPECT_EQ(
      findTypedPlate({QStringLiteral("京A1"), QStringLiteral("WJ-01")}, QStringLiteral("WJ-")), 1);
}

class PlateListTest : public testsupport::AppTest {
 protected:
  void SetUp() override {
    // 200 vehicles in an order of their own, not sorted.
    for (int i = 0; i < 200; ++i) {
      const QString plate = QStringLiteral("%1%2%3")
                                .arg(i % 2 ? QStringLiteral("沪") : QStringLiteral("京"))
                                .arg(QChar(u'A' + (i * 7) % 26))
                                .arg((i * 37) % 1000, 3, 10, QLatin1Char('0'));
      app.exec(QStringLiteral("insert into [车辆档案] ([车牌号码]) values(:p)"),
               {{QStringLiteral("p"), plate}});
      plates << plate;
    }
    previous = QApplication::keyboardInputInterval();
    // Keys typed one after the other, however slow the machine.
    QApplication::setKeyboardInputInterval(60 * 1000);
  }
  void TearDown() override { QApplication::setKeyboardInputInterval(previous); }
  QStringList plates;
  int previous = 0;
};

TEST_F(PlateListTest, AnEntryFormsPlateListHoldsEveryVehicleAndSearchesAsTyped) {
  FormSpec s;
  s.caption = QStringLiteral("轮胎费用");
  s.table = QStringLiteral("轮胎费用");
  s.dataset = &TtovikDMForm::ADODS_ltfy;
  s.fields = {describeField("车牌号码", "车牌号码：", "cphm", FieldKind::PlateList)};
  QDialog window;
  DescribedForm form(app.ctx, s, &window);
  form.prepareAdd(CallerMode::Register);
  auto* box = qobject_cast<QComboBox*>(form.field(QStringLiteral("车牌号码")));
  ASSERT_NE(box, nullptr);
  QStringList listed;
  for (int i = 0; i < box->count(); ++i) listed << box->itemText(i);
  EXPECT_EQ(listed, plates);
  EXPECT_EQ(box->currentIndex(), -1);

  const QString wanted = plates[123];
  const QString keys = wanted.mid(1);  // what follows the province
  QTest::keyClicks(box, keys);
  EXPECT_EQ(box->currentIndex(), findTypedPlate(plates, keys));
  EXPECT_TRUE(box->currentText().mid(1).startsWith(keys, Qt::CaseInsensitive));
  EXPECT_EQ(form.text(QStringLiteral("车牌号码")), box->currentText());
  // Backspace takes the last key back; a text that finds nothing keeps the
  // choice; the items stay as they were.
  QTest::keyClick(box, Qt::Key_Backspace);
  EXPECT_EQ(box->currentIndex(), findTypedPlate(plates, keys.chopped(1)));
  const int before = box->currentIndex();
  QTest::keyClicks(box, QStringLiteral("ZZZ"));
  EXPECT_EQ(box->currentIndex(), before);
  EXPECT_EQ(box->count(), 200);
  EXPECT_FALSE(box->isEditable());
}

}  // namespace
