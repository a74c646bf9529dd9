// An entry form built from its description: initial values, the computed
// total, the mandatory checks in order, the rows it writes, an update that
// finds no single row, and what follows a save for each caller.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>

#include "kit/describedform.h"
#include "support/fixture.h"

namespace {

// A field captioned with its column.
FieldSpec field(const char* column, const char* param, FieldKind kind = FieldKind::Text) {
  const QByteArray caption = QByteArray(column).append("：");
  return describeField(column, caption.constData(), param, kind);
}

// The tyre cost form as its description gives it.
FormSpec tyres() {
  FormSpec s;
  s.caption = QStringLiteral("轮胎费用");
  s.table = QStringLiteral("轮胎费用");
  s.dataset = &TtovikDMForm::ADODS_ltfy;
  s.saveCaption = QStringLiteral("确定");
  s.savedMessage = QStringLiteral("轮胎费用保存成功！");
  s.fields = {
      field("日期", "rq", FieldKind::Date).startingAs(Initial::Today),
      field("车牌号码", "cphm", FieldKind::PlateList).requiredAs(QStringLiteral("车牌号码")),
      field("轮胎型号", "ltxh"),
      field("数量", "sl", FieldKind::WholeNumber)
          .requiredAs(QStringLiteral("数量"))
          .zeroCountsAsEmpty(),
      field("单价金额", "djje", FieldKind::Money).startingAs(Initial::Zero),
      field("合计金额", "hjje", FieldKind::Computed).startingAs(Initial::Zero),
      field("备注", "bz", FieldKind::Remark)};
  return s;
}

class DescribedFormTest : public testsupport::AppTest {
 protected:
  void SetUp() override {
    app.exec(QStringLiteral("insert into [车辆档案] ([车牌号码]) values('京A1'),('沪B2')"));
    window.show();
    QApplication::setActiveWindow(&window);
  }
  QLineEdit* edit(const char* column) {
    return qobject_cast<QLineEdit*>(form.field(QString::fromUtf8(column)));
  }
  QComboBox* list(const char* column) {
    return qobject_cast<QComboBox*>(form.field(QString::fromUtf8(column)));
  }
  void clickSave() { QTest::mouseClick(form.saveButton(), Qt::LeftButton); }
  Record storedRow(qint64 id) {
    const auto rs = app.rows(QStringLiteral("select * from [轮胎费用] where [编号]=:id"),
                             {{QStringLiteral("id"), id}});
    Record r;
    for (int c = 0; rs.rowCount() == 1 && c < rs.columns.size(); ++c)
      r[rs.columns[c]] = rs.at(0, c);
    return r;
  }

  QDialog window;
  DescribedForm form{app.ctx, tyres(), &window};
};

TEST_F(DescribedFormTest, AddingStartsFromTheInitialValuesAndTheTotalFollowsTheInputs) {
  form.setComputation(QStringLiteral("合计金额"), [this] {
    return money::times(form.cents(QStringLiteral("单价金额")),
                        form.text(QStringLiteral("数量")).toLongLong());
  });
  form.prepareAdd(CallerMode::Register);
  EXPECT_EQ(window.windowTitle(), QStringLiteral("轮胎费用"));
  EXPECT_EQ(qobject_cast<DateBox*>(form.field(QStringLiteral("日期")))->value(),
            QDate(2026, 12, 15));
  EXPECT_EQ(list("车牌号码")->count(), 2);
  EXPECT_EQ(list("车牌号码")->currentIndex(), -1);
  EXPECT_EQ(edit("单价金额")->text(), QStringLiteral("0.00"));
  EXPECT_EQ(edit("数量")->text(), QString());
  EXPECT_TRUE(edit("合计金额")->isReadOnly());

  edit("数量")->setText(QStringLiteral("3"));
  edit("单价金额")->setText(QStringLiteral("0.105"));
  EXPECT_EQ(edit("合计金额")->text(), QStringLiteral("0.33"));  // 3 × 0.11, not 0.315
  edit("数量")->setText(QStringLiteral("4"));
  EXPECT_EQ(edit("合计金额")->text(), QStringLiteral("0.44"));

  // A stored total that disagrees with its lines shows as computed from
  // them, so that the form never writes it back.
  form.prepareChange({{QStringLiteral("编号"), qint64(1)},
                      {QStringLiteral("数量"), qint64(2)},
                      {QStringLiteral("单价金额"), 10.0},
                      {QStringLiteral("合计金额"), 25.0}},
                     CallerMode::Register);
  EXPECT_EQ(edit("合计金额")->text(), QStringLiteral("20.00"));
  edit("数量")->setText(QStringLiteral("3"));
  EXPECT_EQ(edit("合计金额")->text(), QStringLiteral("30.00"));
}

TEST_F(DescribedFormTest, MandatoryFieldsAreCheckedInFieldOrder) {
  form.prepareAdd(CallerMode::Register);
  const struct {
    std::function<void()> enter;
    const char* message;
    const char* focused;
  } steps[] = {
      {[] {}, "车牌号码不能为空！", "车牌号码"},
      {[&] { list("车牌号码")->setCurrentIndex(1); }, "数量不能为空！", "数量"},
      {[&] { edit("数量")->setText(QStringLiteral("0")); }, "数量不能为空！", "数量"},
  };
  for (const auto& k : steps) {
    SCOPED_TRACE(k.message);
    app.doubles.messages.clear();
    k.enter();
    clickSave();
    ASSERT_EQ(app.doubles.messages.shown.size(), 1);
    EXPECT_EQ(app.doubles.messages.shown[0].text, QString::fromUtf8(k.message));
    EXPECT_EQ(app.doubles.messages.shown[0].icon, platform::Icon::Error);
    EXPECT_TRUE(form.field(QString::fromUtf8(k.focused))->hasFocus());
  }
  EXPECT_EQ(app.count(QStringLiteral("轮胎费用")), 0);
}

TEST_F(DescribedFormTest, SavesTheRowConvertedAndChangesExactlyThatRow) {
  form.prepareAdd(CallerMode::Register);
  list("车牌号码")->setCurrentIndex(1);
  edit("轮胎型号")->setText(QStringLiteral("  205/55R16 "));
  edit("数量")->setText(QStringLiteral("2"));
  edit("单价金额")->setText(QStringLiteral("12345678.995"));
  ASSERT_TRUE(form.save());
  Record r = storedRow(1);
  EXPECT_EQ(r.value(QStringLiteral("日期")), QDate(2026, 12, 15));
  EXPECT_EQ(r.value(QStringLiteral("车牌号码")), QStringLiteral("沪B2"));
  EXPECT_EQ(r.value(QStringLiteral("轮胎型号")), QStringLiteral("205/55R16"));
  EXPECT_EQ(r.value(QStringLiteral("数量")), qint64(2));
  EXPECT_EQ(r.value(QStringLiteral("单价金额")).toDouble(), 12345679.0);
  EXPECT_EQ(r.value(QStringLiteral("备注")), QString());
  EXPECT_EQ(app.rows(QStringLiteral("select typeof([日期]) from [轮胎费用]")).at(0, 0),
            QStringLiteral("text"));
  EXPECT_EQ(app.rows(QStringLiteral("select [日期] from [轮胎费用]")).at(0, 0).toDate(),
            QDate(2026, 12, 15));

  app.exec(QStringLiteral("insert into [轮胎费用] ([车牌号码],[备注]) values('京A1','别动')"));
  form.prepareChange(storedRow(1), CallerMode::Register);
  EXPECT_EQ(edit("单价金额")->text(), QStringLiteral("12345679.00"));
  edit("备注")->setText(QStringLiteral("换过"));
  ASSERT_TRUE(form.save());
  EXPECT_EQ(storedRow(1).value(QStringLiteral("备注")), QStringLiteral("换过"));
  EXPECT_EQ(storedRow(2).value(QStringLiteral("备注")), QStringLiteral("别动"));
}

TEST_F(DescribedFormTest, AnUpdateThatFindsNoSingleRowSavesNothingAndStaysOpen) {
  app.exec(QStringLiteral("insert into [轮胎费用] ([车牌号码],[数量]) values('京A1',1)"));
  const Record row = storedRow(1);
  app.exec(QStringLiteral("delete from [轮胎费用]"));
  form.prepareChange(row, CallerMode::Register);
  edit("备注")->setText(QStringLiteral("改"));
  clickSave();
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(app.doubles.messages.lastText(),
            QStringLiteral("该记录已被修改或删除，未保存任何内容。"));
  EXPECT_EQ(app.doubles.messages.shown.last().icon, platform::Icon::Error);
  EXPECT_EQ(app.count(QStringLiteral("轮胎费用")), 0);

  // A key that two rows share: neither changes.
  FormSpec byPlate = tyres();
  byPlate.keyColumn = QStringLiteral("车牌号码");
  QDialog other;
  DescribedForm plateForm(app.ctx, byPlate, &other);
  app.exec(
      QStringLiteral("insert into [轮胎费用] ([车牌号码],[备注]) values('京A1','甲'),"
                     "('京A1','乙')"));
  plateForm.prepareChange(
      {{QStringLiteral("车牌号码"), QStringLiteral("京A1")}, {QStringLiteral("数量"), qint64(1)}},
      CallerMode::Register);
  EXPECT_FALSE(plateForm.field(QStringLiteral("车牌号码"))->isEnabled());
  EXPECT_FALSE(plateForm.save());
  EXPECT_EQ(app.rows(QStringLiteral("select group_concat([备注]) from [轮胎费用]")).at(0, 0),
            QStringLiteral("甲,乙"));
}

TEST_F(DescribedFormTest, AfterASaveTheCallerIsServed) {
  Record handed;
  bool added = false;
  form.setSavedFromMainWindow([&](const Record& r, bool a) {
    handed = r;
    added = a;
  });
  // From the main window: the message and the hand-over.
  form.prepareAdd(CallerMode::MainWindow);
  list("车牌号码")->setCurrentIndex(0);
  edit("数量")->setText(QStringLiteral("1"));
  ASSERT_TRUE(form.save());
  EXPECT_EQ(app.doubles.messages.lastText(), QStringLiteral("轮胎费用保存成功！"));
  EXPECT_EQ(app.doubles.messages.shown.last().icon, platform::Icon::Warning);
  EXPECT_TRUE(added);
  EXPECT_EQ(handed.value(QStringLiteral("车牌号码")), QStringLiteral("京A1"));

  // From the register: its dataset shows the row, no message.
  app.doubles.messages.clear();
  handed.clear();
  app.dm.ADODS_ltfy.open();
  EXPECT_EQ(app.dm.ADODS_ltfy.recordCount(), 1);
  form.prepareAdd(CallerMode::Register);
  list("车牌号码")->setCurrentIndex(1);
  edit("数量")->setText(QStringLiteral("1"));
  ASSERT_TRUE(form.save());
  EXPECT_EQ(app.dm.ADODS_ltfy.recordCount(), 2);
  EXPECT_TRUE(app.doubles.messages.shown.isEmpty());
  EXPECT_TRUE(handed.isEmpty());
  app.dm.ADODS_ltfy.close();
}

TEST_F(DescribedFormTest, EnterWalksTheInputsAndSkipsTheComputedTotal) {
  QStringList names;
  for (QWidget* w : form.enterOrder()) names << w->objectName();
  EXPECT_EQ(names, (QStringList{QStringLiteral("日期"), QStringLiteral("车牌号码"),
                                QStringLiteral("轮胎型号"), QStringLiteral("数量"),
                                QStringLiteral("单价金额"), QStringLiteral("备注")}));
  // Every box has its caption as buddy.
  for (QWidget* w : form.enterOrder()) {
    bool labelled = false;
    for (auto* l : window.findChildren<QLabel*>())
      if (l->buddy() == w) labelled = true;
    EXPECT_TRUE(labelled) << w->objectName().toStdString();
  }
}

TEST(DescribedFormDateTime, ADateAndTimeColumnHasBothBoxesAndOneValue) {
  testsupport::TestApp app;
  FormSpec s;
  s.table = QStringLiteral("出车登记");
  s.fields = {field("车牌号码", "cphm"), field("出车时间", "ccsj", FieldKind::DateAndTime)};
  s.fields[1].initial = Initial::Today;
  QDialog d;
  DescribedForm f(app.ctx, s, &d);
  f.prepareAdd(CallerMode::Register);
  EXPECT_EQ(f.record().value(QStringLiteral("出车时间")),
            engine::storedDateTime(QDate(2026, 12, 15), QTime(10, 30)));
  f.timeBox(QStringLiteral("出车时间"))->setTime(QTime(8, 5, 9));
  qobject_cast<QLineEdit*>(f.field(QStringLiteral("车牌号码")))->setText(QStringLiteral("京A1"));
  ASSERT_TRUE(f.save());
  // As stored: the text of the date and the time of day.
  EXPECT_EQ(app.rows(QStringLiteral("select [出车时间]||'' from [出车登记]")).at(0, 0),
            QStringLiteral("2026-12-15 08:05:09"));
  EXPECT_EQ(f.enterOrder().size(), 3);
}

}  // namespace
