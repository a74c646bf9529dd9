// An entry form built from its description: initial values, the computed
// total, the mandatory checks in order, the rows it writes, an update that
// finds no single row, and what follows a save for each caller.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>

#include "kit/choices.h"
#include "kit/describedform.h"
#include "kit/photo.h"
#include "kit/photopane.h"
#include "kit/registerwindow.h"
#include "support/fixture.h"

namespace {

// A field captioned with its column.
FieldSpec field(const char* column, const char* param, FieldKind kind = FieldKind::Text) {
  // The caption is the column's name with a full-width colon, so 日期 becomes 日期：. The local keeps
  // the bytes alive while describeField reads them through the pointer.
  const QByteArray caption = QByteArray(column).append("：");
  return describeField(column, caption.constData(), param, kind);
}

// The tyre cost form as its description gives it.
FormSpec tyres() {
  // The fields' order matters to the tests: it is the order in which Enter walks them and in which
  // the mandatory checks report. 车牌号码 and 数量 are mandatory, and 数量 also refuses zero.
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

// Runs the tyre cost form in a real window against the test database. The form is a member and so
// is built before SetUp adds the two vehicles; its plate list is therefore expected to hold them
// once the form has been prepared, not right after construction. Tests prepare the form first,
// then enter values through the boxes, save, and compare the table through storedRow or the
// messages recorded by the test doubles.
class DescribedFormTest : public testsupport::AppTest {
 protected:
  void SetUp() override {
    app.exec(QStringLiteral("insert into [车辆档案] ([车牌号码]) values('京A1'),('沪B2')"));
    // Keyboard focus needs a shown, active window; without it the hasFocus checks would fail
    // whatever the form does.
    window.show();
    QApplication::setActiveWindow(&window);
  }
  // Gives null when the column's box is of another kind, so it suits the fields that are line
  // edits, such as amounts, numbers and remarks, and not the plate list or the date.
  QLineEdit* edit(const char* column) {
    return qobject_cast<QLineEdit*>(form.field(QString::fromUtf8(column)));
  }
  QComboBox* list(const char* column) {
    return qobject_cast<QComboBox*>(form.field(QString::fromUtf8(column)));
  }
  void clickSave() { QTest::mouseClick(form.saveButton(), Qt::LeftButton); }
  // Reads a row back as a record keyed by column name. Unless exactly one row matches, the loop
  // does not run and the record stays empty, so a missing row shows as empty values in the
  // comparisons.
  Record storedRow(qint64 id) {
    const auto rs = app.rows(QStringLiteral("select * from [轮胎费用] where [编号]=:id"),
                             {{QStringLiteral("id"), id}});
    Record r;
    for (int c = 0; rs.rowCount() == 1 && c < rs.columns.size(); ++c)
      r[rs.columns[c]] = rs.at(0, c);
    return r;
  }

  // Declared before the form, which takes its address: members are built in this order and
  // destroyed in reverse, so the window exists for as long as the form does.
  QDialog window;
  DescribedForm form{app.ctx, tyres(), &window};
};

TEST_F(DescribedFormTest, AddingStartsFromTheInitialValuesAndTheTotalFollowsTheInputs) {
  // The price is taken in whole cents before it is multiplied. 0.105 becomes 11 cents, and three
  // of them make 33 cents, shown as 0.33.
  form.setComputation(QStringLiteral("合计金额"), [this] {
    return money::times(form.cents(QStringLiteral("单价金额")),
                        form.text(QStringLiteral("数量")).toLongLong());
  });
  form.prepareAdd(CallerMode::Register);
  EXPECT_EQ(window.windowTitle(), QStringLiteral("轮胎费用"));
  // The test application's clock stands at 2026-12-15, so the date expected for "today" is fixed.
  EXPECT_EQ(qobject_cast<DateBox*>(form.field(QStringLiteral("日期")))->value(),
            QDate(2026, 12, 15));
  EXPECT_EQ(list("车牌号码")->count(), 2);
  // No plate is chosen for the user; this is what lets the mandatory check catch a plate that was
  // forgotten.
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
  // 2 × 10.00 gives 20.00 although the record said 25.00. The computation runs on loading, before
  // any input has been touched.
  EXPECT_EQ(edit("合计金额")->text(), QStringLiteral("20.00"));
  edit("数量")->setText(QStringLiteral("3"));
  EXPECT_EQ(edit("合计金额")->text(), QStringLiteral("30.00"));
}

TEST_F(DescribedFormTest, MandatoryFieldsAreCheckedInFieldOrder) {
  form.prepareAdd(CallerMode::Register);
  // The steps build on one another: each adds its input to what the earlier ones left in the form,
  // so the first complaint moves from the plate to the quantity once a plate is chosen.
  const struct {
    std::function<void()> enter;
    const char* message;
    const char* focused;
  } steps[] = {
      {[] {}, "车牌号码不能为空！", "车牌号码"},
      {[&] { list("车牌号码")->setCurrentIndex(1); }, "数量不能为空！", "数量"},
      {[&] { edit("数量")->setText(QStringLiteral("0")); }, "数量不能为空！", "数量"},
      {[&] { edit("数量")->setText(QStringLiteral("000")); }, "数量不能为空！", "数量"},
  };
  for (const auto& k : steps) {
    SCOPED_TRACE(k.message);
    // Cleared in every step, so that the count of one below speaks for this click alone.
    app.doubles.messages.clear();
    k.enter();
    clickSave();
    ASSERT_EQ(app.doubles.messages.shown.size(), 1);
    EXPECT_EQ(app.doubles.messages.shown[0].text, QString::fromUtf8(k.message));
    EXPECT_EQ(app.doubles.messages.shown[0].icon, platform::Icon::Error);
    // Besides the message, the refusal moves the focus to the box at fault.
    EXPECT_TRUE(form.field(QString::fromUtf8(k.focused))->hasFocus());
  }
  // None of the four refused saves left a row behind.
  EXPECT_EQ(app.count(QStringLiteral("轮胎费用")), 0);
}

TEST_F(DescribedFormTest, SavesTheRowConvertedAndChangesExactlyThatRow) {
  form.prepareAdd(CallerMode::Register);
  list("车牌号码")->setCurrentIndex(1);
  edit("轮胎型号")->setText(QStringLiteral("  205/55R16 "));
  edit("数量")->setText(QStringLiteral("2"));
  // Half a cent is rounded up and carries through all the nines: 12345678.995 is stored as
  // 12345679.00.
  edit("单价金额")->setText(QStringLiteral("12345678.995"));
  ASSERT_TRUE(form.save());
  Record r = storedRow(1);
  EXPECT_EQ(r.value(QStringLiteral("日期")), QDate(2026, 12, 15));
  EXPECT_EQ(r.value(QStringLiteral("车牌号码")), QStringLiteral("沪B2"));
  // Blanks around a text are cut off before it is written.
  EXPECT_EQ(r.value(QStringLiteral("轮胎型号")), QStringLiteral("205/55R16"));
  EXPECT_EQ(r.value(QStringLiteral("数量")), qint64(2));
  EXPECT_EQ(r.value(QStringLiteral("单价金额")).toDouble(), 12345679.0);
  EXPECT_EQ(r.value(QStringLiteral("备注")), QString());
  // SQLite has no date type of its own: the column holds text, and the next check shows that it
  // still reads back as a date.
  EXPECT_EQ(app.rows(QStringLiteral("select typeof([日期]) from [轮胎费用]")).at(0, 0),
            QStringLiteral("text"));
  EXPECT_EQ(app.rows(QStringLiteral("select [日期] from [轮胎费用]")).at(0, 0).toDate(),
            QDate(2026, 12, 15));

  // A second row as a control: a change that addressed more than the row with number 1 would show
  // in its remark.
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
  // Read while the row still exists. The form is then filled from this copy, as it would be from a
  // list that has not noticed the delete.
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
  // Plates repeat in this table, so as a key the plate can match several rows, and the update must
  // then write nothing at all.
  byPlate.keyColumn = QStringLiteral("车牌号码");
  QDialog other;
  DescribedForm plateForm(app.ctx, byPlate, &other);
  app.exec(
      QStringLiteral("insert into [轮胎费用] ([车牌号码],[备注]) values('京A1','甲'),"
                     "('京A1','乙')"));
  plateForm.prepareChange(
      {{QStringLiteral("车牌号码"), QStringLiteral("京A1")}, {QStringLiteral("数量"), qint64(1)}},
      CallerMode::Register);
  // The key's box is locked while a row is changed, since the value in it decides which row the
  // update addresses.
  EXPECT_FALSE(plateForm.field(QStringLiteral("车牌号码"))->isEnabled());
  EXPECT_FALSE(plateForm.save());
  // Both remarks in one text, so a change to either of the two rows would show.
  EXPECT_EQ(app.rows(QStringLiteral("select group_concat([备注]) from [轮胎费用]")).at(0, 0),
            QStringLiteral("甲,乙"));
}

TEST_F(DescribedFormTest, AfterASaveTheCallerIsServed) {
  Record handed;
  bool added = false;
  // Takes over what the form hands on: the record saved and whether it was added. Both locals
  // outlive the saves made below.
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
  // The message of success comes with the warning icon; the error icon is the one used for
  // refusals.
  EXPECT_EQ(app.doubles.messages.shown.last().icon, platform::Icon::Warning);
  EXPECT_TRUE(added);
  EXPECT_EQ(handed.value(QStringLiteral("车牌号码")), QStringLiteral("京A1"));

  // From the register: its dataset shows the row, no message.
  app.doubles.messages.clear();
  // Emptied so that the check at the end can tell whether the callback ran again: any record
  // handed over would fill it.
  handed.clear();
  // Open, as it is while its register shows it. The count rises from 1 to 2 below without the test
  // refreshing anything, so the save itself brings the dataset up to date.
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
  // The boxes carry their column's name as object name, so the chain can be compared as a list of
  // columns.
  for (QWidget* w : form.enterOrder()) names << w->objectName();
  EXPECT_EQ(names, (QStringList{QStringLiteral("日期"), QStringLiteral("车牌号码"),
                                QStringLiteral("轮胎型号"), QStringLiteral("数量"),
                                QStringLiteral("单价金额"), QStringLiteral("备注")}));
  // Every box has its caption as buddy.
  for (QWidget* w : form.enterOrder()) {
    // A label's buddy ties caption and box together, for instance for a mnemonic; a box without
    // such a label fails here under its column's name.
    bool labelled = false;
    for (auto* l : window.findChildren<QLabel*>())
      if (l->buddy() == w) labelled = true;
    EXPECT_TRUE(labelled) << w->objectName().toStdString();
  }
}

// A form of part lines under a heading line, with a total that is read-only
// yet in the Enter chain, and a quantity shown with at least two decimals.
TEST(DescribedFormLines, HeadingsAChainedTotalAndQuantitiesWithTheirDigits) {
  testsupport::TestApp app;
  FormSpec s;
  s.table = QStringLiteral("维修费用");
  s.fields = {field("日期", "rq", FieldKind::Date),
              describeField("零件名称1", "", "ljmc1").headedBy("零件名称", "金    额"),
              describeField("金额1", "", "je1", FieldKind::Money),
              field("工时费", "gsf", FieldKind::Money),
              field("合计", "hj", FieldKind::Computed).inEnterChain(),
              field("备注", "bz", FieldKind::Remark)};
  QDialog d;
  DescribedForm f(app.ctx, s, &d);
  d.show();
  // The heading line stands over the line's two boxes, in bold blue.
  const auto headings = d.findChildren<QLabel*>(QStringLiteral("heading"));
  // One headed line gives two headings: the first over the part's name, the second over the amount
  // beside it.
  ASSERT_EQ(headings.size(), 2);
  EXPECT_EQ(headings[0]->text(), QStringLiteral("零件名称"));
  EXPECT_EQ(headings[1]->text(), QStringLiteral("金    额"));
  for (int i = 0; i < 2; ++i) {
    QWidget* box = f.field(i == 0 ? QStringLiteral("零件名称1") : QStringLiteral("金额1"));
    // geometry() is relative to the parent widget, so comparing the two rectangles is meaningful
    // as long as heading and box have the same parent.
    EXPECT_EQ(headings[i]->geometry().left(), box->geometry().left());
    EXPECT_LT(headings[i]->geometry().bottom(), box->geometry().top());
    EXPECT_TRUE(headings[i]->styleSheet().contains(QStringLiteral("bold")));
    EXPECT_TRUE(headings[i]->styleSheet().contains(QStringLiteral("blue")));
  }
  QStringList names;
  for (QWidget* w : f.enterOrder()) names << w->objectName();
  EXPECT_EQ(names, (QStringList{QStringLiteral("日期"), QStringLiteral("零件名称1"),
                                QStringLiteral("金额1"), QStringLiteral("工时费"),
                                QStringLiteral("合计"), QStringLiteral("备注")}));
  auto* total = qobject_cast<QLineEdit*>(f.field(QStringLiteral("合计")));
  EXPECT_TRUE(total->isReadOnly());
  // Read-only alone does not keep a box out of the focus. This total must accept it, or Enter
  // could not stop there.
  EXPECT_NE(total->focusPolicy(), Qt::NoFocus);
  // Boxes in pairs take the kit's least width unless the form gives one.
  EXPECT_EQ(total->minimumWidth(), 170);
  // A form takes its width from the description it is built with, so a second form is built to see
  // the change.
  s.boxWidth = 120;
  QDialog narrow;
  DescribedForm n(app.ctx, s, &narrow);
  EXPECT_EQ(n.field(QStringLiteral("合计"))->minimumWidth(), 120);

  FormSpec q;
  q.table = QStringLiteral("燃料费用");
  // Two decimals are a minimum and not a rounding: 12.5 is padded to 12.50, while 12.345 keeps all
  // three of its digits.
  q.fields = {field("用油量", "yyl", FieldKind::Decimal).withAtLeastDecimals(2)};
  QDialog d2;
  DescribedForm fuel(app.ctx, q, &d2);
  // The stored value may arrive as a floating number, a whole number, a text or null. Null shows
  // as an empty box, which keeps it apart from a stored zero, shown as 0.00.
  const struct {
    engine::Value stored;
    const char* shown;
  } cases[] = {{12.5, "12.50"}, {12.345, "12.345"},    {qint64(40), "40.00"},
               {0.0, "0.00"},   {engine::Value(), ""}, {QStringLiteral("7.1"), "7.10"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    fuel.setRecord({{QStringLiteral("用油量"), c.stored}});
    EXPECT_EQ(fuel.text(QStringLiteral("用油量")), QString::fromUtf8(c.shown));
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
  // Starting as today fills both boxes: the date and the clock's time of day, which stands at
  // 10:30 in the test application.
  EXPECT_EQ(f.record().value(QStringLiteral("出车时间")),
            engine::storedDateTime(QDate(2026, 12, 15), QTime(10, 30)));
  // Just the time is changed, seconds included; the date expected in the table is still the
  // initial one.
  f.timeBox(QStringLiteral("出车时间"))->setTime(QTime(8, 5, 9));
  qobject_cast<QLineEdit*>(f.field(QStringLiteral("车牌号码")))->setText(QStringLiteral("京A1"));
  ASSERT_TRUE(f.save());
  // As stored: the text of the date and the time of day.
  EXPECT_EQ(app.rows(QStringLiteral("select [出车时间]||'' from [出车登记]")).at(0, 0),
            QStringLiteral("2026-12-15 08:05:09"));
  // Two fields but three stops: the plate, the date and the time each have a box of their own.
  EXPECT_EQ(f.enterOrder().size(), 3);
}

}  // namespace

// The further pieces of the form kit on small forms: the return of a
// dispatch (labels, a computed whole number, hooks, an extra button) and a
// repair visit (a check box stored as text, several lines, a nullable date).
class FormPiecesTest : public testsupport::AppTest {
 protected:
  // The return of a dispatched vehicle. 车牌号码 is a label that is written with the row, while 出车里程
  // is for display and feeds the computed distance.
  static FormSpec returns() {
    FormSpec s;
    s.caption = QStringLiteral("回车登记");
    s.table = QStringLiteral("回车登记");
    s.dataset = &TtovikDMForm::ADODS_hcdj;
    s.extraButtons = {QStringLiteral("打单")};
    s.fields = {field("派车单号", "pcdh").requiredAs("派车单号"),
                field("车牌号码", "cphm", FieldKind::Label),
                describeDisplay("出车里程", "出车里程："),
                field("回车时间", "hcsj", FieldKind::DateAndTime).startingAs(Initial::Today),
                field("回车里程", "hclc", FieldKind::WholeNumber).withRange(0, 999999),
                field("本次行程", "bcxc", FieldKind::WholeNumber).computed(),
                field("费用总额", "fyze", FieldKind::Money).startingAs(Initial::Zero),
                field("回车备注", "hcbz", FieldKind::MultiLine).withHint("到达后的情况")};
    return s;
  }
  // A repair visit, for the kinds the other form lacks: a check box with its two stored texts and
  // a date that may stay empty.
  static FormSpec repairs() {
    FormSpec s;
    s.table = QStringLiteral("维修登记");
    s.fields = {field("车牌号码", "cphm", FieldKind::PlateList),
                field("例行保养", "lxby", FieldKind::Check).storedAs("是", "否"),
                field("联系电话", "lxdh"),
                field("送修日期", "sxrq", FieldKind::Date).startingAs(Initial::Today),
                field("预计取车", "yjqc", FieldKind::Date).nullable(),
                field("送修原因", "sxyy", FieldKind::MultiLine)};
    return s;
  }
  // Puts one dispatch, P1 with plate 京A1 and an odometer of 1200, into the database; the expected
  // distances below are counted from that 1200.
  void SetUp() override {
    app.exec(QStringLiteral("insert into [车辆档案] ([车牌号码]) values('京A1'),('沪B2')"));
    app.exec(
        QStringLiteral("insert into [出车登记] ([派车单号],[车牌号码],[出车里程]) "
                       "values('P1','京A1',1200)"));
    window.show();
    QApplication::setActiveWindow(&window);
    // The distance is the odometer on return minus the one on departure: 1350 − 1200 = 150. A text
    // that is no number counts as 0 in toLongLong, so empty boxes do no harm.
    form.setComputation(QStringLiteral("本次行程"), [this] {
      return form.text(QStringLiteral("回车里程")).toLongLong() -
             form.value(QStringLiteral("出车里程")).toLongLong();
    });
  }
  QLineEdit* edit(const char* column) {
    return qobject_cast<QLineEdit*>(form.field(QString::fromUtf8(column)));
  }
  QString shown(const char* column) { return form.text(QString::fromUtf8(column)); }
  void clickSave() { QTest::mouseClick(form.saveButton(), Qt::LeftButton); }
  // The user types into a box, as keys.
  static void type(QWidget* box, const char* text) {
    // The focus comes first, so that the later move away from the box counts as leaving it. Keys
    // sent one by one count as the user's edits, which setText does not.
    box->setFocus();
    QTest::keyClicks(box, QString::fromLatin1(text));
  }
  // The dispatch of the slip number shown in the labels.
  void lookUpDispatch() {
    // Both queries go by the slip number now in the box. For an unknown number both give null, and
    // null is what the labels are then set to.
    const engine::Value plate = lookupValue(
        app.dm, QStringLiteral("select [车牌号码] from [出车登记] where [派车单号]=:pcdh"),
        {{QStringLiteral("pcdh"), shown("派车单号")}});
    const engine::Value odometer = lookupValue(
        app.dm, QStringLiteral("select [出车里程] from [出车登记] where [派车单号]=:pcdh"),
        {{QStringLiteral("pcdh"), shown("派车单号")}});
    form.setValue(QStringLiteral("车牌号码"), plate);
    form.setValue(QStringLiteral("出车里程"), odometer);
  }

  // The row with the highest number, that is the one added last; an empty record when the table
  // has no rows.
  Record storedRow() {
    const auto rs = app.rows(QStringLiteral("select * from [回车登记] order by [编号] desc"));
    Record r;
    for (int c = 0; rs.rowCount() > 0 && c < rs.columns.size(); ++c) r[rs.columns[c]] = rs.at(0, c);
    return r;
  }

  QDialog window;
  DescribedForm form{app.ctx, returns(), &window};
};

TEST_F(FormPiecesTest, TheKindsAreBuiltFilledReadBackAndWritten) {
  form.prepareAdd(CallerMode::Register);
  auto* label = qobject_cast<QLabel*>(form.field(QStringLiteral("车牌号码")));
  ASSERT_NE(label, nullptr);
  // A label takes no input, so Enter must not stop at it; the same goes for the computed distance
  // below.
  EXPECT_FALSE(form.enterOrder().contains(label));
  EXPECT_TRUE(edit("本次行程")->isReadOnly());
  EXPECT_FALSE(form.enterOrder().contains(edit("本次行程")));
  EXPECT_TRUE(edit("本次行程")->styleSheet().contains(QStringLiteral("240, 251, 255")));
  auto* remark = qobject_cast<QPlainTextEdit*>(form.field(QStringLiteral("回车备注")));
  ASSERT_NE(remark, nullptr);
  EXPECT_EQ(remark->toolTip(), QStringLiteral("到达后的情况"));

  edit("派车单号")->setText(QStringLiteral("P1"));
  // Called by hand, since this test registers no hook that would do it when the slip number's box
  // is left.
  lookUpDispatch();
  edit("回车里程")->setText(QStringLiteral("1350"));
  // 1350 on return less the 1200 that the lookup put into the label.
  EXPECT_EQ(shown("本次行程"), QStringLiteral("150"));
  remark->setPlainText(QStringLiteral(" 第一行\n第二行 "));
  ASSERT_TRUE(form.save());
  const auto rs = app.rows(
      QStringLiteral("select [车牌号码],[回车里程],[本次行程],[回车备注] from [回车登记]"));
  ASSERT_EQ(rs.rowCount(), 1);
  EXPECT_EQ(rs.at(0, 0), QStringLiteral("京A1"));  // the label's value is written
  EXPECT_EQ(rs.at(0, 1), qint64(1350));
  EXPECT_EQ(rs.at(0, 2), qint64(150));
  // The blanks at both ends are cut off, while the line break inside the text is kept.
  EXPECT_EQ(rs.at(0, 3), QStringLiteral("第一行\n第二行"));

  // Filled from the row: the label and the lines come back as stored.
  form.prepareChange(storedRow(), CallerMode::Register);
  EXPECT_EQ(label->text(), QStringLiteral("京A1"));
  EXPECT_EQ(remark->toPlainText(), QStringLiteral("第一行\n第二行"));
}

// A label that shows a value is read out by its value; its caption is its
// description.
TEST_F(FormPiecesTest, ValueLabelsAreNamedByTheValueTheyShow) {
  form.prepareAdd(CallerMode::Register);
  form.setValue(QStringLiteral("车牌号码"), QStringLiteral("京A1"));
  form.setValue(QStringLiteral("出车里程"), QStringLiteral("1200"));
  const struct {
    const char *column, *caption, *value;
  } labels[] = {{"车牌号码", "车牌号码：", "京A1"}, {"出车里程", "出车里程：", "1200"}};
  for (const auto& l : labels) {
    SCOPED_TRACE(l.column);
    QAccessibleInterface* a =
        QAccessible::queryAccessibleInterface(form.field(QString::fromUtf8(l.column)));
    ASSERT_NE(a, nullptr);
    // The accessible name is what a screen reader reads out first. Were it the caption, the value
    // shown would not be heard.
    EXPECT_EQ(a->text(QAccessible::Name), QString::fromUtf8(l.value));
    EXPECT_EQ(a->text(QAccessible::Description), QString::fromUtf8(l.caption));
  }
}

TEST_F(FormPiecesTest, HooksRunForTheUsersEditsOnly) {
  QStringList ran;
  // One hook serves both columns: a change in either of them adds an entry to the list.
  form.onChange({QStringLiteral("派车单号"), QStringLiteral("回车时间")},
                [&] { ran << QStringLiteral("change"); });
  form.onLeave(QStringLiteral("派车单号"), [&] {
    ran << QStringLiteral("leave");
    lookUpDispatch();
  });
  // Preparing, filling and the form's own settings run nothing.
  form.prepareAdd(CallerMode::Register);
  form.setRecord({{QStringLiteral("派车单号"), QStringLiteral("P9")}});
  form.setValue(QStringLiteral("派车单号"), QStringLiteral("P8"));
  // Loading a row fills the slip number's box too, and this must not count as typing.
  form.prepareChange(
      {{QStringLiteral("编号"), qint64(1)}, {QStringLiteral("派车单号"), QStringLiteral("P7")}},
      CallerMode::Register);
  EXPECT_EQ(ran, QStringList());

  form.prepareAdd(CallerMode::Register);
  type(edit("派车单号"), "P1");
  // Two keys, two changes: the hook runs per edit and does not wait until the box is left.
  EXPECT_EQ(ran, (QStringList{QStringLiteral("change"), QStringLiteral("change")}));
  ran.clear();
  // Enter moves on: leaving the box looks the dispatch up, and the
  // computed distance follows the label it sets.
  QTest::keyClick(edit("派车单号"), Qt::Key_Return);
  // Exactly one entry: the lookup inside the hook sets two labels, and those settings do not run
  // the change hook.
  EXPECT_EQ(ran, QStringList{QStringLiteral("leave")});
  EXPECT_EQ(shown("车牌号码"), QStringLiteral("京A1"));
  // Leaving for "取消" looks nothing up.
  ran.clear();
  // The focus has to be in the box again, so that the click on 取消 takes it away and the leaving
  // hook would have its occasion.
  edit("派车单号")->setFocus();
  QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("取消")), Qt::LeftButton);
  EXPECT_EQ(ran, QStringList());
  // 取消 has closed the window; the date box further down needs it visible to take the focus and the
  // key.
  window.show();
  edit("回车里程")->setText(QStringLiteral("1300"));
  // The label still holds the 1200 looked up before the cancel, so 1300 gives 100.
  EXPECT_EQ(shown("本次行程"), QStringLiteral("100"));
  // A date stepped in the date box is a change of the user's.
  ran.clear();
  form.field(QStringLiteral("回车时间"))->setFocus();
  // The up key steps the date by one, a single edit and hence a single entry.
  QTest::keyClick(form.field(QStringLiteral("回车时间")), Qt::Key_Up);
  EXPECT_EQ(ran, QStringList{QStringLiteral("change")});
}

TEST_F(FormPiecesTest, ACheckMaySetWhatIsWrittenAndRunsInTheWritesTransaction) {
  bool inTransaction = false;
  // The check receives the record about to be written by reference, so what it sets here goes into
  // the table. Its return value decides whether the save goes on.
  form.setCheck([&](Record& r) {
    // Noted from inside the check: what the check reads and what is then written belong to one
    // transaction.
    inTransaction = app.dm.mainADOC.inTransaction();
    if (r.value(QStringLiteral("回车里程")).toString().isEmpty())
      r[QStringLiteral("回车里程")] = QStringLiteral("0");
    // Neither odometer has been filled in, so the computation alone would give 0 − 0 = 0. A stored
    // 42 can come from nowhere but the check.
    r[QStringLiteral("本次行程")] = qint64(42);
    return true;
  });
  form.prepareAdd(CallerMode::Register);
  edit("派车单号")->setText(QStringLiteral("P1"));
  ASSERT_TRUE(form.save());
  EXPECT_TRUE(inTransaction);
  EXPECT_EQ(storedRow().value(QStringLiteral("本次行程")), qint64(42));
  // After the save the form shows what was written, including the values that the check put in.
  EXPECT_EQ(shown("本次行程"), QStringLiteral("42"));
  EXPECT_EQ(shown("回车里程"), QStringLiteral("0"));

  // A check that refuses shows its own message; nothing is written and the
  // form stays open.
  form.setCheck([&](Record&) {
    // The check reports the reason itself. The form adds no message after it, as the last text
    // recorded below is still this one.
    platform::errorBox(&window, QStringLiteral("该派车单不存在，请重新输入！"));
    return false;
  });
  form.prepareAdd(CallerMode::Register);
  edit("派车单号")->setText(QStringLiteral("P2"));
  clickSave();
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(app.doubles.messages.lastText(), QStringLiteral("该派车单不存在，请重新输入！"));
  // The one row is that of the first save; the refused one added none.
  EXPECT_EQ(app.count(QStringLiteral("回车登记")), 1);
}

TEST_F(FormPiecesTest, NumbersBeyondTheirRangeAreRefusedByName) {
  // Each value lies just past its limit: 1000000 is one more than 999999, and 100000000000.00 has
  // twelve digits before the point where eleven are allowed.
  const struct {
    const char* column;
    Record row;
    const char* message;
  } cases[] = {
      {"回车里程",
       {{QStringLiteral("回车里程"), QStringLiteral("1000000")}},
       "回车里程必须在0到999999之间！"},
      {"费用总额",
       {{QStringLiteral("费用总额"), QStringLiteral("100000000000.00")}},
       "费用总额超出金额范围（最多11位整数）！"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column);
    form.prepareAdd(CallerMode::Register);
    Record row = c.row;
    // The mandatory slip number is filled in, or its check could refuse the save before the range
    // is looked at.
    row[QStringLiteral("派车单号")] = QStringLiteral("P1");
    // setRecord brings in values that typing could not, so here the check made on saving has to
    // catch them.
    form.setRecord(row);
    clickSave();
    EXPECT_EQ(app.doubles.messages.lastText(), QString::fromUtf8(c.message));
    EXPECT_EQ(app.count(QStringLiteral("回车登记")), 0);
  }
  // The largest amount is taken, and the box takes no twelfth digit.
  form.prepareAdd(CallerMode::Register);
  form.setRecord({{QStringLiteral("派车单号"), QStringLiteral("P1")},
                  {QStringLiteral("费用总额"), QStringLiteral("99999999999.99")}});
  ASSERT_TRUE(form.save());
  // Thirteen digits fit within the precision of a double, so the amount comes back exactly as the
  // same literal.
  EXPECT_EQ(storedRow().value(QStringLiteral("费用总额")).toDouble(), 99999999999.99);
  edit("费用总额")->clear();
  type(edit("费用总额"), "123456789012");
  // Of the twelve digits typed the last one is dropped; the first eleven stay.
  EXPECT_EQ(edit("费用总额")->text(), QStringLiteral("12345678901"));
}

TEST_F(FormPiecesTest, AnExtraButtonStandsBetweenSaveAndCancelWithItsAction) {
  int pressed = 0;
  form.setButtonAction(QStringLiteral("打单"), [&] { ++pressed; });
  // findChildren follows the tree of objects, so this compares the order in which the buttons
  // stand there and not their places on the screen.
  QStringList order;
  for (auto* b : window.findChildren<QPushButton*>()) order << b->text();
  EXPECT_EQ(order,
            (QStringList{QStringLiteral("保存"), QStringLiteral("打单"), QStringLiteral("取消")}));
  QTest::mouseClick(form.button(QStringLiteral("打单")), Qt::LeftButton);
  EXPECT_EQ(pressed, 1);
}

TEST_F(FormPiecesTest, ACheckBoxStoresItsTextsAndANullableDateStaysNull) {
  QDialog d;
  DescribedForm repair(app.ctx, repairs(), &d);
  repair.prepareAdd(CallerMode::Register);
  auto* routine = qobject_cast<QCheckBox*>(repair.field(QStringLiteral("例行保养")));
  ASSERT_NE(routine, nullptr);
  // The check box bears its caption itself, colon included.
  EXPECT_EQ(routine->text(), QStringLiteral("例行保养："));
  // A nullable date starts without a value, unlike 送修日期, which starts as today.
  EXPECT_TRUE(qobject_cast<DateBox*>(repair.field(QStringLiteral("预计取车")))->isNull());
  EXPECT_FALSE(qobject_cast<DateBox*>(repair.field(QStringLiteral("送修日期")))->isNull());
  // One click on the box, unchecked until now, checks it, and the row gets 是 in place of a number
  // or a truth value.
  routine->click();
  ASSERT_TRUE(repair.save());
  auto rs = app.rows(QStringLiteral("select [例行保养],[预计取车] from [维修登记]"));
  EXPECT_EQ(rs.at(0, 0), QStringLiteral("是"));
  EXPECT_TRUE(rs.at(0, 1).isNull());
  // Any other stored text opens unchecked and is written back as "否".
  repair.prepareChange(
      {{QStringLiteral("编号"), qint64(1)}, {QStringLiteral("例行保养"), QStringLiteral("")}},
      CallerMode::Register);
  // The record holds an empty text, which is neither 是 nor 否. Just the text stored for "checked"
  // checks the box.
  EXPECT_FALSE(routine->isChecked());
  ASSERT_TRUE(repair.save());
  rs = app.rows(QStringLiteral("select [例行保养],[预计取车] from [维修登记]"));
  EXPECT_EQ(rs.at(0, 0), QStringLiteral("否"));
  // The record loaded had no 预计取车 at all; the missing value must not turn into a date on the way
  // back.
  EXPECT_TRUE(rs.at(0, 1).isNull());
}

TEST_F(FormPiecesTest, AComputedDecimalFollowsItsInputs) {
  FormSpec s;
  s.table = QStringLiteral("燃料费用");
  s.fields = {field("金额", "je", FieldKind::Money),
              field("用油量", "yyl", FieldKind::Decimal).computed()};
  QDialog d;
  DescribedForm fuel(app.ctx, s, &d);
  // The amount counts in cents and 750 cents is the price of one unit: 300 gives 30000 / 750 =
  // 40.00. The result is a text with its two decimals already fixed.
  fuel.setComputation(QStringLiteral("用油量"), [&] {
    return QString::number(double(fuel.cents(QStringLiteral("金额"))) / 750.0, 'f', 2);
  });
  fuel.prepareAdd(CallerMode::Register);
  qobject_cast<QLineEdit*>(fuel.field(QStringLiteral("金额")))->setText(QStringLiteral("300"));
  EXPECT_EQ(fuel.text(QStringLiteral("用油量")), QStringLiteral("40.00"));
  // Loaded with a stored quantity that disagrees: shown as computed.
  fuel.prepareChange({{QStringLiteral("编号"), qint64(1)},
                      {QStringLiteral("金额"), 150.0},
                      {QStringLiteral("用油量"), 7.0}},
                     CallerMode::Register);
  // 15000 cents / 750 = 20.00 replaces the stored 7.0.
  EXPECT_EQ(fuel.text(QStringLiteral("用油量")), QStringLiteral("20.00"));
}

// A save from a form whose register is closed leaves its dataset closed:
// reopening it would read the whole table, unfiltered.
TEST_F(FormPiecesTest, ASaveFromAClosedRegistersFormReadsNothing) {
  // The register covers the same dataset as the form's description, so a save has a list it might
  // refresh.
  RegisterDescriptor d;
  d.caption = QStringLiteral("回车记录");
  d.dataset = &TtovikDMForm::ADODS_hcdj;
  d.dateColumn = QStringLiteral("回车时间");
  d.dateTime = true;
  // Built but not shown or opened, which leaves its dataset closed when the form saves.
  RegisterWindow reg(app.ctx, d);
  form.setRegister(&reg);
  form.prepareAdd(CallerMode::Register);
  edit("派车单号")->setText(QStringLiteral("P1"));
  ASSERT_TRUE(form.save());
  EXPECT_FALSE(app.dm.ADODS_hcdj.isOpen());
}

TEST_F(FormPiecesTest, ALookupGivesTheFirstMatchOrNull) {
  // A slip that exists but has no plate. The caller gets null for it just as for P3, which has no
  // row, so the result does not tell the two apart.
  app.exec(QStringLiteral("insert into [出车登记] ([派车单号],[车牌号码]) values('P2',null)"));
  const QString sql = QStringLiteral("select [车牌号码] from [出车登记] where [派车单号]=:pcdh");
  const struct {
    const char* slip;
    engine::Value expected;
  } cases[] = {{"P1", QStringLiteral("京A1")}, {"P3", engine::Value()}, {"P2", engine::Value()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slip);
    const engine::Value v =
        lookupValue(app.dm, sql, {{QStringLiteral("pcdh"), QString::fromUtf8(c.slip)}});
    EXPECT_EQ(v.isNull(), c.expected.isNull());
    EXPECT_EQ(v.toString(), c.expected.toString());
  }
}

// A photo beside the page's fields, with the description's captions and
// "放大" showing the picture in the viewer.
TEST_F(FormPiecesTest, APhotoStandsBesideItsPagesFieldsWithItsOwnButtons) {
  FormSpec s;
  s.table = QStringLiteral("事故记录");
  s.fields = {
      field("事故编号", "sgbh"),
      field("照片", "zp", FieldKind::Photo).withButtons("选择事故照片", "清除事故照片").zoomable()};
  // The description names no window class, and this is the one problem reported: the photo field
  // with its two captions raises none. The part before the colon is empty for the same
  // description.
  EXPECT_EQ(formSpecProblems({&s}), QStringList{QStringLiteral(": 没有窗口类")});
  QDialog d;
  DescribedForm accident(app.ctx, s, &d);
  TphotoForm viewer(app.ctx);
  accident.setPhotoViewer(&viewer);
  // The positions compared below exist after the layout has run, which takes a shown window of a
  // definite size.
  d.resize(700, 400);
  d.show();
  PhotoPane* pane = accident.photo(QStringLiteral("照片"));
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(pane->chooseButton()->text(), QStringLiteral("选择事故照片"));
  EXPECT_EQ(pane->clearButton()->text(), QStringLiteral("清除事故照片"));
  ASSERT_NE(pane->zoomButton(), nullptr);
  EXPECT_EQ(pane->zoomButton()->text(), QStringLiteral("放大"));
  QWidget* number = accident.field(QStringLiteral("事故编号"));
  // The pane and the box may have different parents, so both corners are mapped to the dialog
  // first. The pane has to begin to the right of the last pixel column of the box.
  EXPECT_GT(pane->mapTo(&d, QPoint()).x(), number->mapTo(&d, QPoint()).x() + number->width() - 1);

  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("a.png"));
  QImage picture(40, 30, QImage::Format_RGB32);
  picture.fill(Qt::red);
  // The field's value is the path of a picture, not the picture, so a real file is needed for the
  // pane to show.
  ASSERT_TRUE(picture.save(file));
  accident.setRecord({{QStringLiteral("照片"), file}});
  EXPECT_EQ(accident.record().value(QStringLiteral("照片")), file);
  // Emptied first, so that the one title counted afterwards is the viewer opened by this click.
  app.doubles.modal.shownTitles.clear();
  QTest::mouseClick(pane->zoomButton(), Qt::LeftButton);
  EXPECT_EQ(app.doubles.modal.shownTitles.size(), 1);
}

TEST_F(FormPiecesTest, ALookupByTextComparesAsTheFiltersDo) {
  app.exec(
      QStringLiteral("insert into [出车登记] ([派车单号],[车牌号码]) values('A''1%_','沪B2')"));
  // Upper and lower case are equal, but the whole text must match: A'1 is just a beginning, P% and
  // P_ would find P1 if they were taken as patterns, and the leading blank in " P1" counts.
  const struct {
    const char* slip;
    const char* plate;  // null: no row
  } cases[] = {{"P1", "京A1"},   {"p1", "京A1"},  {"A'1%_", "沪B2"}, {"a'1%_", "沪B2"},
               {"A'1", nullptr}, {"P%", nullptr}, {"P_", nullptr},   {" P1", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slip);
    const engine::Value v =
        lookupEqualText(app.dm, QStringLiteral("出车登记"), QStringLiteral("车牌号码"),
                        QStringLiteral("派车单号"), QString::fromUtf8(c.slip));
    // Null stands for "no row" here, since both slips stored in this test have a plate.
    EXPECT_EQ(v.isNull(), c.plate == nullptr);
    if (c.plate) {
      EXPECT_EQ(v.toString(), QString::fromUtf8(c.plate));
    }
  }
}

TEST_F(FormPiecesTest, ExtraButtonsMayStandBeforeSaveAndTextsHaveTheirLongest) {
  FormSpec s = returns();
  s.extrasBeforeSave = true;
  s.cancelCaption = QStringLiteral("退出");
  s.fields[0] = s.fields[0].atMost(5);
  QDialog d;
  DescribedForm f(app.ctx, s, &d);
  int pressed = 0;
  f.setButtonAction(QStringLiteral("打单"), [&] { ++pressed; });
  QStringList order;
  for (auto* b : d.findChildren<QPushButton*>()) order << b->text();
  EXPECT_EQ(order,
            (QStringList{QStringLiteral("打单"), QStringLiteral("保存"), QStringLiteral("退出")}));
  // The save button is still the right one although it now stands second, so the accessor does not
  // depend on the position.
  EXPECT_EQ(f.saveButton()->text(), QStringLiteral("保存"));
  QTest::mouseClick(f.button(QStringLiteral("打单")), Qt::LeftButton);
  EXPECT_EQ(pressed, 1);
  f.prepareAdd(CallerMode::Register);
  auto* slip = qobject_cast<QLineEdit*>(f.field(QStringLiteral("派车单号")));
  slip->setFocus();
  QTest::keyClicks(slip, QStringLiteral("P12345678"));
  // Nine keys are typed and the box keeps the first five, the longest that atMost(5) allows.
  EXPECT_EQ(slip->text(), QStringLiteral("P1234"));
  // "退出" closes without saving.
  d.show();
  QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("退出")), Qt::LeftButton);
  EXPECT_FALSE(d.isVisible());
  // A slip number was in the box when the form was closed, so a save on closing would have left a
  // row.
  EXPECT_EQ(app.count(QStringLiteral("回车登记")), 0);
}
