// The ten cost entry forms through the register: every form saved, added
// and changed, and read back column by column; money on cents; totals that
// follow their lines; the count rule; the fuel form's quantity and its
// tool bar path; bad inputs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>

#include "costs/costs_fixture.h"
#include "kit/choices.h"
#include "kit/entryform.h"

namespace {

// How a kind's total follows, as the cost kinds are meant to work.
enum class Total { None, Sum, Product };
// The expected rule for totals is written out here by kind code, apart from costKind(), so that a
// wrong rule in the forms' own definition is noticed instead of being repeated by the test. Kinds
// without a total have null column names.
const struct {
  int code;
  Total total;
  const char* totalColumn;
  const char* countColumn;
} kKinds[] = {{1, Total::Sum, "合计", nullptr},
              {2, Total::None, nullptr, nullptr},
              {3, Total::Product, "合计金额", "洗车次数"},
              {4, Total::None, nullptr, nullptr},
              {5, Total::Product, "合计金额", "数量"},
              {6, Total::None, nullptr, nullptr},
              {7, Total::None, nullptr, nullptr},
              {8, Total::None, nullptr, nullptr},
              {9, Total::Product, "合计金额", "数量"},
              {10, Total::None, nullptr, nullptr}};

// Works for any kind by walking its field definitions: fillAll() types the values and returns what
// the row should hold, and expectStored() reads the table back against that.
class CostFormTest : public CostsTest {
 protected:
  // Types a value into every field of the form by its kind (a different one
  // per field and round) and gives what the row is to hold afterwards.
  Record fillAll(int code, int round) {
    // Amounts go in as cents and counts as whole numbers, both 64-bit integers. expectStored()
    // tells them apart later by the field's kind.
    Record expected;
    money::Cents sum = 0, price = 0;
    qint64 count = 0;
    int i = 0;
    for (const FieldSpec& f : costs::costKind(code).form.fields) {
      ++i;
      QWidget* box = form(code)->field(f.column);
      switch (f.kind) {
        case FieldKind::Date: {
          const QDate d(2026, 12, 1 + round);
          // The static casts here and below rely on each field kind having its own type of input
          // box. A kind given another widget would make them invalid.
          static_cast<DateBox*>(box)->setValue(d);
          expected[f.column] = d.toString(engine::kDateFormat);
          break;
        }
        case FieldKind::PlateList: {
          const QString p = round == 1 ? QStringLiteral("京A1") : QStringLiteral("沪B2");
          selectChoice(static_cast<QComboBox*>(box), p);
          expected[f.column] = p;
          break;
        }
        case FieldKind::Text:
        case FieldKind::Remark: {
          const QString t = f.column + QString::number(round);
          // Typed with blanks around it, while the expected text has none: saving must trim it.
          static_cast<QLineEdit*>(box)->setText(QStringLiteral("  ") + t + QStringLiteral(" "));
          expected[f.column] = t;
          break;
        }
        case FieldKind::Money: {
          // The position in the form and the round make every amount different, so swapped columns
          // are noticed: the fifth field holds 5.05 in round 1 and 10.05 in round 2.
          const money::Cents c = i * 100 * round + 5;
          static_cast<QLineEdit*>(box)->setText(money::format(c));
          expected[f.column] = c;
          sum += c;
          if (f.column == QStringLiteral("单价金额")) price = c;
          break;
        }
        case FieldKind::WholeNumber:
          count = round + 2;
          static_cast<QLineEdit*>(box)->setText(QString::number(count));
          expected[f.column] = count;
          break;
        case FieldKind::Decimal: {
          // Three decimals in the first round and one in the second, so both a cut to two places
          // and a leftover digit would show.
          const QString q = round == 1 ? QStringLiteral("12.345") : QStringLiteral("7.5");
          static_cast<QLineEdit*>(box)->setText(q);
          expected[f.column] = q.toDouble();
          break;
        }
        // Other kinds are not typed into. The total is one the form works out itself, and its
        // expected value is set after the loop.
        default:
          break;
      }
    }
    // Sum adds every amount typed. Product takes unit price times count, all in whole cents: 505
    // cents and a count of 3 give 1515.
    for (const auto& k : kKinds)
      if (k.code == code && k.total != Total::None)
        expected[QString::fromUtf8(k.totalColumn)] = k.total == Total::Sum ? sum : price * count;
    return expected;
  }
  // The stored row's columns against what was typed.
  void expectStored(int code, const Record& expected) {
    const auto rs = stored(code);
    ASSERT_EQ(rs.rowCount(), 1);
    // Starts at 1 to skip the row number, which nobody typed.
    for (int c = 1; c < rs.columns.size(); ++c) {
      const QString column = rs.columns[c];
      SCOPED_TRACE(column.toStdString());
      // Goes by the table's columns, not the form's fields, so a column that the form never fills
      // is reported as well.
      ASSERT_TRUE(expected.contains(column));
      const engine::Value want = expected.value(column);
      const engine::Value got = rs.at(0, c);
      // An expected integer is cents unless the field is a whole number. Only cents need the
      // stored yuan converted before comparing; a count goes on to the text comparison.
      if (want.typeId() == QMetaType::LongLong &&
          costs::costKind(code).form.field(column)->kind != FieldKind::WholeNumber)
        EXPECT_EQ(money::fromDouble(got.toDouble()), want.toLongLong());  // cents
      else if (want.typeId() == QMetaType::Double)
        EXPECT_EQ(got.toDouble(), want.toDouble());
      else
        EXPECT_EQ(got.toString(), want.toString());
    }
  }
};

// Each kind goes through an add and a change with the register open. The forms are nested in it,
// so the grid can be checked as soon as a form closes.
TEST_F(CostFormTest, EveryFormAddsAndChangesItsRowColumnByColumn) {
  for (const auto& k : kKinds) {
    const int code = k.code;
    const costs::CostKind& kind = costs::costKind(code);
    SCOPED_TRACE(kind.command.toStdString());
    Record expected;
    inRegister(code, [&] {
      // fillAll() must run while the form is shown, and its result is kept outside so the stored
      // row can be compared after the form has closed.
      inForm(code, QStringLiteral("增加登记"), [&] {
        EXPECT_EQ(form(code)->windowTitle(), kind.command);
        EXPECT_NE(form(code)->findChild<QPushButton*>(QStringLiteral("确定")), nullptr);
        EXPECT_EQ(form(code)->findChild<QPushButton*>(QStringLiteral("保存")), nullptr);
        expected = fillAll(code, 1);
        clickOk(code);
      });
      expectStored(code, expected);
      EXPECT_EQ(shownRows(), 1);
      inForm(code, QStringLiteral("修改"), [&] {
        // Loaded as stored: the fuel quantity keeps its three decimals.
        if (code == 2) {
          EXPECT_EQ(edit(2, QStringLiteral("用油量"))->text(), QStringLiteral("12.345"));
        }
        EXPECT_EQ(plate(code)->currentText(), QStringLiteral("京A1"));
        // The second round gives every typed field a new value, so a column left out of the update
        // keeps its old one and fails.
        expected = fillAll(code, 2);
        clickOk(code);
      });
      expectStored(code, expected);
      // Still one row: the change must update the row, not add another.
      EXPECT_EQ(shownRows(), 1);
    });
  }
  // Saving from the register is silent. Any message, a refusal included, fails the test.
  EXPECT_TRUE(app.doubles.messages.shown.isEmpty())
      << app.doubles.messages.lastText().toStdString();
}

TEST_F(CostFormTest, TheFormsHaveTheirCaptionsSizesAndStatements) {
  // The generated statements are those of the forms' tables, e.g. fuel's.
  const FormSpec& fuel = costs::costKind(2).form;
  // The column order and the parameter names are fixed here. The row number is not inserted, and
  // in the update it appears only in the condition.
  EXPECT_EQ(insertStatement(fuel, {}).sql,
            QStringLiteral("insert into [燃料费用] ([日期],[车牌号码],[金额],[用油量],[备注]) "
                           "values(:rq,:cphm,:je,:yyl,:bz)"));
  EXPECT_EQ(updateStatement(fuel, {}, qint64(1)).sql,
            QStringLiteral("update [燃料费用] set [日期]=:rq,[车牌号码]=:cphm,[金额]=:je,"
                           "[用油量]=:yyl,[备注]=:bz where [编号]=:bh"));
  EXPECT_EQ(updateStatement(costs::costKind(5).form, {}, qint64(1)).sql,
            QStringLiteral("update [轮胎费用] set [日期]=:rq,[车牌号码]=:cphm,[轮胎型号]=:ltxh,"
                           "[数量]=:sl,[单价金额]=:djje,[合计金额]=:hjje,[备注]=:bz where "
                           "[编号]=:bh"));
  // The statement with its ten pairs of part and amount is checked at both ends only; the entry
  // order below goes through all the pairs.
  const QString repair = insertStatement(costs::costKind(1).form, {}).sql;
  EXPECT_TRUE(repair.startsWith(QStringLiteral(
      "insert into [维修费用] ([日期],[车牌号码],[零件名称1],[金额1],[零件名称2],")));
  EXPECT_TRUE(repair.endsWith(QStringLiteral(":ljmc10,:je10,:gsf,:hj,:jsr,:bz)")));

  // The repair form: headings over the part block, the total in the
  // Enter chain, red on pale blue, kept above the other windows.
  TwxfyForm* w = app.windows().wxfy;
  EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
  QStringList headings;
  // Finds the labels by their shared object name, so both headings are compared in the order in
  // which they were created.
  for (auto* l : w->findChildren<QLabel*>(QStringLiteral("heading"))) headings << l->text();
  EXPECT_EQ(headings, (QStringList{QStringLiteral("零件名称"), QStringLiteral("金    额")}));
  QStringList order;
  for (QWidget* f : w->form().enterOrder()) order << f->objectName();
  // Part and amount alternate line by line. The total is a stop in the chain although it is
  // read-only.
  QStringList expected = {QStringLiteral("日期"), QStringLiteral("车牌号码")};
  for (int i = 1; i <= 10; ++i)
    expected << QStringLiteral("零件名称%1").arg(i) << QStringLiteral("金额%1").arg(i);
  expected << QStringLiteral("工时费") << QStringLiteral("合计") << QStringLiteral("经手人")
           << QStringLiteral("备注");
  EXPECT_EQ(order, expected);
  auto* total = qobject_cast<QLineEdit*>(w->field(QStringLiteral("合计")));
  EXPECT_TRUE(total->isReadOnly());
  EXPECT_TRUE(total->styleSheet().contains(QStringLiteral("red")));
  EXPECT_TRUE(total->styleSheet().contains(QStringLiteral("rgb(240, 251, 255)")));
  // The quantity boxes' key filters.
  for (const auto& [code, column, typed, shown] :
       {std::tuple{2, "用油量", "1.2.3a", "1.23"}, std::tuple{5, "数量", "1.2a-3", "123"},
        std::tuple{3, "洗车次数", "x4", "4"}, std::tuple{6, "费用金额", "12a.5.6", "12.56"}}) {
    SCOPED_TRACE(column);
    QLineEdit* e = edit(code, QString::fromUtf8(column));
    // Emptied first, so a value the box starts with cannot mix with the typed keys.
    e->clear();
    // Sent key by key, since the filter judges each one: of "1.2.3a" the second point and the
    // letter are dropped, leaving 1.23. A whole number drops points and the minus too, so "1.2a-3"
    // becomes 123.
    QTest::keyClicks(e, QString::fromLatin1(typed));
    EXPECT_EQ(e->text(), QString::fromLatin1(shown));
  }
}

// Follows the total from the text typed to the form, the table and the exported file.
TEST_F(CostFormTest, TheRepairTotalIsAddedOnCentsAndStoredAsShown) {
  // Steps run in order and may visit a box twice: 5 and 7, then the 5 cleared, leaves 7.00. 1.005
  // must give 1.01, although the nearest double lies just below it and would round down.
  const struct {
    const char* name;
    std::vector<std::pair<const char*, const char*>> steps;  // box, typed text
    const char* total;
    double stored;
  } cases[] = {
      {"0.10 + 0.20", {{"金额1", "0.10"}, {"金额2", "0.20"}}, "0.30", 0.3},
      {"100 + labour 20.5", {{"金额1", "100"}, {"工时费", "20.5"}}, "120.50", 120.5},
      {"clearing a line", {{"金额1", "5"}, {"金额3", "7"}, {"金额1", ""}}, "7.00", 7.0},
      {"1.005 rounds half away", {{"金额10", "1.005"}}, "1.01", 1.01},
      {"labour alone", {{"工时费", "80"}}, "80.00", 80.0},
  };
  inRegister(1, [&] {
    for (const auto& k : cases) {
      SCOPED_TRACE(k.name);
      inForm(1, QStringLiteral("增加登记"), [&] {
        // A second add starts from zeros and empty texts again.
        EXPECT_EQ(edit(1, QStringLiteral("合计"))->text(), QStringLiteral("0.00"));
        EXPECT_EQ(edit(1, QStringLiteral("经手人"))->text(), QString());
        for (const auto& [column, text] : k.steps)
          edit(1, QString::fromUtf8(column))->setText(QString::fromUtf8(text));
        EXPECT_EQ(edit(1, QStringLiteral("合计"))->text(), QString::fromUtf8(k.total));
        // The plate has to be chosen, as saving is refused without one.
        selectChoice(plate(1), QStringLiteral("京A1"));
        edit(1, QStringLiteral("经手人"))->setText(QStringLiteral("王"));
        clickOk(1);
      });
      // Each case adds a row, so the newest comes first. The second column is the value as text,
      // where a sum made in doubles would show as 0.30000000000000004.
      const auto rs = app.rows(
          QStringLiteral("select [合计], [合计]||'' from [维修费用] order by [编号] desc"));
      EXPECT_EQ(rs.at(0, 0).toDouble(), k.stored);
      EXPECT_EQ(rs.at(0, 1).toString(), QString::number(k.stored, 'g', 15));
    }
    // Exported as stored: 0.3, never 0.30000000000000004.
    const QString file = app.folder.paths.folder + QStringLiteral("repairs.csv");
    app.doubles.files.next.push_back(file);
    QTest::mouseClick(reg()->button(QStringLiteral("导出")), Qt::LeftButton);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral(",0.30,"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("0.3000000")));
  });
}

TEST_F(CostFormTest, AStoredTotalThatDisagreesWithItsLinesIsPutRightWhenSaved) {
  // The stored total of 99 contradicts its lines, 10 + 0.25 + 5 = 15.25. The tyre row has 25 where
  // 2 × 10 is 20.
  app.exec(
      QStringLiteral("insert into [维修费用] ([日期],[车牌号码],[金额1],[金额4],[工时费],[合计]) "
                     "values('2026-12-03','京A1',10,0.25,5,99)"));
  app.exec(
      QStringLiteral("insert into [轮胎费用] ([日期],[车牌号码],[数量],[单价金额],[合计金额]) "
                     "values('2026-12-03','京A1',2,10,25)"));
  const struct {
    int code;
    const char* total;
    const char* shown;
    double stored;
  } cases[] = {{1, "合计", "15.25", 15.25}, {5, "合计金额", "20.00", 20.0}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.code);
    inRegister(k.code, [&] {
      inForm(k.code, QStringLiteral("修改"), [&] {
        // The total is already worked out anew when the form opens, before anything is typed, so
        // saving writes exactly what is shown.
        EXPECT_EQ(edit(k.code, QString::fromUtf8(k.total))->text(), QString::fromUtf8(k.shown));
        clickOk(k.code);
      });
    });
    EXPECT_EQ(
        stored(k.code).at(0, stored(k.code).columns.indexOf(QString::fromUtf8(k.total))).toDouble(),
        k.stored);
  }
}

// Covers how a count is filled in and refused. Whether the box has the focus matters in every
// step, because leaving it empty puts a 1 into it.
TEST_F(CostFormTest, ShapeACountsOneAtAddFillsOneAndRefusesZeros) {
  inRegister(5, [&] {
    // Tyres: the quantity starts empty; the unit price typed first puts 1
    // into it and shows the price as total.
    inForm(5, QStringLiteral("增加登记"), [&] {
      QLineEdit* count = edit(5, QStringLiteral("数量"));
      QLineEdit* price = edit(5, QStringLiteral("单价金额"));
      EXPECT_EQ(count->text(), QString());
      price->setFocus();
      price->selectAll();
      // Real key strokes over the selected text, as a user would type: the price alone must bring
      // the count to 1 and the total to 15.00.
      QTest::keyClicks(price, QStringLiteral("15"));
      EXPECT_EQ(count->text(), QStringLiteral("1"));
      EXPECT_EQ(edit(5, QStringLiteral("合计金额"))->text(), QStringLiteral("15.00"));
      selectChoice(plate(5), QStringLiteral("京A1"));
      // Counts whose value is 0 are refused with the focus on the box.
      for (const char* zero : {"0", "00", ""}) {
        SCOPED_TRACE(zero);
        // (from the price box: leaving the count box would make it 1)
        price->setFocus();
        count->setText(QString::fromLatin1(zero));
        // Cleared in each round so that the number of messages is that of this click alone.
        app.doubles.messages.clear();
        clickOk(5);
        ASSERT_EQ(app.doubles.messages.shown.size(), 1);
        EXPECT_EQ(app.doubles.messages.lastText(), QStringLiteral("数量不能为空！"));
        EXPECT_EQ(app.doubles.messages.shown[0].icon, platform::Icon::Error);
        EXPECT_TRUE(count->hasFocus());
        EXPECT_TRUE(form(5)->isVisible());
        // A refusal keeps the form open with its other entries intact.
        EXPECT_EQ(price->text(), QStringLiteral("15.00"));
      }
      EXPECT_EQ(app.count(QStringLiteral("轮胎费用")), 0);
      // Leaving an empty quantity makes it 1.
      count->setFocus();
      count->clear();
      price->setFocus();
      EXPECT_EQ(count->text(), QStringLiteral("1"));
      // The last quantity counts even when its box is never left.
      count->setFocus();
      count->setText(QStringLiteral("4"));
      EXPECT_EQ(edit(5, QStringLiteral("合计金额"))->text(), QStringLiteral("60.00"));
      // Calls click() directly, because a mouse click could move the focus to the button. The
      // count must be taken from a box that still has the focus: 4 × 15 = 60.
      QMetaObject::invokeMethod(form(5)->findChild<QPushButton*>(QStringLiteral("确定")), "click");
    });
  });
  const auto rs = app.rows(QStringLiteral("select [数量],[合计金额] from [轮胎费用]"));
  ASSERT_EQ(rs.rowCount(), 1);
  EXPECT_EQ(rs.at(0, 0).toLongLong(), 4);
  EXPECT_EQ(rs.at(0, 1).toDouble(), 60.0);

  // Car wash: the count starts as 1; 15 × 3 = 45.
  inRegister(3, [&] {
    inForm(3, QStringLiteral("增加登记"), [&] {
      EXPECT_EQ(edit(3, QStringLiteral("洗车次数"))->text(), QStringLiteral("1"));
      edit(3, QStringLiteral("单价金额"))->setText(QStringLiteral("15"));
      EXPECT_EQ(edit(3, QStringLiteral("合计金额"))->text(), QStringLiteral("15.00"));
      // Set as text, not typed: a count of only zeros must be refused by its value, not by its
      // length.
      edit(3, QStringLiteral("洗车次数"))->setText(QStringLiteral("00"));
      selectChoice(plate(3), QStringLiteral("京A1"));
      clickOk(3);
      EXPECT_EQ(app.doubles.messages.lastText(), QStringLiteral("洗车次数不能为空！"));
      edit(3, QStringLiteral("洗车次数"))->setText(QStringLiteral("3"));
      EXPECT_EQ(edit(3, QStringLiteral("合计金额"))->text(), QStringLiteral("45.00"));
      clickOk(3);
    });
  });
  EXPECT_EQ(app.rows(QStringLiteral("select [合计金额] from [洗车费用]")).at(0, 0).toDouble(),
            45.0);
}

TEST_F(CostFormTest, BadInputsAreNamedAndWriteNothing) {
  app.exec(
      QStringLiteral("insert into [保险费用] ([日期],[车牌号码],[费用名称],[费用金额]) "
                     "values('2026-12-03','甘Z9','交强险',950)"));
  inRegister(6, [&] {
    // A row whose plate left the archive opens with no plate chosen.
    inForm(6, QStringLiteral("修改"), [&] {
      // An index of -1 means no choice. The old plate is not silently replaced by another from the
      // list.
      EXPECT_EQ(plate(6)->currentIndex(), -1);
      edit(6, QStringLiteral("费用名称"))->setText(QStringLiteral("商业险"));
      clickOk(6);
      EXPECT_EQ(app.doubles.messages.lastText(), QStringLiteral("车牌号码不能为空！"));
      EXPECT_TRUE(plate(6)->hasFocus());
      EXPECT_TRUE(form(6)->isVisible());
      // The refused form keeps the changed name on screen, while the table still has the old one
      // after the cancel.
      EXPECT_EQ(edit(6, QStringLiteral("费用名称"))->text(), QStringLiteral("商业险"));
      QTest::mouseClick(form(6)->findChild<QPushButton*>(QStringLiteral("取消")), Qt::LeftButton);
    });
  });
  EXPECT_EQ(app.rows(QStringLiteral("select [费用名称] from [保险费用]")).at(0, 0).toString(),
            QStringLiteral("交强险"));

  // A product beyond what an amount keeps is named, never wrapped.
  inRegister(9, [&] {
    inForm(9, QStringLiteral("增加登记"), [&] {
      selectChoice(plate(9), QStringLiteral("京A1"));
      // The price is the largest whole amount of 11 digits. Times 2147483647 it goes past 64 bits
      // in cents; times 200000 it still fits there but is beyond the limit, so both checks are
      // needed. The last count is one above the 32-bit range and is named itself, not the total.
      const struct {
        const char* count;
        const char* price;
        const char* message;
      } cases[] = {
          {"2147483647", "99999999999", "合计金额超出金额范围（最多11位整数）！"},
          {"200000", "99999999999", "合计金额超出金额范围（最多11位整数）！"},
          {"2147483648", "1", "数量必须在-2147483648到2147483647之间！"},
      };
      for (const auto& k : cases) {
        SCOPED_TRACE(k.count);
        edit(9, QStringLiteral("数量"))->setText(QString::fromLatin1(k.count));
        edit(9, QStringLiteral("单价金额"))->setText(QString::fromLatin1(k.price));
        app.doubles.messages.clear();
        clickOk(9);
        EXPECT_EQ(app.doubles.messages.lastText(), QString::fromUtf8(k.message));
        EXPECT_TRUE(form(9)->isVisible());
      }
      QTest::mouseClick(form(9)->findChild<QPushButton*>(QStringLiteral("取消")), Qt::LeftButton);
    });
  });
  EXPECT_EQ(app.count(QStringLiteral("蓬靠费用")), 0);

  // So is a sum of lines beyond it.
  inRegister(1, [&] {
    inForm(1, QStringLiteral("增加登记"), [&] {
      selectChoice(plate(1), QStringLiteral("京A1"));
      // The largest amount alone is allowed. One yuan of labour makes 100000000000, twelve digits,
      // and the total is refused; with labour back at 0 the same form saves.
      edit(1, QStringLiteral("金额1"))->setText(QStringLiteral("99999999999"));
      edit(1, QStringLiteral("工时费"))->setText(QStringLiteral("1"));
      app.doubles.messages.clear();
      clickOk(1);
      EXPECT_EQ(app.doubles.messages.lastText(),
                QStringLiteral("合计金额超出金额范围（最多11位整数）！"));
      EXPECT_TRUE(form(1)->isVisible());
      edit(1, QStringLiteral("工时费"))->setText(QStringLiteral("0"));
      clickOk(1);
      EXPECT_FALSE(form(1)->isVisible());
    });
  });
  EXPECT_EQ(app.rows(QStringLiteral("select [合计] from [维修费用]")).at(0, 0).toDouble(),
            99999999999.0);
}

TEST_F(CostFormTest, FuelQuantitiesKeepTheirDigitsAndAnEmptyOneIsZero) {
  app.exec(
      QStringLiteral("insert into [燃料费用] ([日期],[车牌号码],[金额],[用油量]) values"
                     "('2026-12-03','京A1',100,12.5),('2026-12-04','京A1',0,12.345)"));
  inRegister(2, [&] {
    reg()->grid()->selectRow(0);
    inForm(2, QStringLiteral("修改"), [&] {
      // Shown with at least two decimals, so 12.5 becomes 12.50, but a third one is kept as in
      // 12.345.
      EXPECT_EQ(edit(2, QStringLiteral("用油量"))->text(), QStringLiteral("12.50"));
      QTest::mouseClick(form(2)->findChild<QPushButton*>(QStringLiteral("取消")), Qt::LeftButton);
    });
    reg()->grid()->selectRow(1);
    inForm(2, QStringLiteral("修改"), [&] {
      EXPECT_EQ(edit(2, QStringLiteral("用油量"))->text(), QStringLiteral("12.345"));
      // Saved without a change: the quantity passes through the box as text and must come back as
      // 12.345.
      clickOk(2);
    });
    // A new one with an empty quantity and an amount of 0; "1.2.3" pasted
    // into the box is refused.
    inForm(2, QStringLiteral("增加登记"), [&] {
      QLineEdit* q = edit(2, QStringLiteral("用油量"));
      QApplication::clipboard()->setText(QStringLiteral("1.2.3"));
      // Pasting bypasses the filter for single keys, so the whole text is judged and nothing of it
      // may stay.
      q->paste();
      EXPECT_EQ(q->text(), QString());
      selectChoice(plate(2), QStringLiteral("沪B2"));
      clickOk(2);
    });
  });
  const auto rs =
      app.rows(QStringLiteral("select [用油量],[金额] from [燃料费用] order by [编号]"));
  ASSERT_EQ(rs.rowCount(), 3);
  EXPECT_EQ(rs.at(1, 0).toDouble(), 12.345);
  EXPECT_EQ(rs.at(2, 0).toDouble(), 0.0);
  // Needed beside the comparison with 0.0, because a null value also converts to 0.
  EXPECT_FALSE(rs.at(2, 0).isNull());
  EXPECT_EQ(rs.at(2, 1).toDouble(), 0.0);
  EXPECT_TRUE(app.doubles.messages.shown.isEmpty());
}

// The same form is opened without the register. Unlike a save from there, this one is confirmed by
// a message, since no grid shows the new row.
TEST_F(CostFormTest, FuelFromTheMainWindowIsConfirmedAndLeavesTheRegisterAlone) {
  app.doubles.modal.then([&](QDialog*) {
    selectChoice(plate(2), QStringLiteral("京A1"));
    edit(2, QStringLiteral("金额"))->setText(QStringLiteral("300"));
    clickOk(2);
  });
  app.windows().rlfy->addFromMainWindow();
  ASSERT_EQ(app.doubles.messages.shown.size(), 1);
  EXPECT_EQ(app.doubles.messages.lastText(), QStringLiteral("加油费用保存成功！"));
  EXPECT_EQ(app.doubles.messages.shown[0].icon, platform::Icon::Warning);
  // The register's data set must stay closed: adding from the main window may not open or refresh
  // it.
  EXPECT_FALSE(app.dm.ADODS_rlfy.isOpen());
  EXPECT_EQ(app.count(QStringLiteral("燃料费用")), 1);
}

}  // namespace
