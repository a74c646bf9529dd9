// Mileage registration through the real windows: the start reading taken
// from the vehicle's latest earlier registration, the distance, the save
// checks, the register's query row and the printed total.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "kit/choices.h"
#include "kit/entryform.h"
#include "records/glsdj.h"
#include "records/glsdjreport.h"
#include "records/glsdjsz.h"
#include "records/records_fixture.h"
#include "reports/render/renderer.h"
#include "support/figures.h"

namespace {

// Drives mileage registration through its register and entry form, then checks the boxes, the
// grid, the stored rows and the rendered report. Every test starts with two vehicles, and
// registration() adds history by SQL. Some tests work on form() directly after prepareAdd();
// others nest inForm() inside inRegister(), each queueing its step before the call that opens the
// dialog. Plate and date determine the start reading, so tests set those first and the readings
// afterwards.
class MileageTest : public testsupport::WindowsTest {
 protected:
  void SetUp() override {
    app.exec(QStringLiteral("insert into [车辆档案] ([车牌号码]) values('京A1'),('沪B2')"));
  }
  // Writes the row straight to the table, past the entry form's checks, so a history the form
  // would refuse can be set up: 900 to 700 is stored with a distance of -200.
  void registration(const char* date, const char* plate, qint64 start, qint64 end) {
    app.exec(QStringLiteral("insert into [公里数登记] ([登记日期],[车牌号码],[月初里程数],"
                            "[月末里程数],[本月里程],[备注]) values(:d,:p,:s,:e,:b,'')"),
             {{QStringLiteral("d"), QString::fromUtf8(date)},
              {QStringLiteral("p"), QString::fromUtf8(plate)},
              {QStringLiteral("s"), start},
              {QStringLiteral("e"), end},
              {QStringLiteral("b"), end - start}});
  }
  TglsdjForm* reg() { return app.windows().glsdj; }
  TglsdjszForm* form() { return app.windows().glsdjsz; }
  // The cast gives null when the column's field is not a line edit, and callers use the result
  // unchecked, so pass only reading columns here.
  QLineEdit* box(const char* column) {
    return qobject_cast<QLineEdit*>(form()->form().field(QString::fromUtf8(column)));
  }
  QComboBox* plates() {
    return qobject_cast<QComboBox*>(form()->form().field(QStringLiteral("车牌号码")));
  }
  DateBox* date() {
    return qobject_cast<DateBox*>(form()->form().field(QStringLiteral("登记日期")));
  }
  void choose(const char* plate) { selectChoice(plates(), QString::fromUtf8(plate)); }
  // Goes through the real button, found by its object name; form()->save() is the direct way when
  // a test needs the result.
  void clickSave() {
    QTest::mouseClick(form()->findChild<QPushButton*>(QStringLiteral("保存")), Qt::LeftButton);
  }
  void inRegister(const std::function<void()>& step) {
    app.doubles.modal.then([&](QDialog*) { step(); });
    reg()->openRegister();
  }
  // Runs step in the entry form opened by a register button.
  void inForm(const char* button, const std::function<void()>& step) {
    // Queued while the register's own step is still running, so this belongs inside an
    // inRegister() step.
    app.doubles.modal.then([&](QDialog*) { step(); });
    reg()->button(QString::fromUtf8(button))->click();
  }
};

TEST_F(MileageTest, TheStartReadingFollowsTheLatestRegistrationOnOrBeforeTheDate) {
  registration("2026-03-01", "京A1", 0, 1200);
  registration("2026-04-01", "京A1", 1200, 1500);
  registration("2026-05-01", "沪B2", 0, 900);
  registration("2026-05-01", "沪B2", 900, 700);  // entered later the same day
  // One form serves all the cases and is never saved, so the four rows above stay the whole
  // history.
  form()->prepareAdd();
  EXPECT_EQ(box("月初里程数")->toolTip(),
            QStringLiteral("月初里程数由系统自动产生，请尽量不要更改！"));
  // The start is the end reading of the plate's latest row up to the date. For 京A1, 2026-03-15
  // finds the March row and gives 1200, 2026-04-01 already counts that day's row and gives 1500,
  // and 2026-02-28 finds none and gives 0. Of the two 沪B2 rows on one day the later entry wins, so
  // 700 and not 900.
  const struct {
    QDate date;
    const char* plate;
    const char* start;
  } cases[] = {
      {QDate(2026, 3, 15), "京A1", "1200"}, {QDate(2026, 4, 1), "京A1", "1500"},
      {QDate(2026, 5, 9), "京A1", "1500"},  {QDate(2026, 2, 28), "京A1", "0"},
      {QDate(2026, 4, 30), "沪B2", "0"},    {QDate(2026, 3, 1), "京A1", "1200"},
      {QDate(2026, 4, 2), "京A1", "1500"},  {QDate(2026, 5, 1), "沪B2", "700"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date.toString().toStdString() + c.plate);
    // The plate chosen first, then the date changed: each derives anew.
    choose(c.plate);
    date()->setDate(c.date);
    EXPECT_EQ(box("月初里程数")->text(), QString::fromUtf8(c.start));
  }
}

// A new registration starts with empty readings; the distance is shown
// when a reading box is left, and after the start reading is derived once
// an end reading is there, never while a reading is typed.
TEST_F(MileageTest, TheDistanceIsShownWhenAReadingIsLeft) {
  registration("2026-12-01", "京A1", 800, 1200);
  inRegister([&] {
    inForm("增加登记", [&] {
      for (const char* c : {"月初里程数", "月末里程数", "本月里程"})
        EXPECT_EQ(box(c)->text(), QString()) << c;
      // Expecting 1200 here relies on the form's opening date being on or after 2026-12-01, the
      // day of the stored row.
      choose("京A1");
      EXPECT_EQ(box("月初里程数")->text(), QStringLiteral("1200"));
      EXPECT_EQ(box("本月里程")->text(), QString());
      box("月初里程数")->setFocus();
      QTest::keyClick(box("月初里程数"), Qt::Key_Return);  // on to the end reading
      EXPECT_TRUE(box("月末里程数")->hasFocus());
      EXPECT_EQ(box("本月里程")->text(), QString());
      QTest::keyClicks(box("月末里程数"), QStringLiteral("1500"));
      EXPECT_EQ(box("本月里程")->text(), QString());  // not while typing
      QTest::keyClick(box("月末里程数"), Qt::Key_Return);
      EXPECT_EQ(box("本月里程")->text(), QStringLiteral("300"));
      date()->setDate(QDate(2026, 11, 30));  // before the registration: from 0
      EXPECT_EQ(box("月初里程数")->text(), QStringLiteral("0"));
      EXPECT_EQ(box("本月里程")->text(), QStringLiteral("1500"));
      // The box needs the focus before it is cleared, because it is the move away that turns an
      // empty reading into 0 and works out the distance again.
      box("月初里程数")->setFocus();
      box("月初里程数")->clear();
      box("月末里程数")->setFocus();
      EXPECT_EQ(box("月初里程数")->text(), QStringLiteral("0"));  // left empty: 0
      box("月末里程数")->clear();
      box("月初里程数")->setFocus();
      EXPECT_EQ(box("月末里程数")->text(), QStringLiteral("0"));
      EXPECT_EQ(box("本月里程")->text(), QStringLiteral("0"));
      clickSave();
    });
  });
  EXPECT_EQ(app.count(QStringLiteral("公里数登记")), 2);
}

TEST_F(MileageTest, SavingChecksTheReadingsAndWritesTheDistance) {
  // An empty reading counts as 0 when saving: 100 with no end is refused because 0 is below 100,
  // while no start with 250 stores a distance of 250. Equal readings are allowed, and the last
  // case passes the order check but exceeds the upper limit.
  const struct {
    const char* start;
    const char* end;
    const char* message;  // empty: saved
    qint64 distance;
  } cases[] = {
      {"1500", "1400", "月末里程数不能小于月初里程数！", 0},
      {"1500", "1500", "", 0},
      {"", "", "", 0},
      {"100", "", "月末里程数不能小于月初里程数！", 0},
      {"", "250", "", 250},
      {"0", "99999999999", "月末里程数必须在0到2147483647之间！", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.start) + "/" + c.end);
    // Each case needs an empty table, since the checks below expect exactly no row or one row.
    app.exec(QStringLiteral("delete from [公里数登记]"));
    app.doubles.messages.clear();
    form()->prepareAdd();
    choose("京A1");
    // Readings go in after the plate, because choosing a plate writes the derived start into this
    // box.
    box("月初里程数")->setText(QString::fromUtf8(c.start));
    box("月末里程数")->setText(QString::fromUtf8(c.end));
    const bool saved = form()->save();
    EXPECT_EQ(saved, *c.message == 0);
    if (*c.message) {
      EXPECT_EQ(app.doubles.messages.lastText(), QString::fromUtf8(c.message));
      EXPECT_EQ(app.count(QStringLiteral("公里数登记")), 0);
      continue;
    }
    const auto rs =
        app.rows(QStringLiteral("select [月初里程数],[月末里程数],[本月里程] from [公里数登记]"));
    ASSERT_EQ(rs.rowCount(), 1);
    EXPECT_EQ(rs.at(0, 2), c.distance);
    EXPECT_EQ(rs.at(0, 1).toLongLong() - rs.at(0, 0).toLongLong(), c.distance);
  }
  // No plate: the kit's message, focus on the list.
  form()->prepareAdd();
  app.doubles.messages.clear();
  EXPECT_FALSE(form()->save());
  EXPECT_EQ(app.doubles.messages.lastText(), QStringLiteral("车牌号码不能为空！"));
}

TEST_F(MileageTest, ChangingShowsTheStoredStartAndAChangeOfPlateOrDateResetsIt) {
  registration("2026-12-01", "京A1", 800, 1200);
  registration("2026-12-10", "京A1", 1200, 1700);
  inRegister([&] {
    EXPECT_EQ(reg()->grid()->model()->rowCount(), 2);
    reg()->grid()->selectRow(1);  // newest first: the first registration
    inForm("修改", [&] {
      EXPECT_EQ(box("月初里程数")->text(), QStringLiteral("800"));
      EXPECT_EQ(box("本月里程")->text(), QStringLiteral("400"));
      date()->setDate(QDate(2026, 12, 12));
      // A new registration on this date would start from 1700, the end of the 2026-12-10 row;
      // changing a stored one sets the start to 0 instead.
      EXPECT_EQ(box("月初里程数")->text(), QStringLiteral("0"));
      box("月初里程数")->setText(QStringLiteral("900"));
      clickSave();
    });
  });
  const auto rs = app.rows(QStringLiteral(
      "select [登记日期],[月初里程数],[本月里程] from [公里数登记] order by [编号]"));
  EXPECT_EQ(rs.at(0, 0).toDate(), QDate(2026, 12, 12));
  EXPECT_EQ(rs.at(0, 1), qint64(900));
  // The end reading stayed at 1200, so the typed start of 900 gives 300.
  EXPECT_EQ(rs.at(0, 2), qint64(300));
  EXPECT_EQ(rs.at(1, 1), qint64(1200));
}

TEST_F(MileageTest, TheQueryRowPutsThePlateFirstAndThePrintedTotalIsTheShownRows) {
  registration("2026-12-01", "京A1", 0, 100);
  registration("2026-12-05", "沪B2", 0, 250);
  registration("2026-12-14", "京A1", 100, 175);
  registration("2026-11-30", "京A1", 0, 1000);
  inRegister([&] {
    EXPECT_LT(reg()->plateList()->x(), reg()->startDate()->x());
    EXPECT_EQ(reg()->grid()->model()->rowCount(), 3);
    selectChoice(reg()->plateList(), QStringLiteral("京A1"));
    reg()->queryButton()->click();
    EXPECT_EQ(reg()->grid()->model()->rowCount(), 2);
    const reports::RenderedReport r = app.windows().glsdjreport->render(reg()->dataset());
    QStringList sums;
    for (const auto& item : r.pages.back().items)
      if (item.role == reports::PageItem::Role::Summary && !item.text.isEmpty()) sums << item.text;
    // Only the two listed 京A1 rows count: 100 + 75 = 175. Including 沪B2 would give 425. Empty
    // summary items were skipped above, which leaves the label and the sum.
    EXPECT_EQ(sums, (QStringList{QStringLiteral("里程合计："), QStringLiteral("175")}));
    EXPECT_EQ(r.pages.front().items.front().text, QStringLiteral("车辆里程登记表"));
  });
}

// Readings of fifteen digits print whole in the list's cells and its sum.
TEST_F(MileageTest, TheLargestReadingsPrintWhole) {
  // These readings are above the form's limit, so they are inserted directly. The distances are
  // 999999999999999 and 999999999999998, and their sum, 1999999999999997, runs to sixteen digits.
  registration("2026-12-01", "京A1", 0, 999999999999999);
  registration("2026-12-05", "沪B2", 1, 999999999999999);
  inRegister([&] {
    const reports::RenderedReport r = app.windows().glsdjreport->render(reg()->dataset());
    EXPECT_EQ(testsupport::figuresNotFitting(r).join(u'\n').toStdString(), "");
    QStringList sums;
    for (const auto& item : r.pages.back().items)
      if (item.role == reports::PageItem::Role::Summary && !item.text.isEmpty()) sums << item.text;
    EXPECT_EQ(sums.join(QString()).toStdString(), std::string("里程合计：1999999999999997"));
  });
}

}  // namespace

namespace {

// A write the file refuses: the engine's text, the form stays open and the
// register still lists its rows.
TEST_F(MileageTest, ARefusedWriteKeepsTheRegisterListing) {
  registration("2026-12-02", "京A1", 0, 100);
  // Created after the first registration, which the trigger would otherwise refuse as well. The
  // readings entered below are valid, so the refusal comes from the database and not from the
  // form's checks.
  app.exec(
      QStringLiteral("create trigger refuse before insert on [公里数登记] "
                     "begin select raise(abort, 'refused by the fixture'); end"));
  inRegister([&] {
    inForm("增加登记", [&] {
      choose("京A1");
      box("月末里程数")->setText(QStringLiteral("300"));
      clickSave();
      EXPECT_TRUE(form()->isVisible());
      EXPECT_TRUE(
          app.doubles.messages.lastText().contains(QStringLiteral("refused by the fixture")));
      EXPECT_EQ(app.doubles.messages.shown.last().icon, platform::Icon::Error);
      // The refused save left the form open, so the step closes it before the register is checked.
      form()->reject();
    });
    EXPECT_TRUE(reg()->dataset().isOpen());
    EXPECT_EQ(reg()->grid()->model()->rowCount(), 1);
  });
  EXPECT_EQ(app.count(QStringLiteral("公里数登记")), 1);
}

}  // namespace
