// The real registers, entry forms and printed lists of the archives: the
// widths, search columns, Enter order and report layouts users rely on.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "records/clda.h"
#include "records/cldareport.h"
#include "records/cldasz.h"
#include "records/jsry.h"
#include "records/jsryreport.h"
#include "records/jsrysz.h"
#include "records/records_fixture.h"
#include "reports/render/renderer.h"
#include "reports/render/rows.h"
#include "support/fixture.h"

namespace {

// Holds two archive registers, their entry forms and their list reports to literal tables of
// expected values. Each test builds its own WindowsApp and takes the windows from it. Register
// checks are queued on app.doubles.modal before openRegister() is called, while the entry forms
// are shown directly and stepped through by key presses, and the report layouts are read without
// rendering a page. shownWidths() and enterOrder() reduce a window to a plain list that one
// comparison can check.
QVector<int> shownWidths(const RegisterWindow& w) {
  // A hidden column is listed as 0 and not skipped, so positions still match the model's columns
  // and one list pins both visibility and width.
  QVector<int> out;
  for (int c = 0; c < w.grid()->model()->columnCount(); ++c)
    out << (w.grid()->isColumnHidden(c) ? 0 : w.grid()->columnWidth(c));
  return out;
}

TEST(ArchiveLayouts, RegistersShowTheirColumnsWithTheirWidths) {
  testsupport::WindowsApp app;
  Windows& w = app.windows();
  // The lists are compared whole, so their length also fixes the column count: 19 for the first
  // register, 21 for the second. The second register's first title belongs to a hidden column,
  // which the model still counts.
  const struct {
    RegisterWindow* reg;
    QVector<int> widths;
    QString firstTitle;
  } cases[] = {
      {w.clda,
       {80, 80, 80, 80, 80, 80, 80, 80, 80, 120, 120, 120, 0, 80, 80, 80, 80, 150, 0},
       QStringLiteral("车牌号码")},
      {w.jsry,
       {0, 80, 50, 80, 80, 120, 120, 80, 120, 80, 80, 120, 80, 100, 80, 80, 80, 100, 80, 150, 0},
       QStringLiteral("编号")},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.reg->windowTitle().toStdString());
    // The step captures k by reference, so it has to run during the openRegister() call below,
    // before the loop moves on.
    app.doubles.modal.then([&](QDialog*) {
      EXPECT_EQ(shownWidths(*k.reg), k.widths);
      EXPECT_EQ(k.reg->grid()->model()->headerData(0, Qt::Horizontal).toString(), k.firstTitle);
    });
    k.reg->openRegister();
  }
}

// Each row matches the search text through one column only.
TEST(ArchiveLayouts, SearchFindsTheTextThroughEveryListedColumnAndNoOther) {
  testsupport::WindowsApp app;
  Windows& w = app.windows();
  const QStringList vehicleColumns = {
      QStringLiteral("车辆品牌"), QStringLiteral("车辆型号"), QStringLiteral("车辆类型"),
      QStringLiteral("车辆颜色"), QStringLiteral("发动机号"), QStringLiteral("车架号"),
      QStringLiteral("驾驶员"),   QStringLiteral("所属部门"), QStringLiteral("备注")};
  int n = 0;
  // The added 供应商 row is the counter-example. With the plate row below, eleven rows go in and ten
  // must come back; searching the supplier too would give eleven, and losing one listed column
  // would give nine.
  for (const QString& col : vehicleColumns + QStringList{QStringLiteral("供应商")})
    app.exec(QStringLiteral("insert into [车辆档案] ([车牌号码],[") + col +
                 QStringLiteral("]) values(:p,'找我')"),
             {{QStringLiteral("p"), QStringLiteral("京A%1").arg(n++)}});
  app.exec(QStringLiteral("insert into [车辆档案] ([车牌号码]) values('找我A1')"));
  app.doubles.modal.then([&](QDialog*) {
    w.clda->searchBox()->setText(QStringLiteral("找我"));
    w.clda->queryButton()->click();
    // Nine columns and the plate itself; the supplier is not searched.
    EXPECT_EQ(w.clda->grid()->model()->rowCount(), vehicleColumns.size() + 1);
  });
  w.clda->openRegister();

  const QStringList driverColumns = {QStringLiteral("性别"),     QStringLiteral("籍贯"),
                                     QStringLiteral("身份证号"), QStringLiteral("学历"),
                                     QStringLiteral("联系电话"), QStringLiteral("手机"),
                                     QStringLiteral("家庭住址"), QStringLiteral("备注")};
  // Here 民族 is the column that must not match. These rows share the name 某人, so a hit can only
  // come from the column under test; eight of them and the name row below make the expected nine.
  for (const QString& col : driverColumns + QStringList{QStringLiteral("民族")})
    app.exec(QStringLiteral("insert into [驾驶人员] ([姓名],[") + col +
             QStringLiteral("]) values('某人','找我')"));
  app.exec(QStringLiteral("insert into [驾驶人员] ([姓名]) values('找我本人')"));
  app.doubles.modal.then([&](QDialog*) {
    w.jsry->searchBox()->setText(QStringLiteral("找我"));
    w.jsry->queryButton()->click();
    EXPECT_EQ(w.jsry->grid()->model()->rowCount(), driverColumns.size() + 1);
  });
  w.jsry->openRegister();
}

// Follows the Enter chain from the first field and returns the fields'
// object names in the order the focus visits them.
QStringList enterOrder(QWidget* form, QWidget* first, int steps) {
  QStringList out;
  form->show();
  // Qt gives keyboard focus only within the active window; without this focusWidget() could be
  // null and the key presses would have no target.
  QApplication::setActiveWindow(form);
  first->setFocus();
  // Records the focused field before pressing Enter, so the first entry is the starting field
  // itself and the last key press leaves no trace in the list.
  for (int i = 0; i < steps; ++i) {
    QWidget* f = QApplication::focusWidget();
    // A date box's inner line edit has the focus; name its box.
    while (f && f->objectName().isEmpty()) f = f->parentWidget();
    out << (f ? f->objectName() : QString());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  }
  form->hide();
  return out;
}

TEST(ArchiveLayouts, EnterWalksTheEntryFormsInTheirFieldOrder) {
  testsupport::WindowsApp app;
  Windows& w = app.windows();
  w.cldasz->prepareAdd(CallerMode::Register);
  // Seventeen fields but eighteen steps: the extra one shows that Enter on 备注 returns to the
  // plate.
  EXPECT_EQ(enterOrder(w.cldasz, w.cldasz->field(QStringLiteral("车牌号码")), 18),
            (QStringList{
                QStringLiteral("车牌号码"), QStringLiteral("车辆品牌"), QStringLiteral("车辆型号"),
                QStringLiteral("车辆类型"), QStringLiteral("车辆颜色"), QStringLiteral("载重[吨]"),
                QStringLiteral("座位数"), QStringLiteral("车辆油耗"), QStringLiteral("初始里程"),
                QStringLiteral("发动机号"), QStringLiteral("车架号"), QStringLiteral("供应商"),
                QStringLiteral("购入价格"), QStringLiteral("购入日期"), QStringLiteral("驾驶员"),
                QStringLiteral("所属部门"), QStringLiteral("备注"), QStringLiteral("车牌号码")}));
  w.jsrysz->prepareAdd();
  // Nineteen steps for nineteen fields, so this list ends on 备注 without a return to the first
  // field.
  const QStringList drivers = enterOrder(w.jsrysz, w.jsrysz->field(QStringLiteral("姓名")), 19);
  EXPECT_EQ(
      drivers,
      (QStringList{QStringLiteral("姓名"), QStringLiteral("性别"), QStringLiteral("出生日期"),
                   QStringLiteral("民族"), QStringLiteral("籍贯"), QStringLiteral("身份证号"),
                   QStringLiteral("学历"), QStringLiteral("毕业院校"), QStringLiteral("联系电话"),
                   QStringLiteral("手机"), QStringLiteral("家庭住址"), QStringLiteral("入职时间"),
                   QStringLiteral("驾驶证号"), QStringLiteral("领证日期"),
                   QStringLiteral("有效期限"), QStringLiteral("准驾车型"),
                   QStringLiteral("发证机关"), QStringLiteral("驾龄"), QStringLiteral("备注")}));
}

TEST(ArchiveLayouts, PrintedListsKeepTheirTitlesMarginsAndColumns) {
  testsupport::WindowsApp app;
  Windows& w = app.windows();
  // Set so that a title which took in the organisation name would differ from the expected text
  // below.
  app.session.setOrganisationName(QStringLiteral("某某公司"));
  const struct {
    ListReport* report;
    QString title;
    reports::Margins margins;
    QStringList headings;
    QVector<double> px;
  } cases[] = {
      {w.cldareport,
       QStringLiteral("车辆档案列表"),
       {10, 10, 10, 10},
       {QStringLiteral("车牌号码"), QStringLiteral("驾驶员"), QStringLiteral("车辆品牌"),
        QStringLiteral("车辆型号"), QStringLiteral("车辆颜色"), QStringLiteral("所属部门"),
        QStringLiteral("发动机号"), QStringLiteral("车架号")},
       {80, 80, 80, 80, 80, 80, 120, 110}},
      {w.jsryreport,
       QStringLiteral("驾驶人员档案"),
       {10, 10, 9, 9},
       {QStringLiteral("姓名"), QStringLiteral("性别"), QStringLiteral("出生日期"),
        QStringLiteral("民族"), QStringLiteral("身份证号"), QStringLiteral("学历"),
        QStringLiteral("联系电话"), QStringLiteral("手机"), QStringLiteral("入职时间")},
       {80, 60, 80, 70, 120, 70, 80, 80, 80}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.title.toStdString());
    const reports::ReportLayout& l = k.report->layout();
    EXPECT_EQ(l.title.text, k.title);  // the designed title, no organisation name
    EXPECT_TRUE(l.title.font.bold);
    EXPECT_DOUBLE_EQ(l.margins.top, k.margins.top);
    EXPECT_DOUBLE_EQ(l.margins.bottom, k.margins.bottom);
    EXPECT_DOUBLE_EQ(l.margins.left, k.margins.left);
    EXPECT_DOUBLE_EQ(l.margins.right, k.margins.right);
    // Stops the test on a mismatch, since the loop indexes the layout's columns by the number of
    // expected headings.
    ASSERT_EQ(int(l.columns.size()), k.headings.size());
    for (int i = 0; i < k.headings.size(); ++i) {
      EXPECT_EQ(l.columns[size_t(i)].heading, k.headings[i]);
      EXPECT_EQ(l.columns[size_t(i)].field, k.headings[i]);
      // Expected widths are pixels at 96 to the inch, while the layout holds millimetres: 120 px
      // is 120 * 25.4 / 96 = 31.75 mm. The tolerance only absorbs floating-point rounding.
      EXPECT_NEAR(l.columns[size_t(i)].widthMm, k.px[i] * 25.4 / 96, 1e-9);
    }
  }
}

}  // namespace
