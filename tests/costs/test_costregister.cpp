// The cost register over the ten cost kinds: caption, columns, widths,
// default range and its end day, queries by value, switching types,
// leaving, printing and the refresh after a save.
#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QDateEdit>

#include "costs/costs_fixture.h"
#include "kit/choices.h"
#include "logic/schema.h"

namespace {

// The grid widths of each type, first to last column.
QVector<int> expectedWidths(int code) {
  switch (code) {
    case 1: {
      QVector<int> w{0};
      for (int i = 0; i < 25; ++i) w << 80;
      return w << 120;
    }
    case 2:
      return {0, 100, 100, 100, 100, 200};
    case 3:
    case 6:
    case 8:
    case 10:
      return {0, 100, 100, 100, 100, 100, 150};
    case 4:
    case 7:
      return {0, 100, 100, 120, 120, 100, 120};
    default:
      return {0, 100, 100, 100, 70, 90, 90, 120};
  }
}

const char* const kCaptions[] = {"维修费用", "加油费用", "洗车费用", "养路费用", "轮胎费用",
                                 "保险费用", "年审费用", "过路费用", "蓬靠费用", "其它费用"};
const char* const kTables[] = {"维修费用", "燃料费用", "洗车费用", "养路费用", "轮胎费用",
                               "保险费用", "年审费用", "过路费用", "蓬靠费用", "其它费用"};

const char* const kPrintTitles[] = {
    "车辆维修登记表", "加油费用统计表", "洗车费用统计表", "养路费用统计表", "轮胎费用统计表",
    "保险费用统计表", "年审费用统计表", "过路费用统计表", "蓬靠费用统计表", "其它费用统计表"};

QStringList tableColumns(const QString& table) {
  for (const auto& t : logic::schemaTables())
    if (t.name == table) {
      QStringList out;
      for (const auto& c : t.columns) out << c.name;
      return out;
    }
  return {};
}

std::vector<engine::Dataset*> costDatasets(TtovikDMForm& dm) {
  return {&dm.ADODS_wxfy, &dm.ADODS_rlfy, &dm.ADODS_xcfy, &dm.ADODS_ylfy, &dm.ADODS_ltfy,
          &dm.ADODS_bxfy, &dm.ADODS_nsfy, &dm.ADODS_glfy, &dm.ADODS_pkfy, &dm.ADODS_qtfy};
}

class CostRegisterTest : public CostsTest {
 protected:
  void row(int code, const QString& date, const QString& plate) {
    app.exec(QStringLiteral("insert into [%1] ([日期],[车牌号码]) values(:d,:p)").arg(table(code)),
             {{QStringLiteral("d"), date}, {QStringLiteral("p"), plate}});
  }
  QStringList shownDates() {
    QStringList out;
    auto* m = reg()->grid()->model();
    for (int r = 0; r < m->rowCount(); ++r) out << m->index(r, 1).data().toString();
    return out;
  }
  QVector<int> shownWidths() {
    QVector<int> out;
    for (int c = 0; c < reg()->grid()->model()->columnCount(); ++c)
      out << (reg()->grid()->isColumnHidden(c) ? 0 : reg()->grid()->columnWidth(c));
    return out;
  }
  void expectAllClosedAndUnfiltered() {
    for (engine::Dataset* ds : costDatasets(app.dm)) {
      EXPECT_FALSE(ds->isOpen());
      EXPECT_FALSE(ds->isFiltered());
    }
  }
};

TEST_F(CostRegisterTest, EachTypeOpensWithItsCaptionColumnsWidthsAndDefaultRange) {
  EXPECT_EQ(reg()->costType(), 0);
  EXPECT_EQ(reg()->windowTitle(), QStringLiteral("费用登记"));
  for (int code = 1; code <= 10; ++code) {
    SCOPED_TRACE(kCaptions[code - 1]);
    ASSERT_EQ(costs::costKind(code).form.table, QString::fromUtf8(kTables[code - 1]));
    // The fixed clock says 2026-12-15: the range runs from the 1st to the
    // 15th, whole days whatever the stored form.
    row(code, QStringLiteral("2026-11-30"), QStringLiteral("京A1"));
    row(code, QStringLiteral("2026-12-01"), QStringLiteral("京A1"));
    row(code, QStringLiteral("2026-12-15 18:00:00"), QStringLiteral("沪B2"));
    row(code, QStringLiteral("2026-12-16"), QStringLiteral("沪B2"));
    inRegister(code, [&] {
      EXPECT_EQ(reg()->costType(), code);
      EXPECT_EQ(reg()->windowTitle(), QString::fromUtf8(kCaptions[code - 1]));
      const QStringList columns = tableColumns(table(code));
      auto* m = reg()->grid()->model();
      ASSERT_EQ(m->columnCount(), columns.size());
      for (int c = 0; c < columns.size(); ++c)
        EXPECT_EQ(m->headerData(c, Qt::Horizontal).toString(), columns[c]);
      EXPECT_EQ(shownWidths(), expectedWidths(code));
      EXPECT_EQ(reg()->startDate()->date(), QDate(2026, 12, 1));
      EXPECT_EQ(reg()->endDate()->date(), QDate(2026, 12, 15));
      EXPECT_EQ(shownDates().size(), 2);
      EXPECT_EQ(reg()->plateList()->itemText(0), QStringLiteral("所有车辆"));
      EXPECT_EQ(reg()->plateList()->count(), 4);
      // Type 1 prints the current repair only: an empty list prints
      // nothing.
      if (code == 1) {
        reg()->grid()->clearSelection();
        reg()->startDate()->setDate(QDate(2027, 1, 1));
        QTest::mouseClick(reg()->queryButton(), Qt::LeftButton);
        EXPECT_EQ(shownRows(), 0);
        QTest::mouseClick(reg()->button(QStringLiteral("打印")), Qt::LeftButton);
        QTest::mouseClick(reg()->button(QStringLiteral("修改")), Qt::LeftButton);
      }
      QTest::mouseClick(reg()->button(QStringLiteral("退出")), Qt::LeftButton);
    });
    expectAllClosedAndUnfiltered();
    // The printed list's title: the organisation name, then this.
    EXPECT_EQ(costs::costKind(code).reg.printTitle, QString::fromUtf8(kPrintTitles[code - 1]));
  }
  // Nothing but the ten registers was shown.
  EXPECT_EQ(app.doubles.modal.shownTitles.size(), 10);
  EXPECT_TRUE(app.doubles.messages.shown.isEmpty());
}

TEST_F(CostRegisterTest, QueriesCompareDatesAndPlatesAsValues) {
  const QStringList plates = {QStringLiteral("京A'1"), QStringLiteral("京A%"),
                              QStringLiteral("京A_1"), QStringLiteral("京AX1")};
  for (const QString& p : plates) {
    app.exec(QStringLiteral("insert into [车辆档案] ([车牌号码]) values(:p)"),
             {{QStringLiteral("p"), p}});
    row(3, QStringLiteral("2026-12-10"), p);
  }
  row(3, QStringLiteral("2026-11-20 09:00:00"), QStringLiteral("京A%"));
  inRegister(3, [&] {
    EXPECT_EQ(shownRows(), 4);
    for (const QString& p : plates) {
      SCOPED_TRACE(p.toStdString());
      selectChoice(reg()->plateList(), p);
      QTest::mouseClick(reg()->queryButton(), Qt::LeftButton);
      ASSERT_EQ(shownRows(), 1);
      EXPECT_EQ(reg()->grid()->model()->index(0, 2).data().toString(), p);
    }
    // The end day of a range counts whole, also for a stored time of day.
    selectChoice(reg()->plateList(), QStringLiteral("京A%"));
    reg()->startDate()->setDate(QDate(2026, 11, 1));
    reg()->endDate()->setDate(QDate(2026, 11, 20));
    QTest::mouseClick(reg()->queryButton(), Qt::LeftButton);
    EXPECT_EQ(shownRows(), 1);
    // "所有车辆" drops the plate and keeps the range; a start after the
    // end shows nothing.
    reg()->plateList()->setCurrentIndex(0);
    reg()->endDate()->setDate(QDate(2026, 12, 31));
    QTest::mouseClick(reg()->queryButton(), Qt::LeftButton);
    EXPECT_EQ(shownRows(), 5);
    reg()->startDate()->setDate(QDate(2027, 1, 1));
    QTest::mouseClick(reg()->queryButton(), Qt::LeftButton);
    EXPECT_EQ(shownRows(), 0);
  });
}

TEST_F(CostRegisterTest, SwitchingTypesShowsTheNewTypeWithItsOwnRangeAndTheOldFilterGone) {
  row(2, QStringLiteral("2026-12-05"), QStringLiteral("京A1"));
  row(2, QStringLiteral("2026-12-06"), QStringLiteral("沪B2"));
  row(5, QStringLiteral("2026-12-05"), QStringLiteral("京A1"));
  inRegister(2, [&] {
    selectChoice(reg()->plateList(), QStringLiteral("沪B2"));
    reg()->startDate()->setDate(QDate(2026, 12, 6));
    QTest::mouseClick(reg()->queryButton(), Qt::LeftButton);
    EXPECT_EQ(shownRows(), 1);
    reg()->close();  // the title-bar close
  });
  expectAllClosedAndUnfiltered();
  // The plate list is read again at every opening.
  app.exec(QStringLiteral("insert into [车辆档案] ([车牌号码]) values('新D4')"));
  inRegister(5, [&] {
    EXPECT_EQ(reg()->plateList()->itemText(4), QStringLiteral("新D4"));
    EXPECT_EQ(reg()->windowTitle(), QStringLiteral("轮胎费用"));
    EXPECT_EQ(reg()->startDate()->date(), QDate(2026, 12, 1));
    EXPECT_EQ(reg()->plateList()->currentIndex(), 0);
    EXPECT_EQ(shownWidths(), expectedWidths(5));
    EXPECT_EQ(shownRows(), 1);
    QTest::keyClick(reg(), Qt::Key_Escape);
  });
  expectAllClosedAndUnfiltered();
  // A dataset of another type, open and filtered by someone else, is
  // closed and unfiltered too when the register is left.
  app.dm.ADODS_rlfy.setFilter(engine::Filter::cond(QStringLiteral("车牌号码"),
                                                   engine::Filter::Op::Eq, QStringLiteral("x")));
  app.dm.ADODS_rlfy.setFiltered(true);
  app.dm.ADODS_rlfy.open();
  inRegister(1, [&] { QTest::mouseClick(reg()->button(QStringLiteral("退出")), Qt::LeftButton); });
  expectAllClosedAndUnfiltered();
}

// The ten types share one query row: a switch keeps its widgets and sets
// their values again as an opening does (the default month, "所有车辆" of
// a plate list read again). The focus starts at the row's beginning, as in
// a row built anew, and Tab walks the row, the tool bar and the grid.
TEST_F(CostRegisterTest, ASwitchKeepsTheQueryRowsWidgetsAndSetsTheirValuesAgain) {
  QList<QWidget*> row;
  inRegister(2, [&] {
    row = {reg()->startDate(), reg()->endDate(), reg()->plateList(), reg()->queryButton()};
    selectChoice(reg()->plateList(), QStringLiteral("沪B2"));
    reg()->startDate()->setDate(QDate(2026, 12, 6));
    reg()->endDate()->setDate(QDate(2026, 12, 10));
    QApplication::setActiveWindow(reg());
    reg()->plateList()->setFocus();
  });
  app.exec(QStringLiteral("insert into [车辆档案] ([车牌号码]) values('新D4')"));
  QStringList walked, expected;
  inRegister(5, [&] {
    EXPECT_EQ(QList<QWidget*>(
                  {reg()->startDate(), reg()->endDate(), reg()->plateList(), reg()->queryButton()}),
              row);
    EXPECT_EQ(reg()->findChildren<QDateEdit*>().size(), 2);
    EXPECT_EQ(reg()->startDate()->date(), QDate(2026, 12, 1));
    EXPECT_EQ(reg()->endDate()->date(), QDate(2026, 12, 15));
    EXPECT_EQ(reg()->plateList()->currentIndex(), 0);
    EXPECT_EQ(reg()->plateList()->count(), 5);
    EXPECT_EQ(reg()->plateList()->itemText(4), QStringLiteral("新D4"));
    EXPECT_NE(reg()->focusWidget(), reg()->plateList());
    // The tool bar's buttons left to right.
    QList<QToolButton*> tools = reg()->findChildren<QToolButton*>();
    std::sort(tools.begin(), tools.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
    expected = QStringList{QStringLiteral("开始日期"), QStringLiteral("结束日期"),
                           QStringLiteral("车牌号码"), QStringLiteral("查询")};
    for (QToolButton* b : tools) expected << b->objectName();
    expected << QStringLiteral("grid") << QStringLiteral("开始日期");
    QApplication::setActiveWindow(reg());
    reg()->startDate()->setFocus(Qt::TabFocusReason);
    // A date box takes Tab from section to section first.
    for (int i = 0; i < 80 && walked.size() < expected.size(); ++i) {
      QWidget* f = QApplication::focusWidget();
      const QString name = f ? f->objectName() : QStringLiteral("(none)");
      if (walked.isEmpty() || walked.last() != name) walked << name;
      QTest::keyClick(f, Qt::Key_Tab);
    }
  });
  EXPECT_GE(expected.size(), 12);
  EXPECT_EQ(walked, expected);
}

TEST_F(CostRegisterTest, ASaveReopensTheTypesDatasetKeepingItsFilterAndLayout) {
  inRegister(6, [&] {
    selectChoice(reg()->plateList(), QStringLiteral("京A1"));
    QTest::mouseClick(reg()->queryButton(), Qt::LeftButton);
    for (const char* p : {"京A1", "沪B2"}) {
      inForm(6, QStringLiteral("增加登记"), [&, p] {
        EXPECT_TRUE(form(6)->isVisible());
        selectChoice(plate(6), QString::fromUtf8(p));
        clickOk(6);
        EXPECT_FALSE(form(6)->isVisible());
      });
    }
    // Both stored, only the one in the filter listed; widths applied again.
    EXPECT_EQ(app.count(QStringLiteral("保险费用")), 2);
    EXPECT_EQ(shownRows(), 1);
    EXPECT_EQ(shownWidths(), expectedWidths(6));
    // "取消" writes nothing.
    inForm(6, QStringLiteral("增加登记"), [&] {
      selectChoice(plate(6), QStringLiteral("京A1"));
      QTest::mouseClick(form(6)->findChild<QPushButton*>(QStringLiteral("取消")), Qt::LeftButton);
    });
    EXPECT_EQ(app.count(QStringLiteral("保险费用")), 2);
    // Delete asks first; cancelled keeps the row, OK deletes it.
    app.doubles.messages.answerNext(false);
    QTest::mouseClick(reg()->button(QStringLiteral("删除")), Qt::LeftButton);
    EXPECT_EQ(app.doubles.messages.lastText(), QStringLiteral("删除后将不能恢复，确定删除吗？"));
    EXPECT_EQ(app.count(QStringLiteral("保险费用")), 2);
    QTest::mouseClick(reg()->button(QStringLiteral("删除")), Qt::LeftButton);
    EXPECT_EQ(app.count(QStringLiteral("保险费用")), 1);
    EXPECT_EQ(shownRows(), 0);
    // Nothing to change on an empty list.
    QTest::mouseClick(reg()->button(QStringLiteral("修改")), Qt::LeftButton);
  });
  EXPECT_EQ(app.doubles.modal.shownTitles.size(), 4);
}

}  // namespace
