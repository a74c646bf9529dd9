// The drivers' archive and the vehicle picker, through the real windows.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "kit/choices.h"
#include "kit/entryform.h"
#include "records/jsry.h"
#include "records/jsryreport.h"
#include "records/jsrysz.h"
#include "records/records_fixture.h"
#include "records/xzcl.h"
#include "reports/render/renderer.h"
#include "support/fixture.h"

namespace {

// Works the drivers' register, its entry form and the vehicle picker through their buttons and
// grids, then compares the tables with what was entered. The steps for a modal window are queued
// with modal.then before the call that opens it, and they run while it is shown; a step in the
// register queues the next one for the form it opens. Two fixtures share the application and the
// shortcuts to its windows, and the last test looks at the order of the choice lists.
void click(QWidget* b) {
  QTest::mouseClick(b, Qt::LeftButton);
}

class DriverTest : public testsupport::WindowsTest {
 protected:
  TjsryForm* reg() { return app.windows().jsry; }
  TjsryszForm* form() { return app.windows().jsrysz; }
  // The step is captured by reference. That works because openRegister runs it before returning,
  // while the caller's lambda still exists.
  void inRegister(const std::function<void()>& step) {
    app.doubles.modal.then([&](QDialog*) { step(); });
    reg()->openRegister();
  }
  // Adds a driver through the entry form.
  void addThroughForm(const QString& name, const QString& education) {
    app.doubles.modal.then([&, name, education](QDialog*) {
      qobject_cast<QLineEdit*>(form()->field(QStringLiteral("姓名")))->setText(name);
      selectChoice(qobject_cast<QComboBox*>(form()->field(QStringLiteral("学历"))), education);
      click(form()->findChild<QPushButton*>(QStringLiteral("保存")));
      // A saved form closes; a refused one stays open.
      EXPECT_EQ(form()->isVisible(), name.trimmed().isEmpty() || savingFails);
    });
    click(reg()->button(QStringLiteral("增加人员")));
  }
  int shownRows() { return reg()->grid()->model()->rowCount(); }
  // Set by a test whose database refuses the insert: the form must then stay open although the
  // name is valid.
  bool savingFails = false;
};

TEST_F(DriverTest, AddChangeDeleteAndSameNamesTwice) {
  inRegister([&] {
    app.doubles.messages.clear();
    // A name of spaces counts as empty, so this entry adds no row and the count of 2 below comes
    // from the two that follow.
    addThroughForm(QStringLiteral("   "), QString());
    EXPECT_EQ(app.doubles.messages.lastText(), QStringLiteral("姓名不能为空！"));
    addThroughForm(QStringLiteral(" 王五 "), QStringLiteral("本科"));
    addThroughForm(QStringLiteral("王五"), QStringLiteral("大专"));
    EXPECT_EQ(shownRows(), 2);

    // Change the second one's remarks; its birth date stays empty.
    reg()->grid()->selectRow(1);
    // The row has to be selected before "修改" is clicked, as the form opens on the selected record.
    // Rows count from 0, so row 1 is the second driver.
    app.doubles.modal.then([&](QDialog*) {
      auto* birth = qobject_cast<DateBox*>(form()->field(QStringLiteral("出生日期")));
      EXPECT_TRUE(birth->isNull());
      qobject_cast<QLineEdit*>(form()->field(QStringLiteral("备注")))
          ->setText(QStringLiteral("夜班"));
      click(form()->findChild<QPushButton*>(QStringLiteral("保存")));
    });
    click(reg()->button(QStringLiteral("修改")));
  });
  const auto rs =
      app.rows(QStringLiteral("select [姓名],[学历],[出生日期],[备注] from [驾驶人员] "
                              "order by [编号]"));
  ASSERT_EQ(rs.rowCount(), 2);
  // Typed with a space on either side, stored without them.
  EXPECT_EQ(rs.at(0, 0).toString(), QStringLiteral("王五"));
  // A date box left alone is stored as null, not as some default date.
  EXPECT_TRUE(rs.at(0, 2).isNull());
  EXPECT_EQ(rs.at(1, 3).toString(), QStringLiteral("夜班"));
  // Both appear in every driver list.
  EXPECT_EQ(driverNames(app.dm), (QStringList{QStringLiteral("王五"), QStringLiteral("王五")}));

  // No row is selected here and the two drivers share a name, so just the count is checked, not
  // which of them went.
  inRegister([&] {
    click(reg()->button(QStringLiteral("删除")));
    EXPECT_EQ(shownRows(), 1);
  });
  EXPECT_EQ(app.count(QStringLiteral("驾驶人员")), 1);
}

TEST_F(DriverTest, SearchFindsEducationAndRemarksAndThePrintFollows) {
  app.exec(
      QStringLiteral("insert into [驾驶人员] ([姓名],[学历],[备注]) values "
                     "('甲','本科',''),('乙','大专','自学本科'),('丙','高中','')"));
  inRegister([&] {
    // 甲 has 本科 as education and 乙 has it inside the remark 自学本科, so two of the three rows match; 丙
    // has it in neither.
    reg()->searchBox()->setText(QStringLiteral("本科"));
    click(reg()->queryButton());
    EXPECT_EQ(shownRows(), 2);
    // The report is given the register's own dataset, still narrowed by the search, and so prints
    // the same two rows.
    const auto report = app.windows().jsryreport->render(app.dm.ADODS_jsry);
    QStringList names;
    // Row numbers below 0 are left out, and the limit on the left edge keeps the leftmost column,
    // the names.
    for (const auto& item : report.pages.at(0).items)
      if (item.role == reports::PageItem::Role::Cell && item.row >= 0 && item.rect.left() < 10)
        names << item.text;
    EXPECT_EQ(names, (QStringList{QStringLiteral("乙"), QStringLiteral("甲")}));
  });
}

TEST_F(DriverTest, ADatabaseErrorDuringSaveKeepsTheRegisterUsable) {
  app.exec(QStringLiteral("insert into [驾驶人员] ([姓名]) values('甲')"));
  // Created after 甲 is in the table, because from here on the trigger aborts each insert, the one
  // above included if it came later.
  app.exec(
      QStringLiteral("create trigger [refuse] before insert on [驾驶人员] "
                     "begin select raise(abort, 'database is locked'); end"));
  savingFails = true;
  inRegister([&] {
    addThroughForm(QStringLiteral("乙"), QString());
    EXPECT_TRUE(app.doubles.messages.lastText().contains(QStringLiteral("database is locked")));
    // The failed save must leave the dataset open and 甲 still listed, so that work in the register
    // can go on.
    EXPECT_TRUE(app.dm.ADODS_jsry.isOpen());
    EXPECT_EQ(shownRows(), 1);
  });
}

class PickerTest : public testsupport::WindowsTest {
 protected:
  void SetUp() override {
    // 张三 is also the beginning of 张三丰, so searching for it finds two rows, while 678 occurs in the
    // middle of one plate.
    app.exec(
        QStringLiteral("insert into [车辆档案] ([车牌号码],[驾驶员]) values "
                       "('京A12345','张三'),('沪B67890','李四'),('粤C11111','张三丰')"));
  }
  TxzclForm* picker() { return app.windows().xzcl; }
  int rows() { return picker()->grid()->model()->rowCount(); }
};

TEST_F(PickerTest, LiveSearchByDriverOrAnyPartOfThePlate) {
  QString chosen;
  app.doubles.modal.then([&](QDialog*) {
    EXPECT_EQ(rows(), 3);
    picker()->searchBox()->setText(QStringLiteral("张三"));
    EXPECT_EQ(rows(), 2);
    picker()->searchBox()->setText(QStringLiteral("678"));
    EXPECT_EQ(rows(), 1);
    // Emptying the box brings all three rows back at once, with no button pressed.
    picker()->searchBox()->setText(QString());
    EXPECT_EQ(rows(), 3);
    picker()->searchBox()->setText(QStringLiteral("678"));
    click(picker()->chooseButton());
  });
  // Connected before pick() is called, since the signal is sent while pick() is still running. The
  // plate arrives both ways, by signal and as the return value.
  QObject::connect(picker(), &TxzclForm::chosen, [&](const QString& p) { chosen = p; });
  EXPECT_EQ(picker()->pick(), QStringLiteral("沪B67890"));
  EXPECT_EQ(chosen, QStringLiteral("沪B67890"));
  EXPECT_FALSE(app.dm.ADODS_xzcl.isOpen());
}

TEST_F(PickerTest, LeavingHandsNothingAndTheNextOpeningShowsAll) {
  app.doubles.modal.then([&](QDialog* d) {
    picker()->searchBox()->setText(QStringLiteral("京"));
    click(d->findChild<QPushButton*>(QStringLiteral("退出")));
  });
  EXPECT_EQ(picker()->pick(), QString());
  // The text 京 from the previous opening must not linger, or the list would start with one row
  // instead of three.
  app.doubles.modal.then([&](QDialog*) {
    EXPECT_EQ(rows(), 3);
    EXPECT_TRUE(picker()->searchBox()->text().isEmpty());
    // "选中" on an empty list does nothing and the picker stays open.
    picker()->searchBox()->setText(QStringLiteral("无此车"));
    click(picker()->chooseButton());
    EXPECT_TRUE(picker()->isVisible());
  });
  EXPECT_EQ(picker()->pick(), QString());
}

}  // namespace

namespace {

TEST(Choices, PlateDriverAndOperatorListsComeInTableOrder) {
  testsupport::WindowsApp app;
  app.exec(QStringLiteral("insert into [车辆档案] ([车牌号码]) values('沪B2'),('京A1'),('粤C3')"));
  app.exec(QStringLiteral("insert into [驾驶人员] ([姓名]) values('王五'),('李四'),('张三')"));
  app.exec(QStringLiteral(
      "insert into [操作人员] ([操作人员],[操作密码]) values('李四','x'),('张三','y')"));
  EXPECT_EQ(plateNames(app.dm),
            (QStringList{QStringLiteral("沪B2"), QStringLiteral("京A1"), QStringLiteral("粤C3")}));
  EXPECT_EQ(driverNames(app.dm),
            (QStringList{QStringLiteral("王五"), QStringLiteral("李四"), QStringLiteral("张三")}));
  // 超级用户 is not inserted above: a fresh data file already holds this operator, who therefore comes
  // first.
  EXPECT_EQ(
      columnValues(app.dm, QStringLiteral("操作人员"), QStringLiteral("操作人员")),
      (QStringList{QStringLiteral("超级用户"), QStringLiteral("李四"), QStringLiteral("张三")}));
}

}  // namespace
