// The shared register: default range, date-range and free-text queries,
// delete, leaving; driven through the window's own controls.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "kit/choices.h"
#include "kit/registerwindow.h"
#include "support/fixture.h"

namespace {

// Drives the shared register window over a test database, with a fixed clock and recorded dialogs.
// A test inserts rows, builds a window from a descriptor, and queues a step that runs while the
// window is shown modally; the step works the real controls and reads the grid. The descriptor
// decides the dataset, the query row, the buttons and the column widths, and one window can be
// opened again with another. The step must be queued before the window opens, because opening
// returns only after the window has closed.
class RegisterTest : public testsupport::AppTest {
 protected:
  // The order number is "S" followed by the time, so a row can be recognised by it later; the
  // print test relies on this.
  void dispatch(const QString& plate, const QString& time) {
    app.exec(QStringLiteral("insert into [出车登记] ([车牌号码],[派车单号],[出车时间]) "
                            "values(:p,:s,:t)"),
             {{QStringLiteral("p"), plate},
              {QStringLiteral("s"), QString(QStringLiteral("S") + time)},
              {QStringLiteral("t"), time}});
  }
  static RegisterDescriptor dispatches() {
    RegisterDescriptor d;
    d.caption = QStringLiteral("出车记录");
    d.dataset = &TtovikDMForm::ADODS_ccdj;
    // One width per column in dataset order. A width of 0 hides the column, here 编号, and the fifth
    // entry, 120, belongs to 出车时间.
    d.widths = {0, 80, 80, 80, 120, 80, 120, 80, 100, 120, 80, 120, 150};
    d.dateColumn = QStringLiteral("出车时间");
    // The column holds a time as well as a day, so a range up to the 15th has to include 23:59:59
    // on that day.
    d.dateTime = true;
    return d;
  }
  static QStringList shownTimes(RegisterWindow& w) {
    QStringList out;
    auto* m = w.grid()->model();
    // Column 4 is 出车时间, counted with the hidden column 0. Times identify the rows in these tests,
    // as plates repeat.
    for (int r = 0; r < m->rowCount(); ++r) out << m->index(r, 4).data().toString();
    return out;
  }
  // Opens the register and runs step while it is shown.
  void withRegister(RegisterWindow& w, const std::function<void()>& step) {
    // The step is only queued here and runs inside openRegister below, so the caller's locals
    // captured by reference are still alive.
    app.doubles.modal.then([&](QDialog*) { step(); });
    w.openRegister();
  }
};

TEST_F(RegisterTest, DefaultRangeIsFirstOfMonthToTodayWithWholeDays) {
  // The fixed clock says 2026-12-15 10:30.
  dispatch(QStringLiteral("京A1"), QStringLiteral("2026-11-30 23:59:59"));
  // The four rows sit one second or less than a day around the edges: the first and last second of
  // the range are shown, the second before it and the midnight after it are not.
  dispatch(QStringLiteral("京A1"), QStringLiteral("2026-12-01 00:00:00"));
  dispatch(QStringLiteral("京A2"), QStringLiteral("2026-12-15 23:59:59"));
  dispatch(QStringLiteral("京A2"), QStringLiteral("2026-12-16 00:00:00"));
  app.exec(QStringLiteral("insert into [车辆档案] ([车牌号码]) values('京A1'),('京A2')"));
  RegisterWindow w(app.ctx, dispatches());
  withRegister(w, [&] {
    EXPECT_EQ(shownTimes(w), (QStringList{QStringLiteral("2026-12-01 00:00:00"),
                                          QStringLiteral("2026-12-15 23:59:59")}));
    EXPECT_EQ(w.startDate()->text(), QStringLiteral("2026-12-01"));
    EXPECT_EQ(w.endDate()->text(), QStringLiteral("2026-12-15"));
    EXPECT_EQ(w.plateList()->itemText(0), QStringLiteral("所有车辆"));
    // The entry for all vehicles plus the two plates on file.
    EXPECT_EQ(w.plateList()->count(), 3);
    EXPECT_TRUE(w.grid()->isColumnHidden(0));
    EXPECT_EQ(w.grid()->columnWidth(4), 120);
  });
  // Leaving switches the filter off and closes the dataset.
  EXPECT_FALSE(app.dm.ADODS_ccdj.isOpen());
  EXPECT_FALSE(app.dm.ADODS_ccdj.isFiltered());
}

TEST_F(RegisterTest, QueryByRangeAndPlate) {
  // The doubled quote is SQL's way of writing one, so the plate on file is 京'B2. It shows that a
  // quote in a chosen plate does not break the filter.
  app.exec(QStringLiteral("insert into [车辆档案] ([车牌号码]) values('京A1'),('京''B2')"));
  dispatch(QStringLiteral("京A1"), QStringLiteral("2026-10-05 08:00:00"));
  dispatch(QStringLiteral("京'B2"), QStringLiteral("2026-10-06 08:00:00"));
  dispatch(QStringLiteral("京A1"), QStringLiteral("2026-10-31 23:59:59"));
  dispatch(QStringLiteral("京A1"), QStringLiteral("2026-11-01 00:00:00"));
  RegisterWindow w(app.ctx, dispatches());
  withRegister(w, [&] {
    w.startDate()->setDate(QDate(2026, 10, 1));
    w.endDate()->setDate(QDate(2026, 10, 31));
    QTest::mouseClick(w.queryButton(), Qt::LeftButton);
    // The row of 2026-11-01 00:00:00 is outside, although it is only one second after the last one
    // shown.
    EXPECT_EQ(shownTimes(w).size(), 3);

    w.plateList()->setCurrentText(QStringLiteral("京'B2"));
    QTest::mouseClick(w.queryButton(), Qt::LeftButton);
    EXPECT_EQ(shownTimes(w), QStringList{QStringLiteral("2026-10-06 08:00:00")});

    w.plateList()->setCurrentIndex(0);  // 所有车辆 again
    QTest::mouseClick(w.queryButton(), Qt::LeftButton);
    EXPECT_EQ(shownTimes(w).size(), 3);

    // A start after the end: no rows and no message.
    w.startDate()->setDate(QDate(2026, 11, 1));
    // The end is still 2026-10-31, so the range is empty.
    QTest::mouseClick(w.queryButton(), Qt::LeftButton);
    EXPECT_TRUE(shownTimes(w).isEmpty());

    // Typed dates, with or without separators, in the order shown.
    for (QDateEdit* box : {w.startDate(), w.endDate()}) {
      // Keys go to the current section, so typing has to begin at the year. The start is typed
      // with separators and the end without, and both must be read as whole dates.
      box->setCurrentSection(QDateTimeEdit::YearSection);
      QTest::keyClicks(
          box, box == w.startDate() ? QStringLiteral("2026-10-06") : QStringLiteral("20261031"));
      QTest::keyClick(box, Qt::Key_Return);
    }
    EXPECT_EQ(w.startDate()->date(), QDate(2026, 10, 6));
    EXPECT_EQ(w.endDate()->date(), QDate(2026, 10, 31));
    QTest::mouseClick(w.queryButton(), Qt::LeftButton);
    // From the 6th to the 31st leaves two rows; the one of the 5th drops out.
    EXPECT_EQ(shownTimes(w).size(), 2);
  });
  EXPECT_TRUE(app.doubles.messages.shown.isEmpty());
}

TEST_F(RegisterTest, DeletingTheLastFilteredRowLeavesAnEmptyGrid) {
  dispatch(QStringLiteral("京A1"), QStringLiteral("2026-12-02 08:00:00"));
  // This row lies outside the default range. It is never shown and must survive the deletion,
  // which the count at the end confirms.
  dispatch(QStringLiteral("京A1"), QStringLiteral("2026-10-02 08:00:00"));
  RegisterWindow w(app.ctx, dispatches());
  withRegister(w, [&] {
    ASSERT_EQ(shownTimes(w).size(), 1);
    // The answer holds for one question; the next click is confirmed without a queued answer.
    app.doubles.messages.answerNext(false);  // Cancel keeps it
    QTest::mouseClick(w.button(QStringLiteral("删除")), Qt::LeftButton);
    EXPECT_EQ(shownTimes(w).size(), 1);
    QTest::mouseClick(w.button(QStringLiteral("删除")), Qt::LeftButton);
    EXPECT_TRUE(shownTimes(w).isEmpty());
    // A second 删除 on the empty grid asks nothing and deletes nothing.
    QTest::mouseClick(w.button(QStringLiteral("删除")), Qt::LeftButton);
  });
  // Three clicks but two questions: the one that was cancelled and the one that was confirmed.
  ASSERT_EQ(app.doubles.messages.shown.size(), 2);
  for (const auto& m : app.doubles.messages.shown) {
    EXPECT_EQ(m.text, QStringLiteral("删除后将不能恢复，确定删除吗？"));
    EXPECT_EQ(m.icon, platform::Icon::Question);
    EXPECT_EQ(m.caption, QStringLiteral("提示信息"));
  }
  EXPECT_EQ(app.count(QStringLiteral("出车登记")), 1);
}

TEST_F(RegisterTest, FreeTextSearchIsLiteralAndEmptyTextShowsAll) {
  // Each plate on file carries a character with a meaning in SQL or in a pattern, or shares the
  // prefix 京 with another.
  for (const char* p : {"京A1", "京B'2", "沪C%3"})
    app.exec(QStringLiteral("insert into [车辆档案] ([车牌号码],[备注]) values(:p,'')"),
             {{QStringLiteral("p"), QString::fromUtf8(p)}});
  RegisterDescriptor d;
  d.caption = QStringLiteral("车辆档案");
  d.dataset = &TtovikDMForm::ADODS_clda;
  d.query = RegisterDescriptor::Query::FreeText;
  d.searchColumns = {QStringLiteral("车牌号码"), QStringLiteral("备注")};
  RegisterWindow w(app.ctx, d);
  withRegister(w, [&] {
    // The search text is matched as it stands. "%" finds only 沪C%3, where a wildcard would find
    // all three, and "_" finds none because no plate contains it. Blanks alone lift the search and
    // show the three rows.
    const struct {
      const char* text;
      int rows;
    } cases[] = {{"'", 1}, {"%", 1}, {"_", 0}, {"  ", 3}, {"京", 2}, {"' or 1=1 --", 0}};
    for (const auto& k : cases) {
      SCOPED_TRACE(k.text);
      w.searchBox()->setText(QString::fromUtf8(k.text));
      QTest::mouseClick(w.queryButton(), Qt::LeftButton);
      EXPECT_EQ(w.grid()->model()->rowCount(), k.rows);
    }
  });
  EXPECT_TRUE(app.doubles.messages.shown.isEmpty());
}

}  // namespace

namespace {

TEST_F(RegisterTest, ExportWritesTheFilteredRowsAndVisibleColumns) {
  dispatch(QStringLiteral("京A1"), QStringLiteral("2026-12-02 08:00:00"));
  // A cell beginning with "=" would be taken as a formula by a spreadsheet program; this row shows
  // how the export writes it.
  dispatch(QStringLiteral("=cmd|' /C calc'!A0"), QStringLiteral("2026-12-03 08:00:00"));
  // Outside the default range, so it must not reach the file.
  dispatch(QStringLiteral("京A1"), QStringLiteral("2026-10-02 08:00:00"));
  const QString file = app.folder.paths.folder + QStringLiteral("出车.csv");
  RegisterWindow w(app.ctx, dispatches());
  withRegister(w, [&] {
    // The name is queued before the click because the save dialog takes it from there.
    app.doubles.files.next.push_back(file);
    QTest::mouseClick(w.button(QStringLiteral("导出")), Qt::LeftButton);
  });
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));  // a byte-order mark for spreadsheet programs
  // The three bytes of the mark are skipped, or the first title would not be at the start of the
  // line.
  const QString text = QString::fromUtf8(bytes.mid(3));
  // Skipping empty parts drops the one after the last line break, so the count covers real lines.
  const QStringList lines = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 3);  // titles + the two rows of December
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("车牌号码,派车单号,用车部门,出车时间")));
  EXPECT_FALSE(lines[0].contains(QStringLiteral("编号")));  // hidden column left out
  // An apostrophe is put before the "=", which keeps the cell a text. Both a quoted and an
  // unquoted cell are accepted.
  EXPECT_TRUE(lines[2].startsWith(QStringLiteral("\"'=cmd|")) ||
              lines[2].startsWith(QStringLiteral("'=cmd|")))
      << lines[2].toStdString();
}

}  // namespace

namespace {

// One window serving two tables, each with its own query lists and buttons.
TEST_F(RegisterTest, AnotherDescriptorAtEachOpeningBringsItsOwnQueryRowAndButtons) {
  app.exec(QStringLiteral("insert into [驾驶人员] ([姓名]) values('张三'),('李四')"));
  app.exec(QStringLiteral("insert into [车辆档案] ([车牌号码]) values('京A1')"));
  app.exec(
      QStringLiteral("insert into [违章记录] ([违章日期],[车牌号码],[驾驶员]) values"
                     "('2026-12-02','京A1','张三'),('2026-12-03','京A1','李四')"));
  RegisterDescriptor violations;
  violations.caption = QStringLiteral("违章记录");
  violations.dataset = &TtovikDMForm::ADODS_wzjl;
  violations.dateColumn = QStringLiteral("违章日期");
  // The parts are the prompt, the entry that stands for no restriction, the column to filter by,
  // and the function that supplies the other entries.
  violations.queryLists = {{QStringLiteral("驾驶人员："), QStringLiteral("所有人员"),
                            QStringLiteral("驾驶员"),
                            [](TtovikDMForm& dm) { return driverNames(dm); }}};
  int extra = 0;
  violations.extraButtons = {{QStringLiteral("统计"), [&](RegisterWindow&) { ++extra; }},
                             {QStringLiteral("预警类型设置"), [](RegisterWindow&) {}}};

  // The window is built with the first descriptor, so the opening with the second has to replace a
  // query row that already exists.
  RegisterWindow w(app.ctx, dispatches());
  w.openRegister();  // no step: recorded and closed at once
  EXPECT_EQ(w.queryList(0), nullptr);

  app.doubles.modal.then([&](QDialog*) {
    EXPECT_EQ(w.windowTitle(), QStringLiteral("违章记录"));
    QComboBox* drivers = w.queryList(0);
    ASSERT_NE(drivers, nullptr);
    EXPECT_EQ(drivers->itemText(0), QStringLiteral("所有人员"));
    EXPECT_EQ(drivers->count(), 3);
    // Both rows are in December and the list stands at its first entry, so nothing is filtered out
    // yet.
    EXPECT_EQ(w.dataset().recordCount(), 2);
    drivers->setCurrentIndex(drivers->findText(QStringLiteral("李四")));
    QTest::mouseClick(w.queryButton(), Qt::LeftButton);
    ASSERT_EQ(w.dataset().recordCount(), 1);
    EXPECT_EQ(w.dataset().fieldText(QStringLiteral("驾驶员")), QStringLiteral("李四"));
    // Going back to the first entry must remove the condition instead of looking for a driver
    // called 所有人员.
    drivers->setCurrentIndex(0);
    QTest::mouseClick(w.queryButton(), Qt::LeftButton);
    EXPECT_EQ(w.dataset().recordCount(), 2);
    // Extra buttons carry their caption as object name, which is how they are found here.
    QToolButton* b = w.findChild<QToolButton*>(QStringLiteral("统计"));
    ASSERT_NE(b, nullptr);
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(extra, 1);
    // A long caption shows whole, after the short one.
    QToolButton* wide = w.findChild<QToolButton*>(QStringLiteral("预警类型设置"));
    ASSERT_NE(wide, nullptr);
    EXPECT_GE(wide->width(), wide->fontMetrics().horizontalAdvance(wide->text()));
    EXPECT_GE(wide->x(), b->x() + b->width());
    // A short caption keeps the width of the standard buttons; only one that needs more room
    // widens its button.
    EXPECT_EQ(b->width(), w.button(QStringLiteral("退出"))->width());
    w.close();
  });
  w.openRegister(violations);
  EXPECT_FALSE(app.dm.ADODS_wzjl.isOpen());

  // Back to the first table: its own row again, no extra list or button.
  app.doubles.modal.then([&](QDialog*) {
    EXPECT_EQ(w.windowTitle(), QStringLiteral("出车记录"));
    EXPECT_EQ(w.queryList(0), nullptr);
    // findChild also finds hidden children, so the button must be gone from the window and not
    // merely out of sight.
    EXPECT_EQ(w.findChild<QToolButton*>(QStringLiteral("统计")), nullptr);
    w.close();
  });
  w.openRegister(dispatches());
}

}  // namespace

namespace {

// The query row's parts in the order the descriptor gives, and "打印" of
// the register's own for the current row.
TEST_F(RegisterTest, QueryRowInTheDescribedOrderAndAPrintOfItsOwn) {
  app.exec(QStringLiteral("insert into [车辆档案] ([车牌号码]) values('京A1')"));
  dispatch(QStringLiteral("京A1"), QStringLiteral("2026-12-02 08:00:00"));
  RegisterDescriptor d = dispatches();
  // The list has no function to fill it. It must still appear, since only its place in the row
  // matters here.
  d.queryLists = {
      {QStringLiteral("驾驶员："), QStringLiteral("所有人员"), QStringLiteral("驾驶员"), nullptr}};
  // The list and the plate come before the dates, the reverse of the usual order, so a fixed
  // layout would fail the comparisons below.
  d.queryOrder = {RegisterDescriptor::QueryPart::Lists, RegisterDescriptor::QueryPart::Plate,
                  RegisterDescriptor::QueryPart::Dates};
  QStringList printed;
  // The window hands itself to the function, which reads the current row from its dataset; the
  // text gathered shows which row that was.
  d.print = [&](RegisterWindow& w) {
    printed << w.dataset().field(QStringLiteral("派车单号")).toString();
  };
  RegisterWindow w(app.ctx, d);
  withRegister(w, [&] {
    const int list = w.queryList(0)->x(), plate = w.plateList()->x(), start = w.startDate()->x(),
              end = w.endDate()->x();
    EXPECT_LT(list, plate);
    EXPECT_LT(plate, start);
    EXPECT_LT(start, end);
    EXPECT_LT(end, w.queryButton()->x());
    w.button(QStringLiteral("打印"))->click();
    EXPECT_EQ(printed, QStringList{QStringLiteral("S2026-12-02 08:00:00")});
    // Nothing to print on an empty list.
    w.startDate()->setDate(QDate(2026, 12, 10));
    // The start is now the 10th and the only row is of the 2nd, so the grid is empty and the next
    // print must not call the function.
    w.queryButton()->click();
    w.button(QStringLiteral("打印"))->click();
    EXPECT_EQ(printed.size(), 1);
  });
}

}  // namespace

namespace {

// Tab walks the window as it reads: the query row left to right, the tool
// bar's buttons, then the grid; also for the query row of another
// descriptor and for a free-text search.
TEST_F(RegisterTest, TabFollowsTheScreenQueryRowButtonsThenGrid) {
  RegisterDescriptor withList = dispatches();
  withList.queryLists = {
      {QStringLiteral("驾驶员："), QStringLiteral("所有人员"), QStringLiteral("驾驶员"), nullptr}};
  withList.extraButtons = {{QStringLiteral("统计"), [](RegisterWindow&) {}}};
  RegisterDescriptor freeText = dispatches();
  freeText.query = RegisterDescriptor::Query::FreeText;
  freeText.searchPrompt = QStringLiteral("输入车牌号码：");
  freeText.searchColumns = {QStringLiteral("车牌号码")};

  RegisterWindow w(app.ctx, dispatches());
  const QStringList buttons = {QStringLiteral("增加登记"), QStringLiteral("修改"),
                               QStringLiteral("删除"),     QStringLiteral("打印"),
                               QStringLiteral("导出"),     QStringLiteral("退出")};
  // Returns the object names of the controls in the order Tab reaches them, up to the given number
  // of names.
  const auto walk = [&](int steps) {
    QStringList out;
    w.show();
    // Focus is reported only for the active window, so the window is activated before the first
    // control gets it.
    QApplication::setActiveWindow(&w);
    // A free-text register has no date boxes, and its walk starts at the search box.
    QWidget* first = w.startDate() ? static_cast<QWidget*>(w.startDate()) : w.searchBox();
    first->setFocus(Qt::TabFocusReason);
    // A date box takes Tab from section to section first.
    for (int i = 0; i < 4 * steps && out.size() < steps; ++i) {
      QWidget* f = QApplication::focusWidget();
      const QString name = f ? f->objectName() : QStringLiteral("(none)");
      // A name is added only when it differs from the last one, so the stops at year, month and
      // day of one date box count once. The loop allows four key presses per name for this.
      if (out.isEmpty() || out.last() != name) out << name;
      QTest::keyClick(f, Qt::Key_Tab);
    }
    w.hide();
    return out;
  };
  const struct {
    const char* name;
    const RegisterDescriptor* descriptor;
    // Each order ends with the control it began with, which proves that Tab goes from the grid
    // back to the start.
    QStringList order;
  } cases[] = {
      {"dates and plate", nullptr,
       QStringList{QStringLiteral("开始日期"), QStringLiteral("结束日期"),
                   QStringLiteral("车牌号码"), QStringLiteral("查询")} +
           buttons + QStringList{QStringLiteral("grid"), QStringLiteral("开始日期")}},
      {"another descriptor with a list and an extra button", &withList,
       QStringList{QStringLiteral("开始日期"), QStringLiteral("结束日期"),
                   QStringLiteral("车牌号码"), QStringLiteral("驾驶员"), QStringLiteral("查询")} +
           buttons +
           QStringList{QStringLiteral("统计"), QStringLiteral("grid"), QStringLiteral("开始日期")}},
      {"free text", &freeText,
       QStringList{QStringLiteral("搜索"), QStringLiteral("查询")} + buttons +
           QStringList{QStringLiteral("grid"), QStringLiteral("搜索")}},
  };
  // The cases share one window, so the later ones also check that the Tab order is set anew when
  // the query row is replaced.
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    QStringList seen;
    app.doubles.modal.then([&](QDialog*) { seen = walk(int(k.order.size())); });
    if (k.descriptor)
      w.openRegister(*k.descriptor);
    else
      w.openRegister();
    EXPECT_EQ(seen, k.order);
  }
}

}  // namespace
