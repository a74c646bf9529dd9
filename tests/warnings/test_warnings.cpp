// The warning types and reminder settings, the vehicle warnings register
// with its entry form and printed list, and the daily reminder window,
// through the real windows.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "kit/choices.h"
#include "kit/datagrid.h"
#include "kit/entryform.h"
#include "kit/jbxxszs.h"
#include "kit/yjwc.h"
#include "warnings/clyj.h"
#include "warnings/clyjreport.h"
#include "warnings/clyjsz.h"
#include "warnings/mrtx.h"
#include "warnings/warnings_fixture.h"
#include "warnings/yjlxsz.h"

// Readable QString values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) {
  *os << '"' << s.toStdString() << '"';
}

namespace {

using platform::Icon;

// Sends a real press and release through Qt's event delivery, so a disabled button does not react.
void click(QWidget* b) {
  QTest::mouseClick(b, Qt::LeftButton);
}
// findChild goes by object name, not by the text shown; the windows name their buttons after their
// captions. The result is null when there is no such button.
QPushButton* button(QWidget* w, const char* caption) {
  return w->findChild<QPushButton*>(QString::fromUtf8(caption));
}

// Shared base of the tests below. A step handed to app.doubles.modal.then runs when the next modal
// window is shown, so it has to be queued before the call or click that opens that window. The
// expected results take 2026-12-15 as today.
class WarningsTest : public testsupport::WindowsTest {
 protected:
  Windows& w() { return app.windows(); }
  // Adds a warning directly to the table, past the entry form and its checks. The phone is fixed
  // and the remark empty.
  void warn(const QString& plate, const QString& date, const QString& type = QStringLiteral("年审"),
            const QString& driver = QStringLiteral("张三")) {
    app.exec(QStringLiteral("insert into [车辆预警] ([车牌号码],[驾驶员],[联系电话],[提醒时间],"
                            "[预警类型],[备注]) values(:cphm,:jsy,'010-1',:txsj,:yjlx,'')"),
             {{QStringLiteral("cphm"), plate},
              {QStringLiteral("jsy"), driver},
              {QStringLiteral("txsj"), date},
              {QStringLiteral("yjlx"), type}});
  }
  void vehicle(const QString& plate) {
    app.exec(QStringLiteral("insert into [车辆档案] ([车牌号码]) values(:p)"),
             {{QStringLiteral("p"), plate}});
  }
  // Phone and mobile are engine values rather than strings so that a test can store null in
  // either.
  void driver(const QString& name, const engine::Value& phone, const engine::Value& mobile) {
    app.exec(
        QStringLiteral("insert into [驾驶人员] ([姓名],[联系电话],[手机]) values(:xm,:dh,:sj)"),
        {{QStringLiteral("xm"), name},
         {QStringLiteral("dh"), phone},
         {QStringLiteral("sj"), mobile}});
  }
  void type(const QString& name) {
    app.exec(QStringLiteral("insert into [预警类型] ([预警类型]) values(:n)"),
             {{QStringLiteral("n"), name}});
  }
  // Reads the first row of the reminder settings. The column name is pasted into the statement
  // because a name cannot be bound as a parameter; the callers pass literals only.
  QVariant setting(const char* column) {
    return app
        .rows(QStringLiteral("select [") + QString::fromUtf8(column) +
              QStringLiteral("] from [预警提醒]"))
        .at(0, 0);
  }
  // The texts of a grid's column, top to bottom.
  static QStringList column(DataGrid* g, int c) {
    QStringList out;
    for (int r = 0; r < g->model()->rowCount(); ++r)
      out << g->model()->index(r, c).data().toString();
    return out;
  }
  // Reports a hidden column as 0, so one list checks both which columns are visible and how wide
  // they are.
  static QVector<int> widths(DataGrid* g, int n) {
    QVector<int> out;
    for (int c = 0; c < n; ++c) out << (g->isColumnHidden(c) ? 0 : g->columnWidth(c));
    return out;
  }
  // The texts of the message boxes so far, oldest first. A test that checks one action alone
  // clears the record beforehand.
  QStringList messages() {
    QStringList out;
    for (const auto& m : app.doubles.messages.shown) out << m.text;
    return out;
  }
};

// ---- warning types and reminder settings ---------------------------------

class SettingsTest : public WarningsTest {
 protected:
  TyjlxszForm* win() { return w().yjlxsz; }
  // The queued step refers to the caller's function by reference. That holds because openWindow
  // returns only after the step has run and the window has closed.
  void inWindow(const std::function<void()>& step) {
    app.doubles.modal.then([&](QDialog*) { step(); });
    win()->openWindow();
  }
  // The name dialog opened by a button, with name typed and saved.
  void nameThrough(const char* caption, const QString& name) {
    // The name is captured by value, since the step runs later, inside the click at the end of
    // this function. Called from within inWindow, it queues a second dialog on top of the open
    // settings window.
    app.doubles.modal.then([&, name](QDialog* d) {
      EXPECT_EQ(d->windowTitle(), QStringLiteral("预警类型"));
      EXPECT_EQ(w().jbxxszs->label()->text(), QStringLiteral("预警类型："));
      w().jbxxszs->nameBox()->setText(name);
      click(button(d, "保存"));
    });
    click(button(win(), caption));
  }
};

TEST_F(SettingsTest, OpeningShowsTheTypesAndTheStoredSettings) {
  type(QStringLiteral("年审"));
  type(QStringLiteral("保险"));
  // Differs from the 3 days and the ticked box of a fresh database, so the window can show 5 and
  // off only by reading the row.
  app.exec(QStringLiteral("update [预警提醒] set [提前提醒]=5,[每日提醒]=0"));
  inWindow([&] {
    EXPECT_TRUE(app.dm.ADODS_yjlx.isOpen());
    EXPECT_EQ(column(win()->grid(), 1),
              (QStringList{QStringLiteral("年审"), QStringLiteral("保险")}));
    // The first column is hidden; only the type's name is visible.
    EXPECT_EQ(widths(win()->grid(), 2), (QVector<int>{0, 200}));
    EXPECT_EQ(win()->advanceBox()->text(), QStringLiteral("5"));
    EXPECT_FALSE(win()->dailyBox()->isChecked());
    EXPECT_EQ(win()->dailyBox()->text(), QStringLiteral("系统运行时显示每日提醒窗口"));
  });
  EXPECT_EQ(app.doubles.modal.shownTitles, QStringList{QStringLiteral("预警类型设置")});
  // The title bar closes the types as "关闭" does.
  EXPECT_FALSE(app.dm.ADODS_yjlx.isOpen());
}

TEST_F(SettingsTest, SaveStoresTheBoxesAndAnEmptyBoxAsZero) {
  inWindow([&] {
    // An empty box is accepted as 0, and the box itself is rewritten to show the 0 that was
    // stored.
    win()->advanceBox()->clear();
    win()->dailyBox()->setChecked(false);
    click(button(win(), "保存"));
    // Saving leaves the window open; only the close button or the title bar ends it.
    EXPECT_TRUE(win()->isVisible());
    EXPECT_EQ(win()->advanceBox()->text(), QStringLiteral("0"));
  });
  ASSERT_EQ(app.doubles.messages.shown.size(), 1);
  EXPECT_EQ(app.doubles.messages.shown[0].text, QStringLiteral("设置保存成功！"));
  EXPECT_EQ(app.doubles.messages.shown[0].icon, Icon::Warning);
  EXPECT_EQ(setting("提前提醒").toLongLong(), 0);
  EXPECT_FALSE(setting("每日提醒").toBool());
  // Opened a second time to show that the 0 comes back from the database and was not just left in
  // the box.
  inWindow([&] { EXPECT_EQ(win()->advanceBox()->text(), QStringLiteral("0")); });
}

TEST_F(SettingsTest, CloseSavesNothingAndTheBoxTakesDigitsOnly) {
  inWindow([&] {
    QLineEdit* box = win()->advanceBox();
    box->clear();
    // Typed key by key: the letters and the minus sign are dropped one at a time and 12 remains.
    QTest::keyClicks(box, QStringLiteral("a1b2-"));
    EXPECT_EQ(box->text(), QStringLiteral("12"));
    // Inserted as one piece, the text is refused whole because of the x. The 9 is not picked out
    // of it, so the box does not become 129.
    box->insert(QStringLiteral("x9"));  // a paste
    EXPECT_EQ(box->text(), QStringLiteral("12"));
    win()->dailyBox()->setChecked(false);
    click(button(win(), "关闭"));
    EXPECT_FALSE(win()->isVisible());
  });
  // Still the values of a fresh database, although both boxes were changed before the window
  // closed.
  EXPECT_EQ(setting("提前提醒").toLongLong(), 3);
  EXPECT_TRUE(setting("每日提醒").toBool());
  EXPECT_FALSE(app.dm.ADODS_yjlx.isOpen());
  EXPECT_TRUE(app.doubles.messages.shown.isEmpty());
}

TEST_F(SettingsTest, ANumberTooLargeIsRefusedNamingTheBox) {
  inWindow([&] {
    // Twenty digits exceed even a 64-bit integer, so this covers a failing conversion and not only
    // a range check on a converted number.
    win()->advanceBox()->setText(QStringLiteral("99999999999999999999"));
    click(button(win(), "保存"));
    EXPECT_TRUE(win()->isVisible());
    // The focus goes back to the box at fault, and the message checked below names it as well.
    EXPECT_EQ(win()->focusWidget(), win()->advanceBox());
    // The largest accepted.
    win()->advanceBox()->setText(QStringLiteral("2147483647"));
    click(button(win(), "保存"));
  });
  ASSERT_EQ(app.doubles.messages.shown.size(), 2);
  EXPECT_EQ(app.doubles.messages.shown[0].icon, Icon::Error);
  EXPECT_TRUE(app.doubles.messages.shown[0].text.contains(QStringLiteral("车辆预警提前")));
  EXPECT_EQ(app.doubles.messages.shown[1].text, QStringLiteral("设置保存成功！"));
  // The largest signed 32-bit number survives storing and reading unchanged.
  EXPECT_EQ(setting("提前提醒").toLongLong(), 2147483647);
}

// An update alone would change nothing in an empty table and still report success. The count of 1
// at the end shows that saving adds the row when there is none.
TEST_F(SettingsTest, SaveWithoutTheSettingsRowStoresIt) {
  app.exec(QStringLiteral("delete from [预警提醒]"));
  inWindow([&] {
    // A missing row reads as 0 and off.
    EXPECT_EQ(win()->advanceBox()->text(), QStringLiteral("0"));
    EXPECT_FALSE(win()->dailyBox()->isChecked());
    win()->advanceBox()->setText(QStringLiteral("7"));
    win()->dailyBox()->setChecked(true);
    click(button(win(), "保存"));
  });
  EXPECT_EQ(app.doubles.messages.lastText(), QStringLiteral("设置保存成功！"));
  EXPECT_EQ(app.count(QStringLiteral("预警提醒")), 1);
  EXPECT_EQ(setting("提前提醒").toLongLong(), 7);
  EXPECT_TRUE(setting("每日提醒").toBool());
}

// A warning keeps the text of its type, not a reference to the type's row, so the list of types
// can be changed freely without touching warnings already entered.
TEST_F(SettingsTest, TypesAddedRenamedAndDeletedLeaveTheWarningsText) {
  warn(QStringLiteral("京A1"), QStringLiteral("2026-12-15"), QStringLiteral("年审"));
  inWindow([&] {
    // Only blanks: the name is trimmed before it is checked, so this counts as empty and adds no
    // row.
    nameThrough("增加", QStringLiteral("   "));
    EXPECT_EQ(app.doubles.messages.lastText(), QStringLiteral("名称不能为空！"));
    // Stored without the outer blanks, which makes the next name an exact duplicate of it.
    nameThrough("增加", QStringLiteral(" 年审 "));
    nameThrough("增加", QStringLiteral("年审"));  // names need not be unique
    // The quote would break a statement put together as text, and % and _ are wildcards in a LIKE
    // comparison. All three have to be stored as plain characters.
    nameThrough("增加", QStringLiteral("保'险%_"));
    EXPECT_EQ(column(win()->grid(), 1), (QStringList{QStringLiteral("年审"), QStringLiteral("年审"),
                                                     QStringLiteral("保'险%_")}));
    // Rename the first, delete the second: no question asked.
    win()->grid()->selectRow(0);
    nameThrough("修改", QStringLiteral("年检"));
    // After the rename the list reads 年检, 年审, 保'险%_, so row 1 is the remaining 年审.
    win()->grid()->selectRow(1);
    // Cleared so that the check after the click sees a question or message from the deletion only.
    app.doubles.messages.clear();
    click(button(win(), "删除"));
    EXPECT_TRUE(app.doubles.messages.shown.isEmpty());
    EXPECT_EQ(column(win()->grid(), 1),
              (QStringList{QStringLiteral("年检"), QStringLiteral("保'险%_")}));
  });
  // The warning still says 年审, although one type of that name was renamed and the other deleted.
  EXPECT_EQ(app.rows(QStringLiteral("select [预警类型] from [车辆预警]")).at(0, 0).toString(),
            QStringLiteral("年审"));
  EXPECT_EQ(app.count(QStringLiteral("预警类型")), 2);
}

TEST_F(SettingsTest, ChangeAndDeleteOnAnEmptyListDoNothing) {
  inWindow([&] {
    click(button(win(), "修改"));
    click(button(win(), "删除"));
  });
  // Only the settings window itself was shown; without a selected row the change button opens no
  // name dialog.
  EXPECT_EQ(app.doubles.modal.shownTitles.size(), 1);
  EXPECT_TRUE(app.doubles.messages.shown.isEmpty());
}

// ---- the vehicle warnings register, entry form and printed list ---------

class RegisterTest : public WarningsTest {
 protected:
  TclyjForm* reg() { return w().clyj; }
  TclyjszForm* form() { return w().clyjsz; }
  // Works as inWindow does: the step runs while the register is open, and the function returns
  // once it has closed.
  void inRegister(const std::function<void()>& step) {
    app.doubles.modal.then([&](QDialog*) { step(); });
    reg()->openRegister();
  }
  QStringList shownPlates() { return column(reg()->grid(), 1); }
  // The form's fields are looked up by database column. The cast gives null when the column has a
  // different kind of widget, so the caller has to know which columns are lists.
  QComboBox* list(const char* column) {
    return qobject_cast<QComboBox*>(form()->field(QString::fromUtf8(column)));
  }
  QLineEdit* edit(const char* column) {
    return qobject_cast<QLineEdit*>(form()->field(QString::fromUtf8(column)));
  }
  // Sets all four filters, so nothing is left over from an earlier query. findText gives -1 for a
  // text that is not in the list and would clear the selection, so the type and the vehicle have
  // to exist before the register is opened.
  void query(const QString& type, const QString& plate, QDate from, QDate to) {
    reg()->queryList(0)->setCurrentIndex(reg()->queryList(0)->findText(type));
    reg()->plateList()->setCurrentIndex(reg()->plateList()->findText(plate));
    reg()->startDate()->setDate(from);
    reg()->endDate()->setDate(to);
    click(reg()->queryButton());
  }
};

// With today at 2026-12-15 the first filter runs from the 1st to the 15th. Of the four warnings,
// 11-30 lies before it and 12-16 after it, which leaves two.
TEST_F(RegisterTest, OpensOnTheMonthSoFarWithItsQueryRowAndButtons) {
  type(QStringLiteral("年审"));
  vehicle(QStringLiteral("京A1"));
  warn(QStringLiteral("京A1"), QStringLiteral("2026-11-30"));
  warn(QStringLiteral("京A1"), QStringLiteral("2026-12-15"));
  warn(QStringLiteral("京A2"), QStringLiteral("2026-12-01"));
  warn(QStringLiteral("京A3"), QStringLiteral("2026-12-16"));  // later this month
  inRegister([&] {
    EXPECT_EQ(reg()->windowTitle(), QStringLiteral("车辆预警"));
    // Sorted by date and not by entry: 京A2 is due on the 1st and comes before 京A1 on the 15th,
    // although it was added later.
    EXPECT_EQ(shownPlates(), (QStringList{QStringLiteral("京A2"), QStringLiteral("京A1")}));
    EXPECT_EQ(widths(reg()->grid(), 7), (QVector<int>{0, 100, 100, 120, 100, 100, 150}));
    EXPECT_EQ(reg()->startDate()->date(), QDate(2026, 12, 1));
    EXPECT_EQ(reg()->endDate()->date(), QDate(2026, 12, 15));
    QComboBox* types = reg()->queryList(0);
    ASSERT_NE(types, nullptr);
    // The entry for all types stands first, above the stored ones; the plate list starts with its
    // own entry for all vehicles.
    EXPECT_EQ(types->itemText(0), QStringLiteral("所有类型"));
    EXPECT_EQ(types->itemText(1), QStringLiteral("年审"));
    EXPECT_EQ(reg()->plateList()->itemText(0), QStringLiteral("所有车辆"));
    // Type list, plate list, then the dates.
    EXPECT_LT(types->x(), reg()->plateList()->x());
    EXPECT_LT(reg()->plateList()->x(), reg()->startDate()->x());
    QStringList labels;
    for (QLabel* l : reg()->findChildren<QLabel*>()) labels << l->text();
    for (const char* caption : {"预警类型：", "车牌号码：", "提醒时间：", "至"})
      EXPECT_TRUE(labels.contains(QString::fromUtf8(caption))) << caption;
    // Widening the range shows the warning due later this month.
    reg()->endDate()->setDate(QDate(2026, 12, 31));
    click(reg()->queryButton());
    // The warning of 12-16 joins the list; the one of 11-30 still lies before the start date.
    EXPECT_EQ(shownPlates().size(), 3);
    // The seventh button opens the types window.
    app.doubles.modal.then([](QDialog*) {});
    // The empty step queued above lets the types window open and close at once. Without a queued
    // step there would be nothing to end it.
    reg()->findChild<QToolButton*>(QStringLiteral("预警类型设置"))->click();
    EXPECT_EQ(app.doubles.modal.shownTitles.last(), QStringLiteral("预警类型设置"));
  });
  // Closing the register also closes its data set.
  EXPECT_FALSE(app.dm.ADODS_clyj.isOpen());
}

// The end day has to count to its last minute. As text, '2026-12-20 08:00:00' sorts after
// '2026-12-20', so a plain comparison with the end date would lose the warning that was stored
// with a time.
TEST_F(RegisterTest, QueryByTypeAndPlateCountsTheEndDayWholeAndComparesValues) {
  const QString odd = QStringLiteral("年'审%_");
  for (const QString& p : {QStringLiteral("京A1"), QStringLiteral("京B2")}) vehicle(p);
  type(QStringLiteral("年审"));
  type(odd);
  warn(QStringLiteral("京A1"), QStringLiteral("2026-12-20"), QStringLiteral("年审"));
  warn(QStringLiteral("京B2"), QStringLiteral("2026-12-05"), odd);
  warn(QStringLiteral("京B2"), QStringLiteral("2026-12-21"), QStringLiteral("年审"));
  // Stored with a time of day on the end day by another program.
  app.exec(
      QStringLiteral("insert into [车辆预警] ([车牌号码],[提醒时间],[预警类型]) "
                     "values('京A1','2026-12-20 08:00:00','年审')"));
  inRegister([&] {
    // Worked through: up to the 20th there are 京B2 on the 5th and 京A1 twice on the 20th, so 3.
    // Type 年审 up to the 31st gives 京A1 twice and 京B2 on the 21st, again 3. From the 20th to the
    // 20th, 京A1 alone gives 2, one of them with a time.
    const struct {
      const char* name;
      QString type, plate;
      QDate from, to;
      int rows;
    } cases[] = {
        {"all to the 20th", QStringLiteral("所有类型"), QStringLiteral("所有车辆"),
         QDate(2026, 12, 1), QDate(2026, 12, 20), 3},
        {"one type", QStringLiteral("年审"), QStringLiteral("所有车辆"), QDate(2026, 12, 1),
         QDate(2026, 12, 31), 3},
        {"the odd type as a value", odd, QStringLiteral("所有车辆"), QDate(2026, 12, 1),
         QDate(2026, 12, 31), 1},
        {"type and plate", QStringLiteral("年审"), QStringLiteral("京B2"), QDate(2026, 12, 1),
         QDate(2026, 12, 31), 1},
        {"the end day alone", QStringLiteral("所有类型"), QStringLiteral("京A1"),
         QDate(2026, 12, 20), QDate(2026, 12, 20), 2},
    };
    for (const auto& k : cases) {
      SCOPED_TRACE(k.name);
      query(k.type, k.plate, k.from, k.to);
      EXPECT_EQ(shownPlates().size(), k.rows);
    }
    // The printed list follows the query, ordered by date.
    query(QStringLiteral("所有类型"), QStringLiteral("所有车辆"), QDate(2026, 12, 1),
          QDate(2026, 12, 20));
    // The report prints the data set as the last query left it, so the query just above decides
    // the rows.
    const auto report = w().clyjreport->render(app.dm.ADODS_clyj);
    QStringList printed, headings;
    for (const auto& p : report.pages)
      for (const auto& item : p.items) {
        // A left edge below 12 picks out the first column, the plates, and row >= 0 keeps only the
        // items that belong to a row of data.
        if (item.role == reports::PageItem::Role::Cell && item.rect.left() < 12 && item.row >= 0)
          printed << item.text;
        if (item.role == reports::PageItem::Role::Heading) headings << item.text;
        if (item.role == reports::PageItem::Role::Title) {
          EXPECT_EQ(item.text, QStringLiteral("车辆预警列表"));
          EXPECT_FALSE(item.font.bold());
        }
      }
    // 京B2 of the 5th comes first, then the two of 京A1 on the 20th. The warning of the 21st is
    // outside the query and is not printed.
    EXPECT_EQ(printed, (QStringList{QStringLiteral("京B2"), QStringLiteral("京A1"),
                                    QStringLiteral("京A1")}));
    // Each heading appears once, so the three rows fit on a single page. The blanks inside the
    // last one are part of its text.
    EXPECT_EQ(headings, (QStringList{QStringLiteral("车牌号码"), QStringLiteral("驾驶员"),
                                     QStringLiteral("联系电话"), QStringLiteral("提醒时间"),
                                     QStringLiteral("预警类型"), QStringLiteral("备    注")}));
  });
}

TEST_F(RegisterTest, AddChecksTypeThenPlateAndWritesTheSixColumnsTrimmed) {
  type(QStringLiteral("年审"));
  vehicle(QStringLiteral("京A1"));
  driver(QStringLiteral("张三"), QStringLiteral("010-1"), QStringLiteral("139"));
  // A second warning already in the register, dated the 2nd, against which the new one's place and
  // the kept filter can be checked.
  warn(QStringLiteral("京X9"), QStringLiteral("2026-12-02"));
  inRegister([&] {
    reg()->plateList()->setCurrentIndex(reg()->plateList()->findText(QStringLiteral("所有车辆")));
    // Queued while the register's own step is running; it waits for the entry form that the click
    // on 增加登记 opens further down.
    app.doubles.modal.then([&](QDialog*) {
      // A new entry starts with nothing chosen in the lists, so a forgotten type or plate is
      // noticed instead of being saved with some first entry.
      for (const char* c : {"预警类型", "车牌号码", "驾驶员"})
        EXPECT_EQ(list(c)->currentIndex(), -1);
      EXPECT_EQ(qobject_cast<DateBox*>(form()->field(QStringLiteral("提醒时间")))->date(),
                QDate(2026, 12, 15));
      // Type and plate are both missing here, but only the type is reported. The plate gets its
      // turn at the next attempt.
      click(button(form(), "保存"));
      EXPECT_EQ(form()->focusWidget(), list("预警类型"));
      selectChoice(list("预警类型"), QStringLiteral("年审"));
      click(button(form(), "保存"));
      EXPECT_EQ(form()->focusWidget(), list("车牌号码"));
      selectChoice(list("车牌号码"), QStringLiteral("京A1"));
      selectChoice(list("驾驶员"), QStringLiteral("张三"));
      // Phone and mobile of the chosen driver, joined by one blank.
      EXPECT_EQ(edit("联系电话")->text(), QStringLiteral("010-1 139"));
      // Typed after the driver was chosen, because choosing a driver fills this box again and
      // would overwrite it.
      edit("联系电话")->setText(QStringLiteral("  '010'%_ "));
      edit("备注")->setText(QStringLiteral(" 带'引号 "));
      // A date in the past is accepted.
      qobject_cast<DateBox*>(form()->field(QStringLiteral("提醒时间")))
          ->setDate(QDate(2026, 12, 3));
      click(button(form(), "保存"));
      EXPECT_FALSE(form()->isVisible());
    });
    click(reg()->button(QStringLiteral("增加登记")));
    // The register is back with its filter.
    EXPECT_TRUE(app.dm.ADODS_clyj.isOpen());
    // The list was read again after the save: the new warning of the 3rd follows that of the 2nd,
    // and both lie within the 1st to the 15th.
    EXPECT_EQ(shownPlates(), (QStringList{QStringLiteral("京X9"), QStringLiteral("京A1")}));
    // Reading the list again must not reset the columns to default widths or bring the hidden one
    // back.
    EXPECT_EQ(widths(reg()->grid(), 7), (QVector<int>{0, 100, 100, 120, 100, 100, 150}));
  });
  // Two refusals and nothing more: a successful save is silent.
  EXPECT_EQ(messages(), (QStringList{QStringLiteral("预警类型不能为空！"),
                                     QStringLiteral("车牌号码不能为空！")}));
  EXPECT_EQ(app.doubles.messages.shown[0].icon, Icon::Error);
  const auto rs =
      app.rows(QStringLiteral("select [车牌号码],[驾驶员],[联系电话],[提醒时间],[预警类型],[备注] "
                              "from [车辆预警] where [车牌号码]='京A1'"));
  ASSERT_EQ(rs.rowCount(), 1);
  EXPECT_EQ(rs.at(0, 1).toString(), QStringLiteral("张三"));
  // The outer blanks are gone, while the quotes and wildcards inside were stored as typed.
  EXPECT_EQ(rs.at(0, 2).toString(), QStringLiteral("'010'%_"));
  EXPECT_EQ(rs.at(0, 3).toDate(), QDate(2026, 12, 3));
  EXPECT_EQ(rs.at(0, 4).toString(), QStringLiteral("年审"));
  EXPECT_EQ(rs.at(0, 5).toString(), QStringLiteral("带'引号"));
}

// Two drivers may share a name. The first one entered supplies the phone, so 赵六 gives "1 2" and
// not "3 4".
TEST_F(RegisterTest, ChoosingADriverFillsThePhoneFromTheFirstOfThatName) {
  driver(QStringLiteral("张三"), QStringLiteral("010-1"), QString());
  driver(QStringLiteral("李四"), engine::Value(), QStringLiteral("139"));
  driver(QStringLiteral("王五"), engine::Value(), engine::Value());
  driver(QStringLiteral("赵六"), QStringLiteral("1"), QStringLiteral("2"));
  driver(QStringLiteral("赵六"), QStringLiteral("3"), QStringLiteral("4"));
  inRegister([&] {
    app.doubles.modal.then([&](QDialog*) {
      const struct {
        const char* driver;
        // The blank between the two numbers is there even when one or both are missing: a null
        // phone gives " 139" and two nulls give a single blank. Saving trims it.
        const char* phone;
      } cases[] = {{"张三", "010-1 "}, {"李四", " 139"}, {"王五", " "}, {"赵六", "1 2"}};
      for (const auto& k : cases) {
        SCOPED_TRACE(k.driver);
        // The choices follow one another in the same open form, so each has to replace the phone
        // of the one before.
        selectChoice(list("驾驶员"), QString::fromUtf8(k.driver));
        EXPECT_EQ(edit("联系电话")->text(), QString::fromUtf8(k.phone));
      }
      // The user may still edit it.
      edit("联系电话")->setText(QStringLiteral("手写"));
      EXPECT_EQ(edit("联系电话")->text(), QStringLiteral("手写"));
    });
    click(reg()->button(QStringLiteral("增加登记")));
  });
}

TEST_F(RegisterTest, ChangeShowsTheStoredPhoneAndUpdatesTheRow) {
  vehicle(QStringLiteral("京A1"));
  type(QStringLiteral("年审"));
  // The driver's number now differs from the one kept in the warning, which tells a stored phone
  // from one that was filled in again.
  driver(QStringLiteral("张三"), QStringLiteral("新号码"), QStringLiteral("139"));
  app.exec(
      QStringLiteral("insert into [车辆预警] ([车牌号码],[驾驶员],[联系电话],[提醒时间],"
                     "[预警类型],[备注]) values('京A1','张三','旧号码','2026-12-10','年审','r')"));
  inRegister([&] {
    app.doubles.modal.then([&](QDialog*) {
      EXPECT_EQ(list("驾驶员")->currentText(), QStringLiteral("张三"));
      // Loading a warning selects its driver, but that must not fill in the phone as a choice by
      // the user does, or opening an old warning would silently change it.
      EXPECT_EQ(edit("联系电话")->text(), QStringLiteral("旧号码"));
      EXPECT_EQ(list("预警类型")->currentText(), QStringLiteral("年审"));
      edit("备注")->setText(QStringLiteral("改"));
      click(button(form(), "保存"));
    });
    click(reg()->button(QStringLiteral("修改")));
  });
  const auto rs = app.rows(QStringLiteral("select [联系电话],[备注] from [车辆预警]"));
  // Still a single row, so the change updated the warning and did not add a second one.
  ASSERT_EQ(rs.rowCount(), 1);
  EXPECT_EQ(rs.at(0, 0).toString(), QStringLiteral("旧号码"));
  EXPECT_EQ(rs.at(0, 1).toString(), QStringLiteral("改"));
}

TEST_F(RegisterTest, AFailedSaveLeavesTheRegisterOpenAndTheFormToo) {
  vehicle(QStringLiteral("京A1"));
  type(QStringLiteral("年审"));
  warn(QStringLiteral("京A1"), QStringLiteral("2026-12-10"));
  // Created after warn has added its row, because from here on the trigger rejects each insert
  // into the table.
  app.exec(
      QStringLiteral("create trigger [refuse] before insert on [车辆预警] "
                     "begin select raise(abort,'磁盘已满'); end"));
  inRegister([&] {
    app.doubles.modal.then([&](QDialog*) {
      selectChoice(list("预警类型"), QStringLiteral("年审"));
      selectChoice(list("车牌号码"), QStringLiteral("京A1"));
      click(button(form(), "保存"));
      // The form stays open with what was entered, so the user can try again.
      EXPECT_TRUE(form()->isVisible());
    });
    click(reg()->button(QStringLiteral("增加登记")));
    // The failed save must not leave the register with a closed or empty data set; it still lists
    // the warning it had.
    EXPECT_TRUE(app.dm.ADODS_clyj.isOpen());
    EXPECT_EQ(shownPlates(), QStringList{QStringLiteral("京A1")});
  });
  ASSERT_EQ(app.doubles.messages.shown.size(), 1);
  // The database's own reason reaches the user within the message.
  EXPECT_TRUE(app.doubles.messages.shown[0].text.contains(QStringLiteral("磁盘已满")));
  EXPECT_EQ(app.count(QStringLiteral("车辆预警")), 1);
}

// ---- the daily reminder window -------------------------------------------

class DailyTest : public WarningsTest {
 protected:
  TmrtxForm* win() { return w().mrtx; }
  void setDaily(bool on) {
    app.exec(QStringLiteral("update [预警提醒] set [每日提醒]=:m"), {{QStringLiteral("m"), on}});
  }
  // Reads the table that a build of the daily list fills, not the window's grid, so it also works
  // when no window was shown.
  QStringList listedPlates() {
    const auto rs =
        app.rows(QStringLiteral("select [车牌号码] from [每日提醒] order by [提醒时间]"));
    QStringList out;
    for (int r = 0; r < rs.rowCount(); ++r) out << rs.at(r, 0).toString();
    return out;
  }
};

// Building the list and showing the window are separate steps. With the setting on and nothing
// due, the list is still rebuilt, but no window appears.
TEST_F(DailyTest, LoginStepBuildsAndShowsOnlyWhenOnAndSomethingIsDue) {
  const struct {
    const char* name;
    bool on;
    bool due;
    bool built;
    bool shown;
  } cases[] = {{"on, due", true, true, true, true},
               {"on, nothing due", true, false, true, false},
               {"off, due", false, true, false, false},
               {"off, nothing due", false, false, false, false}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    // Each case gets an application and database of its own, since the leftover row and the
    // recorded window titles must not carry over.
    testsupport::TestAppWith<::Windows> a;
    a.exec(QStringLiteral("update [预警提醒] set [每日提醒]=:m"), {{QStringLiteral("m"), k.on}});
    // An old row of an earlier build.
    a.exec(
        QStringLiteral("insert into [每日提醒] ([车牌号码],[提醒时间]) values('旧','2026-12-01')"));
    // With today at the 15th and 3 days of advance notice, the 16th is due and the 25th, ten days
    // away, is not.
    a.exec(QStringLiteral("insert into [车辆预警] ([车牌号码],[提醒时间]) values('京A1',:d)"),
           {{QStringLiteral("d"),
             k.due ? QStringLiteral("2026-12-16") : QStringLiteral("2026-12-25")}});
    bool ticked = false;
    // Queued only when a window is expected, so that no unused step is left waiting.
    if (k.shown)
      a.doubles.modal.then([&](QDialog*) { ticked = a.windows().mrtx->dailyBox()->isChecked(); });
    a.windows().mrtx->remindAtLogin();
    const auto old =
        a.rows(QStringLiteral("select count(*) from [每日提醒] where [车牌号码]='旧'"));
    // A build empties the list before filling it, so the disappearance of the old row is the sign
    // that one took place.
    EXPECT_EQ(old.at(0, 0).toInt() == 0, k.built);
    EXPECT_EQ(a.doubles.modal.shownTitles.size(), k.shown ? 1 : 0);
    if (k.shown) {
      EXPECT_EQ(a.doubles.modal.shownTitles.first(), QStringLiteral("每日提醒"));
      EXPECT_TRUE(ticked);
    }
    EXPECT_TRUE(a.doubles.messages.shown.isEmpty());
  }
}

// Asking for the window by hand overrides both conditions of the login step: it opens with the
// setting off and with nothing to list.
TEST_F(DailyTest, ToolBarAlwaysBuildsAndShowsWithTheStoredSetting) {
  for (bool on : {false, true}) {
    SCOPED_TRACE(on);
    setDaily(on);
    app.doubles.modal.then([&](QDialog*) {
      EXPECT_EQ(win()->dailyBox()->isChecked(), on);
      EXPECT_EQ(win()->grid()->model()->rowCount(), 0);
      EXPECT_TRUE(win()->blinkTimer()->isActive());
    });
    win()->remindFromToolBar();
  }
  EXPECT_EQ(app.doubles.modal.shownTitles.size(), 2);
  // The timer runs only while the window is open; left running, it would keep toggling the icon of
  // a hidden window.
  EXPECT_FALSE(win()->blinkTimer()->isActive());
  EXPECT_FALSE(app.dm.ADODS_mrtx.isOpen());
}

// The warnings are added out of order and reach from yesterday to three days ahead. The 18th is
// the last day within the advance notice, and 京D4, whose date passed on the 14th, is not listed.
TEST_F(DailyTest, TheWindowListsByDateBlinksAndCloseSavesTheBox) {
  setDaily(true);
  warn(QStringLiteral("京C3"), QStringLiteral("2026-12-18"));
  warn(QStringLiteral("京A1"), QStringLiteral("2026-12-15"));
  warn(QStringLiteral("京B2"), QStringLiteral("2026-12-16"));
  warn(QStringLiteral("京D4"), QStringLiteral("2026-12-14"));
  app.doubles.modal.then([&](QDialog*) {
    EXPECT_EQ(column(win()->grid(), 0), (QStringList{QStringLiteral("京A1"), QStringLiteral("京B2"),
                                                     QStringLiteral("京C3")}));
    EXPECT_EQ(widths(win()->grid(), 5), (QVector<int>{80, 80, 110, 80, 80}));
    // The five columns, then why each is due; the list's order and the
    // warning's key hidden.
    QStringList shownTitles;
    // A column can be out of sight by being hidden or by having no width, so both are tested.
    for (int c = 0; c < win()->grid()->model()->columnCount(); ++c)
      if (!win()->grid()->isColumnHidden(c) && win()->grid()->columnWidth(c) > 0)
        shownTitles << win()->grid()->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(shownTitles, (QStringList{QStringLiteral("车牌号码"), QStringLiteral("驾驶员"),
                                        QStringLiteral("联系电话"), QStringLiteral("提醒时间"),
                                        QStringLiteral("预警类型"), QStringLiteral("状态")}));
    // Days counted from the 15th: the 15th is today, the 16th gives 1 and the 18th gives 3.
    EXPECT_EQ(column(win()->grid(), 5),
              (QStringList{QStringLiteral("今天到期"), QStringLiteral("还有1天"),
                           QStringLiteral("还有3天")}));
    EXPECT_EQ(win()->blinkTimer()->interval(), 600);
    EXPECT_TRUE(win()->blinkTimer()->isActive());
    // Each tick toggles the icon.
    const bool before = win()->icon()->isVisible();
    // Fires the timer by hand and runs its handler before the call returns, so the test need not
    // wait 600 milliseconds.
    QMetaObject::invokeMethod(win()->blinkTimer(), "timeout", Qt::DirectConnection);
    EXPECT_NE(win()->icon()->isVisible(), before);
    // Stored only because 关闭 is clicked next; the second opening below changes the box without
    // that click.
    win()->dailyBox()->setChecked(false);
    click(button(win(), "关闭"));
  });
  win()->remindFromToolBar();
  EXPECT_FALSE(setting("每日提醒").toBool());
  EXPECT_FALSE(app.dm.ADODS_mrtx.isOpen());
  EXPECT_FALSE(win()->blinkTimer()->isActive());

  // The title bar saves nothing.
  app.doubles.modal.then([&](QDialog*) { win()->dailyBox()->setChecked(true); });
  win()->remindFromToolBar();
  EXPECT_FALSE(setting("每日提醒").toBool());
  EXPECT_FALSE(app.dm.ADODS_mrtx.isOpen());
  // Switched off: a later login shows nothing and leaves the list.
  app.exec(QStringLiteral("delete from [每日提醒]"));
  win()->remindAtLogin();
  // Three warnings are still due, so a build would have filled the table again. That it stays
  // empty shows that the login step stopped at the setting.
  EXPECT_EQ(app.count(QStringLiteral("每日提醒")), 0);
  // Both come from the tool bar; the login step added none.
  EXPECT_EQ(app.doubles.modal.shownTitles.size(), 2);
}

// The two openings share one window, so the second count also shows that the label is refreshed
// and does not keep the text of the first.
TEST_F(DailyTest, TheWindowSaysHowManyItListsAndCanBeEnlarged) {
  setDaily(true);
  const QSize designed = win()->size();
  EXPECT_EQ(designed, QSize(740, 320));
  QStringList counts;
  app.doubles.modal.then([&](QDialog*) { counts << win()->countLabel()->text(); });
  win()->remindFromToolBar();
  // Added between the two openings: the 15th, 16th and 18th all fall within the three days of
  // notice, hence 3.
  warn(QStringLiteral("京A1"), QStringLiteral("2026-12-15"));
  warn(QStringLiteral("京B2"), QStringLiteral("2026-12-16"));
  warn(QStringLiteral("京C3"), QStringLiteral("2026-12-18"));
  app.doubles.modal.then([&](QDialog*) { counts << win()->countLabel()->text(); });
  win()->remindFromToolBar();
  EXPECT_EQ(counts, (QStringList{QStringLiteral("共 0 条"), QStringLiteral("共 3 条")}));
  // Its first size as designed; larger when dragged or maximised.
  win()->show();
  EXPECT_EQ(win()->size(), designed);
  // A fixed size would make the maximum equal to the designed size and the window could not be
  // dragged larger.
  EXPECT_GT(win()->maximumSize().width(), designed.width());
  EXPECT_TRUE(win()->windowFlags() & Qt::WindowMaximizeButtonHint);
  win()->resize(900, 600);
  EXPECT_EQ(win()->size(), QSize(900, 600));
  win()->hide();
}

// The close button has to add the missing settings row, as the save button of the settings window
// does. The days of notice, which this window does not show, are then stored as 0.
TEST_F(DailyTest, CloseWithoutTheSettingsRowStoresIt) {
  app.exec(QStringLiteral("delete from [预警提醒]"));
  app.doubles.modal.then([&](QDialog*) {
    EXPECT_FALSE(win()->dailyBox()->isChecked());
    win()->dailyBox()->setChecked(true);
    click(button(win(), "关闭"));
  });
  win()->remindFromToolBar();
  EXPECT_EQ(app.count(QStringLiteral("预警提醒")), 1);
  EXPECT_TRUE(setting("每日提醒").toBool());
  EXPECT_EQ(setting("提前提醒").toLongLong(), 0);
}

// The old list is replaced whole or not at all. If a build fails half way, its deletions and
// insertions have to be undone together, or the user would lose the last good list.
TEST_F(DailyTest, AFailedBuildShowsTheMessageKeepsTheListAndShowsNoWindow) {
  setDaily(true);
  warn(QStringLiteral("京A1"), QStringLiteral("2026-12-15"));
  warn(QStringLiteral("京B2"), QStringLiteral("2026-12-16"));
  // A first build without trouble, which leaves the list that the failures below must preserve.
  app.doubles.modal.then([](QDialog*) {});
  win()->remindFromToolBar();
  ASSERT_EQ(listedPlates(), (QStringList{QStringLiteral("京A1"), QStringLiteral("京B2")}));
  // The second due warning cannot be listed.
  warn(QStringLiteral("坏"), QStringLiteral("2026-12-17"));
  // Refuses the one plate 坏 and lets the other two through, so a build that kept its partial work
  // would show.
  app.exec(
      QStringLiteral("create trigger [refuse] before insert on [每日提醒] "
                     "when new.[车牌号码]='坏' begin select raise(abort,'写入失败'); end"));
  // The tool bar and the login step have to treat the failure alike: one error message, the old
  // list and no window.
  for (bool atLogin : {false, true}) {
    SCOPED_TRACE(atLogin);
    app.doubles.messages.clear();
    if (atLogin)
      win()->remindAtLogin();
    else
      win()->remindFromToolBar();
    ASSERT_EQ(app.doubles.messages.shown.size(), 1);
    EXPECT_TRUE(app.doubles.messages.shown[0].text.contains(QStringLiteral("写入失败")));
    EXPECT_EQ(app.doubles.messages.shown[0].icon, Icon::Error);
    EXPECT_EQ(listedPlates(), (QStringList{QStringLiteral("京A1"), QStringLiteral("京B2")}));
    // The one title is from the first, successful opening.
    EXPECT_EQ(app.doubles.modal.shownTitles.size(), 1);
  }
  // Two builds after the failure give the same whole list.
  app.exec(QStringLiteral("drop trigger [refuse]"));
  // Built twice to show that rows are replaced and do not pile up. 坏, due on the 17th, now takes
  // its place after the 16th.
  for (int i = 0; i < 2; ++i) {
    app.doubles.modal.then([](QDialog*) {});
    win()->remindFromToolBar();
    EXPECT_EQ(listedPlates(),
              (QStringList{QStringLiteral("京A1"), QStringLiteral("京B2"), QStringLiteral("坏")}));
  }
}

// ---- warnings due by distance, recurring ones, and what was done --------

using engine::Value;

Value day(int y, int m, int d) {
  return Value(QDate(y, m, d));
}

// Warnings that fall due by mileage. 京A1 starts at 15800 kilometres, and with no other reading
// entered this is its current one.
class DistanceTest : public WarningsTest {
 protected:
  void SetUp() override {
    // Connects the done buttons of the windows to the completion dialog. It is handed over as a
    // function, so the dialog is looked up when needed and not during setup.
    w().setCompletion([this]() -> WarningCompletion* { return w().yjwc; });
    app.exec(
        QStringLiteral("insert into [车辆档案] ([车牌号码],[初始里程]) values('京A1','15800')"));
    type(QStringLiteral("换油"));
  }
  // Adds a warning for 京A1 with each due condition and interval open to null: a null date means
  // due by distance alone, and null intervals mean that it does not recur. Returns the new row's
  // key.
  qint64 warnBy(const Value& date, const Value& reading, const Value& months, const Value& every) {
    app.exec(QStringLiteral("insert into [车辆预警] ([车牌号码],[驾驶员],[联系电话],[提醒时间],"
                            "[预警类型],[提醒里程],[间隔月数],[间隔里程]) "
                            "values('京A1','张三','010-1',:txsj,'换油',:txlc,:jgys,:jglc)"),
             {{QStringLiteral("txsj"), date},
              {QStringLiteral("txlc"), reading},
              {QStringLiteral("jgys"), months},
              {QStringLiteral("jglc"), every}});
    // Read straight after the insert, because a further insert on the same connection would change
    // it.
    return app.dm.mainADOC.lastInsertRowId();
  }
  // The done dialog, answered with a remark and "确定".
  void doneWith(const QString& remark, const QString& expectedReading) {
    // Takes copies of both strings, because the step runs only when a later click opens the dialog
    // and this function has returned by then. The dialog has to offer today and the vehicle's
    // current reading by itself.
    app.doubles.modal.then([this, remark, expectedReading](QDialog* d) {
      EXPECT_EQ(d->windowTitle(), QStringLiteral("预警完成"));
      EXPECT_EQ(w().yjwc->dateBox()->value(), QDate(2026, 12, 15));
      EXPECT_EQ(w().yjwc->readingBox()->text(), expectedReading);
      w().yjwc->remarkBox()->setText(remark);
      click(button(d, "确定"));
    });
  }
};

TEST_F(DistanceTest, TheEntryFormTakesAReadingAndIntervalsAndRefusesWhatItCannotStore) {
  vehicle(QStringLiteral("京B2"));
  TclyjForm* reg = w().clyj;
  TclyjszForm* form = w().clyjsz;
  auto edit = [&](const char* c) {
    return qobject_cast<QLineEdit*>(form->field(QString::fromUtf8(c)));
  };
  // Two steps, one inside the other: the outer runs in the register, queues the inner and clicks
  // the add button, which opens the form where the inner one runs.
  app.doubles.modal.then([&](QDialog*) {
    app.doubles.modal.then([&](QDialog*) {
      selectChoice(qobject_cast<QComboBox*>(form->field(QStringLiteral("预警类型"))),
                   QStringLiteral("换油"));
      selectChoice(qobject_cast<QComboBox*>(form->field(QStringLiteral("车牌号码"))),
                   QStringLiteral("京B2"));
      // With the date emptied, the reading is the only thing left that can make the warning due,
      // so the first case below has neither.
      qobject_cast<DateBox*>(form->field(QStringLiteral("提醒时间")))->setNull();
      const struct {
        const char* reading;
        const char* months;
        const char* every;
        const char* refusal;
      } refused[] = {
          {"", "", "", "提醒时间和提醒里程不能都为空！"},
          {"12.5", "", "", "提醒里程必须在0到2147483647之间！"},
          {"99999999999", "", "", "提醒里程必须在0到2147483647之间！"},
          {"15000", "0", "", "间隔月数必须在1到1200之间！"},
          {"15000", "-1", "", "间隔月数必须在1到1200之间！"},
          {"15000", "", "0", "间隔里程必须在1到2147483647之间！"},
      };
      for (const auto& k : refused) {
        SCOPED_TRACE(k.refusal);
        // Cleared each round, otherwise a missing message could be hidden by the same text from
        // the round before; several cases share one.
        app.doubles.messages.clear();
        edit("提醒里程")->setText(QString::fromUtf8(k.reading));
        edit("间隔月数")->setText(QString::fromUtf8(k.months));
        edit("间隔里程")->setText(QString::fromUtf8(k.every));
        click(button(form, "保存"));
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(app.doubles.messages.lastText(), QString::fromUtf8(k.refusal));
      }
      edit("提醒里程")->setText(QStringLiteral("15000"));
      edit("间隔月数")->setText(QStringLiteral("6"));
      // The last refused case left a 0 in this box. An empty one is accepted and means no
      // interval.
      edit("间隔里程")->clear();
      click(button(form, "保存"));
      EXPECT_FALSE(form->isVisible());
    });
    click(reg->button(QStringLiteral("增加登记")));
  });
  reg->openRegister();
  // None of the six refused attempts wrote a row.
  EXPECT_EQ(app.count(QStringLiteral("车辆预警")), 1);
  const auto rs =
      app.rows(QStringLiteral("select [提醒时间],[提醒里程],[间隔月数],[间隔里程],"
                              "[完成日期] from [车辆预警]"));
  // Fields left empty are stored as null and not as 0, which would be a reading or interval in its
  // own right.
  EXPECT_TRUE(rs.at(0, 0).isNull());
  EXPECT_EQ(rs.at(0, 1).toLongLong(), 15000);
  EXPECT_EQ(rs.at(0, 2).toLongLong(), 6);
  EXPECT_TRUE(rs.at(0, 3).isNull());
  EXPECT_TRUE(rs.at(0, 4).isNull());
}

TEST_F(DistanceTest, TheSettingsKeepTheAdvanceDistance) {
  app.doubles.modal.then([&](QDialog*) {
    // The advance distance of a fresh database.
    EXPECT_EQ(w().yjlxsz->distanceBox()->text(), QStringLiteral("500"));
    // Beyond 2147483647, so it is refused; the corrected value can be saved in the same open
    // window.
    w().yjlxsz->distanceBox()->setText(QStringLiteral("99999999999"));
    click(button(w().yjlxsz, "保存"));
    EXPECT_EQ(app.doubles.messages.lastText(),
              QStringLiteral("提前提醒公里数必须在0到2147483647之间！"));
    w().yjlxsz->distanceBox()->setText(QStringLiteral("800"));
    click(button(w().yjlxsz, "保存"));
  });
  w().yjlxsz->openWindow();
  EXPECT_EQ(setting("提前里程").toLongLong(), 800);
  EXPECT_EQ(app.doubles.messages.lastText(), QStringLiteral("设置保存成功！"));
}

// Follows one oil change, due on the 1st or at 15000 kilometres and repeating every 6 months or
// 5000 kilometres, from the daily list through the done dialog to its next due date and reading.
TEST_F(DistanceTest, TheDailyWindowSaysWhyAndDoneMovesARecurringWarningOn) {
  const qint64 oil = warnBy(day(2026, 12, 1), qint64(15000), qint64(6), qint64(5000));
  warn(QStringLiteral("京A1"), QStringLiteral("2026-12-16"));
  QStringList seen;
  app.doubles.modal.then([&](QDialog*) {
    seen = column(w().mrtx->grid(), 5);
    // Refused by the gate: nothing asked, nothing written.
    QStringList asked;
    // The gate is asked before the dialog opens and gets the name of the function. Answering false
    // has to end the matter there: no step is queued for a dialog and no history is written.
    w().yjwc->setGate([&](const QString& f, QWidget*) {
      asked << f;
      return false;
    });
    click(button(w().mrtx, "已完成"));
    EXPECT_EQ(asked, QStringList{QStringLiteral("预警完成")});
    EXPECT_EQ(app.count(QStringLiteral("保养记录")), 0);
    w().yjwc->setGate({});
    // Back to the first row, the oil change, so that the next click completes that one and not the
    // warning of the 16th.
    app.dm.ADODS_mrtx.setRecNo(0);
    doneWith(QStringLiteral("全合成"), QStringLiteral("15800"));
    click(button(w().mrtx, "已完成"));
    // The completed warning leaves the open list at once, because its new date and reading are
    // both far off.
    EXPECT_EQ(column(w().mrtx->grid(), 0), QStringList{QStringLiteral("京A1")});
    EXPECT_EQ(w().mrtx->countLabel()->text(), QStringLiteral("共 1 条"));
    click(button(w().mrtx, "关闭"));
  });
  w().mrtx->remindFromToolBar();
  // The 1st to the 15th makes 14 days overdue, and 15800 - 15000 makes 800 kilometres over. Both
  // reasons are joined in one text.
  EXPECT_EQ(seen,
            (QStringList{QStringLiteral("已超期14天；已超出800公里"), QStringLiteral("还有1天")}));
  const auto rs = app.rows(QStringLiteral("select [提醒时间],[提醒里程] from [车辆预警] "
                                          "where [编号]=:bh"),
                           {{QStringLiteral("bh"), oil}});
  // Six months from the day it was done, 2026-12-15, and not from the old due date, which would
  // give 2027-06-01.
  EXPECT_EQ(rs.at(0, 0).toDate(), QDate(2027, 6, 15));
  // Likewise counted from the reading at completion: 15800 + 5000 = 20800, not 15000 + 5000 =
  // 20000.
  EXPECT_EQ(rs.at(0, 1).toLongLong(), 20800);
  // The work done is kept as a history row, since the warning itself now holds only the next
  // occurrence.
  const auto h = app.rows(QStringLiteral("select [完成里程],[备注] from [保养记录]"));
  ASSERT_EQ(h.rowCount(), 1);
  EXPECT_EQ(h.at(0, 0).toLongLong(), 15800);
  EXPECT_EQ(h.at(0, 1).toString(), QStringLiteral("全合成"));
}

TEST_F(DistanceTest, TheRegisterShowsTheCurrentReadingAndDoneClosesAOneOffWarning) {
  // Both intervals are null, so completing this warning closes it and plans no next one.
  const qint64 tyre = warnBy(day(2026, 12, 5), qint64(16000), Value(), Value());
  app.doubles.modal.then([&](QDialog*) {
    // The reading belongs to the vehicle of the selected warning, whose plate is shown with it.
    EXPECT_EQ(w().clyj->readingLabel()->text(), QStringLiteral("当前里程：15800（京A1）"));
    doneWith(QString(), QStringLiteral("15800"));
    click(w().clyj->findChild<QToolButton*>(QStringLiteral("已完成")));
    // Done once: a second time says so.
    app.doubles.messages.clear();
    // No dialog step is queued this time: the click has to end with the message alone.
    click(w().clyj->findChild<QToolButton*>(QStringLiteral("已完成")));
    EXPECT_EQ(app.doubles.messages.lastText(), QStringLiteral("该预警已不存在或已完成！"));
  });
  w().clyj->openRegister();
  // A one-off warning is not deleted; it stays in the table with its completion date.
  EXPECT_EQ(app.rows(QStringLiteral("select [完成日期] from [车辆预警] where [编号]=:bh"),
                     {{QStringLiteral("bh"), tyre}})
                .at(0, 0)
                .toDate(),
            QDate(2026, 12, 15));
  // The second click added nothing to the history.
  EXPECT_EQ(app.count(QStringLiteral("保养记录")), 1);
}

}  // namespace
