// The return of a dispatch, the repair registration and the pick-up,
// through the real windows.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>

#include "kit/entryform.h"
#include "operations/hcdj.h"
#include "operations/hcjl.h"
#include "operations/operations_fixture.h"
#include "operations/qcjl.h"
#include "operations/wxdj.h"
#include "operations/wxjl.h"
#include "operations/wxqc.h"

namespace {

// Each test starts with one dispatch on file: slip P800, vehicle 京A1, driver 张三, departure reading
// 800. A return reading of 1150 therefore gives a distance of 350. The helpers work the return
// form through its register window and then read the table back, so a test can compare what the
// form showed with what was written.
class ReturnTest : public OperationsTest {
 protected:
  void SetUp() override {
    OperationsTest::SetUp();
    app.exec(
        QStringLiteral("insert into [出车登记] ([车牌号码],[派车单号],[驾驶员],[出车时间],"
                       "[出车里程]) values('京A1','P800','张三','2026-12-10 08:00:00',800)"));
  }
  ThcjlForm* reg() { return w().hcjl; }
  ThcdjForm* form() { return w().hcdj; }
  QWidget* box(const char* column) { return form()->field(QString::fromUtf8(column)); }
  QString shown(const char* column) { return form()->shown(QString::fromUtf8(column)); }
  // Types into a box and leaves it with Enter.
  void typeAndLeave(const char* column, const char* text) {
    box(column)->setFocus();
    // Latin-1 is enough for slip numbers and readings. A Chinese text passed here would arrive as
    // wrong characters, since the literals are UTF-8.
    QTest::keyClicks(box(column), QString::fromLatin1(text));
    QTest::keyClick(box(column), Qt::Key_Return);
  }
  // Adds a return through the register and runs step in the form.
  void addReturn(const std::function<void()>& step) {
    inRegister(reg(), [&] {
      // The step is handed over before the click, because the click opens the form the step is to
      // run in.
      whileShown(step);
      click(reg()->button(QStringLiteral("增加登记")));
    });
  }
  // Writes straight into the table, past the form's checks, so a test can start from rows the form
  // would refuse: a slip with no dispatch, two returns of one slip, a negative distance. The plate
  // 沪B2 and driver 李四 differ from those of P800, which tells a return's own values from looked-up
  // ones.
  void addStoredReturn(const char* slip, qint64 reading, qint64 distance) {
    app.exec(QStringLiteral("insert into [回车登记] ([派车单号],[车牌号码],[驾驶员],[回车时间],"
                            "[回车里程],[本次行程]) values(:s,'沪B2','李四','2026-12-14 18:00:00',"
                            ":r,:d)"),
             {{QStringLiteral("s"), QString::fromUtf8(slip)},
              {QStringLiteral("r"), reading},
              {QStringLiteral("d"), distance}});
  }
  // The tests address these columns by position: 0 slip, 1 plate, 2 driver, 3 reading, 4 distance,
  // 5 remark. Add a new column at the end, or the checks compare the wrong values.
  engine::ResultSet stored() {
    return app.rows(
        QStringLiteral("select [派车单号],[车牌号码],[驾驶员],[回车里程],[本次行程],"
                       "[回车备注] from [回车登记] order by [编号]"));
  }
};

// The distance needs both the found dispatch and the typed reading, and must appear whichever
// comes last: 1150 - 800 = 350. The slips are typed in lower case and the box must take over the
// stored spelling, so p800 turns into P800.
TEST_F(ReturnTest, TheDistanceIsTheReadingsDifferenceWhicheverIsTypedFirst) {
  // A slip with a quote and wildcards is a text like any other.
  app.exec(
      QStringLiteral("insert into [出车登记] ([车牌号码],[派车单号],[驾驶员],[出车时间],"
                     "[出车里程]) values('京A1','A''1%_','张三','2026-12-10 08:00:00',800)"));
  const struct {
    const char *name, *typed, *slip;
    bool readingFirst;
  } cases[] = {{"slip first", "p800", "P800", false},
               {"reading first", "p800", "P800", true},
               {"quote and wildcards", "a'1%_", "A'1%_", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Two of the cases return the same slip P800, and a second return of one slip is refused, so
    // the row of the case before has to go.
    app.exec(QStringLiteral("delete from [回车登记]"));
    addReturn([&] {
      EXPECT_EQ(shown("出车里程"), QStringLiteral("0"));
      if (c.readingFirst) {
        edit(box("回车里程"))->setText(QStringLiteral("1150"));
        // Before the lookup there is no departure reading to subtract, so the distance stays
        // empty; it must not be worked out from the 0 that the label shows.
        EXPECT_EQ(shown("本次行程"), QString());
      }
      // The lookup compares as the duplicate checks do.
      typeAndLeave("派车单号", c.typed);
      EXPECT_EQ(app.doubles.messages.shown.size(), 0);
      EXPECT_EQ(shown("派车单号"), QString::fromUtf8(c.slip));
      // Once the dispatch is found its slip number is locked, so the plate, driver and departure
      // reading below cannot come to belong to another slip.
      EXPECT_FALSE(box("派车单号")->isEnabled());
      EXPECT_EQ(shown("车牌号码"), QStringLiteral("京A1"));
      EXPECT_EQ(shown("驾驶员"), QStringLiteral("张三"));
      // The dispatch is stored as 2026-12-10 08:00:00. After a lookup the label has the date
      // alone, while a return opened with 修改 shows the time as well.
      EXPECT_EQ(shown("出车时间"), QStringLiteral("2026-12-10"));
      EXPECT_EQ(shown("出车里程"), QStringLiteral("800"));
      if (!c.readingFirst) typeAndLeave("回车里程", "1150");
      EXPECT_EQ(shown("本次行程"), QStringLiteral("350"));
      click(form()->saveButton());
      EXPECT_FALSE(form()->isVisible());
    });
    const auto rs = stored();
    ASSERT_EQ(rs.rowCount(), 1);
    EXPECT_EQ(rs.at(0, 0), QString::fromUtf8(c.slip));
    EXPECT_EQ(rs.at(0, 1), QStringLiteral("京A1"));
    EXPECT_EQ(rs.at(0, 2), QStringLiteral("张三"));
    EXPECT_EQ(rs.at(0, 3), qint64(1150));
    EXPECT_EQ(rs.at(0, 4), qint64(350));
    EXPECT_TRUE(app.doubles.messages.shown.isEmpty()) << lastMessage().toStdString();
  }
}

TEST_F(ReturnTest, RefusalsShowTheirMessageKeepTheFocusAndWriteNothing) {
  addStoredReturn("P1", 100, 10);  // a dispatch that has its return
  app.exec(
      QStringLiteral("insert into [出车登记] ([车牌号码],[派车单号],[驾驶员],[出车里程]) "
                     "values('沪B2','P1','李四',50)"));
  // An empty reading ends the case at the slip box. In the other two P800 is found and the reading
  // is what gets refused: 700 is less than the departure's 800, and 99999999999 is more than
  // 2147483647.
  const struct {
    const char *name, *slip, *reading, *message, *focus;
    platform::Icon icon;
  } cases[] = {
      {"unknown slip", "X1", "", "该派车单不存在，请重新输入！", "派车单号",
       platform::Icon::Warning},
      {"second return", "P1", "", "该派车单已经回车登记，不能重复登记！", "派车单号",
       platform::Icon::Error},
      {"reading below departure", "P800", "700", "回车里程不能小于出车里程！", "回车里程",
       platform::Icon::Error},
      {"reading too large", "P800", "99999999999", "回车里程必须在0到2147483647之间！", "回车里程",
       platform::Icon::Error},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The list of messages runs on from case to case, and the first entry is the one compared
    // below.
    app.doubles.messages.clear();
    addReturn([&] {
      typeAndLeave("派车单号", c.slip);
      if (*c.reading) {
        typeAndLeave("回车里程", c.reading);
        click(form()->saveButton());
      }
      EXPECT_TRUE(form()->isVisible());
      EXPECT_EQ(QApplication::focusWidget(), box(c.focus));
      if (!*c.reading) {
        // The labels keep what they showed.
        EXPECT_EQ(shown("车牌号码"), QString());
        EXPECT_EQ(shown("出车里程"), QStringLiteral("0"));
        EXPECT_TRUE(box("派车单号")->isEnabled());
      }
    });
    ASSERT_FALSE(app.doubles.messages.shown.isEmpty());
    EXPECT_EQ(app.doubles.messages.shown.first().text, QString::fromUtf8(c.message));
    EXPECT_EQ(app.doubles.messages.shown.first().icon, c.icon);
    // The one row is the return of P1 stored at the start; a second would mean that refused input
    // was written.
    EXPECT_EQ(app.count(QStringLiteral("回车登记")), 1);
  }
  // A blank slip number is refused at saving.
  app.doubles.messages.clear();
  addReturn([&] {
    // Two spaces are not an empty string, so this passes only while the form treats a slip number
    // of blanks as missing.
    edit(box("派车单号"))->setText(QStringLiteral("  "));
    click(form()->saveButton());
    EXPECT_TRUE(form()->isVisible());
  });
  // The whole list is compared, so a blank number must bring this one message and no failed lookup
  // beside it.
  EXPECT_EQ(app.doubles.messages.texts(), QStringList{QStringLiteral("派车单号不能为空！")});
}

// "确定" reached without leaving the slip box (a shortcut, the keyboard)
// looks the dispatch up itself.
TEST_F(ReturnTest, SavingWithoutLeavingTheSlipBoxLooksTheDispatchUp) {
  addReturn([&] {
    edit(box("派车单号"))->setText(QStringLiteral("X1"));
    edit(box("派车单号"))->setFocus();
    // The button's own click() does not move the focus, and setText() does not count as finishing
    // the edit. The slip box has therefore not been left, and the save has to do the lookup.
    form()->saveButton()->click();
    EXPECT_EQ(lastMessage(), QStringLiteral("该派车单不存在，请重新输入！"));
    EXPECT_TRUE(form()->isVisible());
    edit(box("派车单号"))->setText(QStringLiteral("P800"));
    edit(box("回车里程"))->setText(QStringLiteral("1150"));
    edit(box("派车单号"))->setFocus();
    form()->saveButton()->click();
    EXPECT_FALSE(form()->isVisible());
  });
  const auto rs = stored();
  ASSERT_EQ(rs.rowCount(), 1);
  EXPECT_EQ(rs.at(0, 1), QStringLiteral("京A1"));
  EXPECT_EQ(rs.at(0, 2), QStringLiteral("张三"));
  EXPECT_EQ(rs.at(0, 4), qint64(350));
  // The one message is the refusal of X1; the save with P800 adds none.
  EXPECT_EQ(app.doubles.messages.shown.size(), 1);
}

// Leaving the slip box with an unknown number normally brings a warning and puts the focus back.
// The ways out of the form must not run into that, so each case expects a closed form, no message
// and no row.
TEST_F(ReturnTest, AnUnknownSlipNeverHoldsTheOperatorInTheForm) {
  const struct {
    const char* name;
    std::function<void(ThcdjForm*)> leave;
  } cases[] = {
      {"取消", [](ThcdjForm* f) { click(f->findChild<QPushButton*>(QStringLiteral("取消"))); }},
      {"Esc",
       [](ThcdjForm* f) { QTest::keyClick(f->field(QStringLiteral("派车单号")), Qt::Key_Escape); }},
      {"title bar", [](ThcdjForm* f) { f->close(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    addReturn([&] {
      box("派车单号")->setFocus();
      // Typed without Enter, which would already bring the warning.
      QTest::keyClicks(box("派车单号"), QStringLiteral("X1"));
      c.leave(form());
      EXPECT_FALSE(form()->isVisible());
    });
    EXPECT_TRUE(app.doubles.messages.shown.isEmpty()) << lastMessage().toStdString();
  }
  EXPECT_EQ(app.count(QStringLiteral("回车登记")), 0);
}

// The slip GONE has no dispatch, so its departure reading shows as 0. Working the distance out
// again would give 5000 - 0 = 5000 and overwrite the stored 321.
TEST_F(ReturnTest, ChangingKeepsTheStoredDistanceWhenTheDispatchIsGone) {
  addStoredReturn("GONE", 5000, 321);
  // Two returns of one slip from an older data file can both be changed.
  addStoredReturn("P800", 1000, 200);
  addStoredReturn("P800", 1100, 300);
  inRegister(reg(), [&] {
    ASSERT_EQ(shownRows(reg()), 3);
    // Row 0 is the return of GONE, with no departure time to show. Row 2 is the second return of
    // P800, where 1100 - 800 agrees with the stored 300.
    const struct {
      int row;
      const char *left, *leftReading, *distance, *remark;
    } cases[] = {{0, "", "0", "321", "无出车单"},
                 {2, "2026-12-10 08:00:00", "800", "300", "第二次"}};
    for (const auto& c : cases) {
      SCOPED_TRACE(c.remark);
      // 修改 opens the selected return, so the selection comes before the click.
      reg()->grid()->selectRow(c.row);
      whileShown([&] {
        EXPECT_FALSE(box("派车单号")->isEnabled());
        EXPECT_EQ(shown("车牌号码"), QStringLiteral("沪B2"));  // the return's own
        EXPECT_EQ(shown("驾驶员"), QStringLiteral("李四"));
        EXPECT_EQ(shown("出车时间"), QString::fromUtf8(c.left));
        EXPECT_EQ(shown("出车里程"), QString::fromUtf8(c.leftReading));
        EXPECT_EQ(shown("本次行程"), QString::fromUtf8(c.distance));
        edit(box("回车备注"))->setText(QString::fromUtf8(c.remark));
        click(form()->saveButton());
        EXPECT_FALSE(form()->isVisible());
      });
      click(reg()->button(QStringLiteral("修改")));
    }
  });
  EXPECT_TRUE(app.doubles.messages.shown.isEmpty()) << lastMessage().toStdString();
  const auto rs = stored();
  EXPECT_EQ(rs.at(0, 4), qint64(321));
  EXPECT_EQ(rs.at(0, 5), QStringLiteral("无出车单"));
  EXPECT_EQ(rs.at(2, 4), qint64(300));
  EXPECT_EQ(rs.at(2, 5), QStringLiteral("第二次"));
}

// A stored return reading below the departure's (kept by older files) does
// not hold the row: only a reading typed anew is checked against the
// departure.
TEST_F(ReturnTest, AStoredReadingBelowTheDepartureIsCheckedOnlyWhenTyped) {
  // The stored reading 500 against the departure's 800 gives -300. Typing 500 again counts as no
  // change and is saved; 600 is new and still below 800, so it is refused; 900 is saved with a
  // distance of 100. A null reading leaves the box untouched, and the distance of the refused case
  // is not looked at.
  const struct {
    const char *name, *reading, *place;
    bool saved;
    qint64 distance;
  } cases[] = {{"place only", nullptr, "车库", true, -300},
               {"same reading typed", "500", "院内", true, -300},
               {"lower reading", "600", "车库", false, 0},
               {"reading above", "900", "车库", true, 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    app.exec(QStringLiteral("delete from [回车登记]"));
    addStoredReturn("P800", 500, -300);
    app.doubles.messages.clear();
    inRegister(reg(), [&] {
      ASSERT_EQ(shownRows(reg()), 1);
      whileShown([&] {
        EXPECT_EQ(shown("出车里程"), QStringLiteral("800"));
        if (c.reading) {
          edit(box("回车里程"))->setFocus();
          // The keys must replace the stored 500; without the selection the new digits would be
          // added to it.
          edit(box("回车里程"))->selectAll();
          QTest::keyClicks(box("回车里程"), QString::fromLatin1(c.reading));
        }
        edit(box("停放位置"))->setText(QString::fromUtf8(c.place));
        click(form()->saveButton());
        EXPECT_EQ(form()->isVisible(), !c.saved);
        if (c.saved) return;
        EXPECT_EQ(lastMessage(), QStringLiteral("回车里程不能小于出车里程！"));
        EXPECT_TRUE(box("回车里程")->hasFocus());
        // A refused save leaves the form open, so this case has to close it itself.
        click(form()->findChild<QPushButton*>(QStringLiteral("取消")));
      });
      click(reg()->button(QStringLiteral("修改")));
    });
    const auto rs =
        app.rows(QStringLiteral("select [回车里程],[本次行程],[停放位置] from [回车登记]"));
    ASSERT_EQ(rs.rowCount(), 1);
    if (!c.saved) {
      EXPECT_EQ(rs.at(0, 0), qint64(500));
      // addStoredReturn sets no 停放位置, so a null here shows that the refused save did not write the
      // place either.
      EXPECT_TRUE(rs.at(0, 2).isNull());
      continue;
    }
    EXPECT_TRUE(app.doubles.messages.shown.isEmpty()) << lastMessage().toStdString();
    EXPECT_EQ(rs.at(0, 1), c.distance);
    EXPECT_EQ(rs.at(0, 2), QString::fromUtf8(c.place));
  }
}

// The four labels of the dispatch are read out by what they show.
TEST_F(ReturnTest, TheDispatchLabelsAreReadOutByTheirValues) {
  addReturn([&] {
    typeAndLeave("派车单号", "P800");
    const struct {
      const char *column, *caption, *value;
    } labels[] = {{"车牌号码", "车牌号码：", "京A1"},
                  {"驾驶员", "驾 驶 员：", "张三"},
                  {"出车时间", "出车时间：", "2026-12-10"},
                  {"出车里程", "出车里程：", "800"}};
    for (const auto& l : labels) {
      SCOPED_TRACE(l.column);
      QAccessibleInterface* a = QAccessible::queryAccessibleInterface(box(l.column));
      ASSERT_NE(a, nullptr);
      // The value is the accessible name and the caption only the description, so a screen reader
      // announces 京A1 and not just 车牌号码：.
      EXPECT_EQ(a->text(QAccessible::Name), QString::fromUtf8(l.value));
      EXPECT_EQ(a->text(QAccessible::Description), QString::fromUtf8(l.caption));
    }
    click(form()->findChild<QPushButton*>(QStringLiteral("取消")));
  });
}

// A write the engine refuses keeps the form open and the register's rows.
TEST_F(ReturnTest, AFailedWriteLeavesTheRegistersRowsInTheGrid) {
  addStoredReturn("GONE", 5000, 321);
  app.exec(
      QStringLiteral("insert into [维修取车] ([车牌号码],[取车日期]) values('京A1','2026-12-14')"));
  // The triggers are created after the two rows are stored, because from then on they abort every
  // insert into these tables.
  for (const char* table : {"回车登记", "维修取车"})
    app.exec(QStringLiteral("create trigger [拒绝_%1] before insert on [%1] begin select "
                            "raise(abort, '磁盘已满'); end")
                 .arg(QString::fromUtf8(table)));
  inRegister(reg(), [&] {
    whileShown([&] {
      typeAndLeave("派车单号", "P800");
      typeAndLeave("回车里程", "1150");
      click(form()->saveButton());
      EXPECT_TRUE(form()->isVisible());
    });
    click(reg()->button(QStringLiteral("增加登记")));
    // The remaining row is the return of GONE: the failed insert must neither empty the grid nor
    // leave a half-made row in it.
    EXPECT_EQ(shownRows(reg()), 1);
  });
  EXPECT_TRUE(lastMessage().contains(QStringLiteral("磁盘已满"))) << lastMessage().toStdString();
  EXPECT_EQ(lastIcon(), platform::Icon::Error);

  app.doubles.messages.clear();
  inRegister(w().qcjl, [&] {
    whileShown([&] {
      selectChoice(list(w().wxqc->field(QStringLiteral("车牌号码"))), QStringLiteral("沪B2"));
      click(w().wxqc->saveButton());
      EXPECT_TRUE(w().wxqc->isVisible());
    });
    click(w().qcjl->button(QStringLiteral("增加登记")));
    EXPECT_EQ(shownRows(w().qcjl), 1);
  });
  EXPECT_TRUE(lastMessage().contains(QStringLiteral("磁盘已满"))) << lastMessage().toStdString();
  EXPECT_EQ(app.count(QStringLiteral("维修取车")), 1);
}

// The tests choose 京A1 through choosePlate, so that plate has to be among those the forms offer.
class RepairTest : public OperationsTest {
 protected:
  TwxdjForm* form() { return w().wxdj; }
  QCheckBox* routine() {
    return qobject_cast<QCheckBox*>(form()->field(QStringLiteral("例行保养")));
  }
  void choosePlate(QWidget* plateBox) { selectChoice(list(plateBox), QStringLiteral("京A1")); }
};

TEST_F(RepairTest, RoutineMaintenanceIsStoredAsYesOrNo) {
  // Adding: both dates today, the cost 0, unchecked.
  inRegister(w().wxjl, [&] {
    whileShown([&] {
      EXPECT_FALSE(routine()->isChecked());
      EXPECT_EQ(qobject_cast<DateBox*>(form()->field(QStringLiteral("预计取车")))->text(),
                QStringLiteral("2026-12-15"));
      EXPECT_EQ(edit(form()->field(QStringLiteral("预计费用")))->text(), QStringLiteral("0.00"));
      choosePlate(form()->field(QStringLiteral("车牌号码")));
      routine()->click();
      click(form()->saveButton());
    });
    click(w().wxjl->button(QStringLiteral("增加登记")));
    EXPECT_EQ(shownRows(w().wxjl), 1);  // the register follows
  });
  EXPECT_TRUE(app.doubles.messages.shown.isEmpty());
  EXPECT_EQ(app.rows(QStringLiteral("select [例行保养] from [维修登记]")).at(0, 0),
            QStringLiteral("是"));

  // Stored texts open checked only for exactly "是"; unticked is "否".
  const struct {
    const char *stored, *saved;
    bool checked;
  } cases[] = {{"是", "是", true}, {"1", "否", false}, {"", "否", false}, {"否", "否", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    // No where clause is needed, as the table holds just the row added above.
    app.exec(QStringLiteral("update [维修登记] set [例行保养]=:t"),
             {{QStringLiteral("t"), QString::fromUtf8(c.stored)}});
    inRegister(w().wxjl, [&] {
      whileShown([&] {
        EXPECT_EQ(routine()->isChecked(), c.checked);
        // Saved without touching the box: a stored 1 or empty text becomes 否 merely by opening and
        // saving the row.
        click(form()->saveButton());
      });
      click(w().wxjl->button(QStringLiteral("修改")));
    });
    EXPECT_EQ(app.rows(QStringLiteral("select [例行保养] from [维修登记]")).at(0, 0),
              QString::fromUtf8(c.saved));
  }
}

// Opened from the main window there is no register to show the new row, so the form reports the
// save with 维修登记保存成功！. Opened from the register, as in the test above, it saves without a message.
TEST_F(RepairTest, FromTheToolBarTheSaveIsConfirmed) {
  whileShown([&] {
    click(form()->saveButton());
    EXPECT_EQ(lastMessage(), QStringLiteral("车牌号码不能为空！"));
    EXPECT_EQ(QApplication::focusWidget(), form()->field(QStringLiteral("车牌号码")));
    choosePlate(form()->field(QStringLiteral("车牌号码")));
    click(form()->saveButton());
    EXPECT_FALSE(form()->isVisible());
  });
  form()->prepareAdd(CallerMode::MainWindow);
  form()->showForm();
  EXPECT_EQ(app.doubles.messages.texts(), (QStringList{QStringLiteral("车牌号码不能为空！"),
                                                       QStringLiteral("维修登记保存成功！")}));
  EXPECT_EQ(lastIcon(), platform::Icon::Warning);
  // The dataset is closed again once the form is done, and the next prepareAdd has to work from
  // that state.
  EXPECT_FALSE(app.dm.ADODS_wxdj.isOpen());
  // A second visit needs no closed earlier one, and writes no cost.
  form()->prepareAdd(CallerMode::MainWindow);
  // The step may be set before or after prepareAdd, but it must be in place before showForm.
  whileShown([&] {
    choosePlate(form()->field(QStringLiteral("车牌号码")));
    click(form()->saveButton());
  });
  form()->showForm();
  EXPECT_EQ(app.count(QStringLiteral("维修登记")), 2);
  EXPECT_EQ(app.count(QStringLiteral("维修费用")), 0);
}

// The odometer reading of a pick-up is free text, not a number. Blanks around it are dropped and
// the rest is kept as typed, so " 约12万km " is stored as 约12万km.
TEST_F(RepairTest, ThePickUpTakesAnyOdometerText) {
  inRegister(w().qcjl, [&] {
    whileShown([&] {
      choosePlate(w().wxqc->field(QStringLiteral("车牌号码")));
      edit(w().wxqc->field(QStringLiteral("维保里程")))->setText(QStringLiteral(" 约12万km "));
      click(w().wxqc->saveButton());
      EXPECT_FALSE(w().wxqc->isVisible());
    });
    click(w().qcjl->button(QStringLiteral("增加登记")));
    EXPECT_EQ(shownRows(w().qcjl), 1);
  });
  EXPECT_TRUE(app.doubles.messages.shown.isEmpty());
  EXPECT_EQ(app.rows(QStringLiteral("select [维保里程],[取车日期]||'' from [维修取车]")).at(0, 0),
            QStringLiteral("约12万km"));
  // A pick-up neither needs a repair registration for the vehicle nor creates one.
  EXPECT_EQ(app.count(QStringLiteral("维修登记")), 0);
}

// Both ends of the range count as whole days: from the 10th to the 10th keeps the row of the 10th
// and drops those of the 9th and 11th.
TEST_F(RepairTest, TheLastDayOfTheRangeIsKeptAndTheNextDropped) {
  app.exec(
      QStringLiteral("insert into [维修登记] ([车牌号码],[送修日期]) values"
                     "('京A1','2026-12-09'),('京A1','2026-12-10'),('京A1','2026-12-11')"));
  app.exec(
      QStringLiteral("insert into [维修取车] ([车牌号码],[取车日期]) values"
                     "('京A1','2026-12-09'),('京A1','2026-12-10'),('京A1','2026-12-11')"));
  // The two registers are of different classes, so each is cast to the common base to give the
  // list one element type.
  for (RegisterWindow* reg :
       {static_cast<RegisterWindow*>(w().wxjl), static_cast<RegisterWindow*>(w().qcjl)}) {
    SCOPED_TRACE(reg->windowTitle().toStdString());
    inRegister(reg, [&] {
      // The range the register opens with covers all three days, so the drop to one row comes from
      // the query.
      EXPECT_EQ(shownRows(reg), 3);
      reg->startDate()->setDate(QDate(2026, 12, 10));
      reg->endDate()->setDate(QDate(2026, 12, 10));
      click(reg->queryButton());
      EXPECT_EQ(shownRows(reg), 1);
    });
  }
}

}  // namespace
