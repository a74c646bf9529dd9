// The main window's vehicle panel through the real windows: the plate box
// and its gate, the details, the record tabs over the range, today's
// reminders, the buttons and the vehicle saved from its entry form.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include "app/mainwindow.h"
#include "app/vehiclepanel.h"
#include "kit/datagrid.h"
#include "kit/entryform.h"
#include "kit/photo.h"
#include "records/cldasz.h"
#include "records/xzcl.h"
#include "shell/shell_fixture.h"

namespace {

// Each test starts from the same three vehicles and a signed-in operator whom the permission
// checks let through. The helpers act on the panel as a user would, by keys and clicks, while
// dispatch() and warning() write rows straight to the database. Rows written that way appear only
// after something makes the panel query again, such as enter() or a date change. Message boxes and
// modal dialogs go to app.doubles, where the tests read or answer them.
class PanelTest : public testsupport::WindowsTest {
 protected:
  void SetUp() override {
    // Two plates differ only in the case of one letter, so a lookup that ignores case would find
    // the wrong driver. The last two vehicles have a null purchase date.
    app.exec(QStringLiteral(
        "insert into [车辆档案] ([车牌号码],[驾驶员],[车辆品牌],[载重],[座位数],[购入日期],"
        "[备注]) values('京A1','张三','丰田','1.5','5','2020-05-06','常用'),"
        "('京a1','李四','大众','','',null,''),('沪B2','王五','','','',null,'')"));
    Windows& w = app.windows();
    w.readCreationData();
    app.session.setSignedInOperator(QStringLiteral("超级用户"));
  }
  VehiclePanel* panel() { return app.windows().main->vehiclePanel(); }
  // Setting the text is not enough: the Return key is what makes the panel look the plate up.
  void enter(const QString& text) {
    panel()->plateBox()->setText(text);
    QTest::keyClick(panel()->plateBox(), Qt::Key_Return);
  }
  QString value(const char* column) { return panel()->value(QString::fromUtf8(column))->text(); }
  // Tabs by index: 0 dispatches, 1 fuel costs, 2 repairs, 3 today's reminders, 4 the record of
  // completed reminders.
  int rows(int tab) { return panel()->grid(tab)->model()->rowCount(); }
  void click(const char* caption) {
    QTest::mouseClick(panel()->button(QString::fromUtf8(caption)), Qt::LeftButton);
  }
  // The time doubles as the slip number, so rows with different times also have different slips.
  void dispatch(const char* plate, const char* time) {
    app.exec(QStringLiteral("insert into [出车登记] ([车牌号码],[派车单号],[出车时间]) "
                            "values(:p,:s,:t)"),
             {{QStringLiteral("p"), QString::fromUtf8(plate)},
              {QStringLiteral("s"), QString::fromUtf8(time)},
              {QStringLiteral("t"), QString::fromUtf8(time)}});
  }
  // A reminder due by date, with no mileage; its type is fixed because the tests using this count
  // rows or read the days left.
  void warning(const char* plate, const char* when) {
    app.exec(QStringLiteral("insert into [车辆预警] ([车牌号码],[提醒时间],[预警类型]) "
                            "values(:p,:t,'年审')"),
             {{QStringLiteral("p"), QString::fromUtf8(plate)},
              {QStringLiteral("t"), QString::fromUtf8(when)}});
  }
};

TEST_F(PanelTest, EnterFindsTheVehicleAsTypedAndKeepsTheShownOneOnAnUnknownPlate) {
  // The blanks around the plate are dropped before the lookup, but the case of its letter is kept.
  enter(QStringLiteral("  京a1 "));
  EXPECT_EQ(panel()->shownPlate(), QStringLiteral("京a1"));  // the one typed exactly
  EXPECT_EQ(value("驾驶员"), QStringLiteral("李四"));
  enter(QStringLiteral("京A1"));
  const struct {
    const char* column;
    const char* shown;
  } details[] = {{"车牌号码", "京A1"}, {"驾驶员", "张三"}, {"车辆品牌", "丰田"},
                 {"载重", "1.5"},      {"座位数", "5"},    {"购入日期", "2020-05-06"},
                 {"备注", "常用"}};
  for (const auto& d : details) EXPECT_EQ(value(d.column), QString::fromUtf8(d.shown)) << d.column;
  // The quote would break a statement with the plate pasted into it, and % and _ are wildcards of
  // LIKE: 京A% would find 京A1 if the lookup were a pattern match.
  for (const char* unknown : {"京A9", "京'A1", "京A%", "_"}) {
    SCOPED_TRACE(unknown);
    // Emptied on each round, so that the last message can only come from this plate.
    app.doubles.messages.clear();
    enter(QString::fromUtf8(unknown));
    EXPECT_EQ(app.doubles.messages.lastText(), QStringLiteral("该车牌号码不存在！"));
    EXPECT_EQ(app.doubles.messages.shown.last().icon, platform::Icon::Warning);
    // A failed lookup must leave the earlier vehicle in place, not a half-cleared panel.
    EXPECT_EQ(panel()->shownPlate(), QStringLiteral("京A1"));
  }
  app.doubles.messages.clear();
  // Blanks alone count as no input: no lookup, and no message about an unknown plate.
  enter(QStringLiteral("   "));
  EXPECT_TRUE(app.doubles.messages.shown.isEmpty());
  // A null purchase date shows empty.
  enter(QStringLiteral("沪B2"));
  EXPECT_EQ(value("购入日期"), QString());
}

// Each shown value is read out as the value, its caption as its
// description.
TEST_F(PanelTest, TheValuesAreReadOutByWhatTheyShow) {
  enter(QStringLiteral("京A1"));
  // The captions are compared with their padding blanks and full-width colon, exactly as the panel
  // draws them.
  const struct {
    const char *column, *caption, *shown;
  } samples[] = {{"车牌号码", "车牌号码：", "京A1"},
                 {"驾驶员", "驾驶人员：", "张三"},
                 {"座位数", "座 位 数：", "5"},
                 {"备注", "备    注：", "常用"}};
  for (const auto& d : samples) {
    SCOPED_TRACE(d.column);
    QAccessibleInterface* a =
        QAccessible::queryAccessibleInterface(panel()->value(QString::fromUtf8(d.column)));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(QAccessible::Name), QString::fromUtf8(d.shown));
    EXPECT_EQ(a->text(QAccessible::Description), QString::fromUtf8(d.caption));
  }
  int values = 0;
  for (QLabel* l : panel()->findChildren<QLabel*>()) {
    // Keeps only the labels that the panel itself returns for their object name; captions and
    // other labels are passed over.
    if (l->objectName().isEmpty() || panel()->value(l->objectName()) != l) continue;
    ++values;
    EXPECT_EQ(QAccessible::queryAccessibleInterface(l)->text(QAccessible::Name), l->text())
        << l->objectName().toStdString();
  }
  // Without this count the loop would also pass if the filter matched no label at all.
  EXPECT_EQ(values, 15);
}

TEST_F(PanelTest, EnterPassesTheGateOfBrowsing) {
  // The operator exists but has no permission row yet, and a missing row counts as a refusal.
  app.exec(QStringLiteral("insert into [操作人员] values('张三','x')"));
  app.session.setSignedInOperator(QStringLiteral("张三"));
  enter(QStringLiteral("京A1"));
  EXPECT_EQ(app.doubles.messages.lastText(), QStringLiteral("对不起，您无权进行浏览车辆操作！"));
  EXPECT_EQ(panel()->shownPlate(), QString());
  app.exec(
      QStringLiteral("insert into [工作人员操作权限] ([操作人员],[系统功能类别],"
                     "[系统功能名称],[操作权限]) values('张三','车辆信息','浏览车辆',1)"));
  // The same operator passes without signing in again, so the new permission row takes effect at
  // the next Enter.
  enter(QStringLiteral("京A1"));
  EXPECT_EQ(panel()->shownPlate(), QStringLiteral("京A1"));
}

TEST_F(PanelTest, RecordTabsHoldTheShownVehiclesRowsWithinTheWholeDays) {
  // The fixed clock says 2026-12-15; the range is 12-01 to 12-15.
  dispatch("京A1", "2026-12-01 00:00:00");
  // The last second of the end day still belongs to the range, and midnight of the next day does
  // not. Of the four dispatches of 京A1, the two at the outer limits of the range count and the two
  // just beyond them do not.
  dispatch("京A1", "2026-12-15 23:59:59");
  dispatch("京A1", "2026-12-16 00:00:00");
  dispatch("京A1", "2026-11-30 23:59:59");
  dispatch("沪B2", "2026-12-05 08:00:00");
  // These rows match neither the shown plate nor any range used here, so they would appear only in
  // a tab loaded without its filters.
  dispatch("XXXYYYZZZ", "2000-01-01 00:00:00");
  app.exec(QStringLiteral("insert into [车辆档案] ([车牌号码]) values('XXXYYYZZZ')"));
  // Dates with and without a time are mixed on purpose. Compared as text, '2026-12-15 08:00:00' is
  // greater than '2026-12-15', so a plain "up to the end date" would lose it. Amounts 1, 2 and 3
  // are in the range, 4 is a day late and 5 belongs to another vehicle.
  app.exec(QStringLiteral(
      "insert into [燃料费用] ([日期],[车牌号码],[金额]) values('2026-12-01','京A1',1),"
      "('2026-12-15','京A1',2),('2026-12-15 08:00:00','京A1',3),('2026-12-16','京A1',4),"
      "('2026-12-10','沪B2',5),('2000-01-01','XXXYYYZZZ',6)"));
  app.exec(
      QStringLiteral("insert into [维修登记] ([送修日期],[车牌号码]) values('2026-12-15','京A1'),"
                     "('2026-11-30','京A1'),('2000-01-01','XXXYYYZZZ')"));
  // Empty before a vehicle is shown, with the tables' columns.
  panel()->reset();
  EXPECT_EQ(rows(0) + rows(1) + rows(2), 0);
  EXPECT_EQ(panel()->grid(1)->model()->columnCount(), 6);
  enter(QStringLiteral("京A1"));
  EXPECT_EQ(rows(0), 2);
  EXPECT_EQ(rows(1), 3);
  EXPECT_EQ(rows(2), 1);
  // A date changed requeries the shown vehicle; a start after the end
  // shows nothing and says nothing.
  panel()->startDate()->setValue(QDate(2026, 11, 30));
  // The new start day brings in the dispatch of 11-30 23:59:59 and the repair of 11-30.
  EXPECT_EQ(rows(0), 3);
  EXPECT_EQ(rows(2), 2);
  panel()->startDate()->setValue(QDate(2026, 12, 20));
  EXPECT_EQ(rows(0) + rows(1) + rows(2), 0);
  EXPECT_TRUE(app.doubles.messages.shown.isEmpty());
  // After "清除信息" the range stays the operator's; a date change with no
  // vehicle leaves the tabs empty.
  click("清除信息");
  EXPECT_EQ(panel()->startDate()->value(), QDate(2026, 12, 20));
  EXPECT_EQ(panel()->shownPlate(), QString());
  // This range covers rows of 京A1, so the empty tabs below are due to the missing vehicle and not
  // to the dates.
  panel()->startDate()->setValue(QDate(2026, 1, 1));
  EXPECT_EQ(rows(0) + rows(1) + rows(2), 0);
}

TEST_F(PanelTest, TodaysRemindersAreTheShownVehiclesDueWarningsOnly) {
  // Reminders are now due from today up to three days ahead, 12-15 to 12-18. For 京A1 that takes in
  // 12-15 and 12-18, while 12-19 is too far off and 12-14 is past.
  app.exec(QStringLiteral("update [预警提醒] set [提前提醒]=3"));
  warning("京A1", "2026-12-15");
  warning("京A1", "2026-12-18");
  warning("京A1", "2026-12-19");
  warning("京A1", "2026-12-14");
  warning("沪B2", "2026-12-16");
  enter(QStringLiteral("京A1"));
  EXPECT_EQ(rows(3), 2);
  enter(QStringLiteral("沪B2"));
  EXPECT_EQ(rows(3), 1);
  // The table holds the reminders of the shown vehicle alone: the two rows of 京A1 were replaced,
  // not added to.
  EXPECT_EQ(app.count(QStringLiteral("车辆今日提醒")), 1);
  // A date change leaves them; a reset empties the table.
  panel()->startDate()->setValue(QDate(2026, 12, 2));
  EXPECT_EQ(rows(3), 1);
  click("清除信息");
  EXPECT_EQ(app.count(QStringLiteral("车辆今日提醒")), 0);
}

TEST_F(PanelTest, ButtonsWithoutAVehicleAndThePhoto) {
  app.doubles.messages.clear();
  click("修改车辆");
  // With no vehicle shown this button does nothing, silently, whereas the photo button asks for a
  // vehicle.
  EXPECT_TRUE(app.doubles.messages.shown.isEmpty());
  EXPECT_TRUE(app.doubles.modal.shownTitles.isEmpty());
  click("车辆照片");
  EXPECT_EQ(app.doubles.messages.lastText(), QStringLiteral("请首先选择车辆！"));
  // A window that is not on screen cannot hold the focus, so the focus is required only when the
  // panel is visible.
  EXPECT_TRUE(panel()->plateBox()->hasFocus() || !panel()->isVisible());

  enter(QStringLiteral("京A1"));
  click("车辆照片");
  EXPECT_EQ(app.doubles.messages.lastText(), QStringLiteral("该车辆照片不存在！"));
  // A picture larger than the main window is placed at 0, never below.
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("big.png"));
  QImage big(3000, 2000, QImage::Format_RGB32);
  big.fill(Qt::blue);
  ASSERT_TRUE(big.save(file));
  // The vehicle is not entered again after this update, so the click itself must read the path
  // from the database.
  app.exec(QStringLiteral("update [车辆档案] set [正面照片]=:f where [车牌号码]='京A1'"),
           {{QStringLiteral("f"), file}});
  // Starts below zero, so the checks at the end also fail if the dialog never opened.
  QPoint at(-1, -1);
  // Must be queued before the click, because the dialog opens and closes within it.
  app.doubles.modal.then([&](QDialog* d) { at = d->pos(); });
  click("车辆照片");
  EXPECT_EQ(app.doubles.modal.shownTitles.last(), QStringLiteral("查看照片"));
  EXPECT_GE(at.x(), 0);
  EXPECT_GE(at.y(), 0);
}

TEST_F(PanelTest, TheVehicleSavedFromThePanelIsShown) {
  enter(QStringLiteral("京A1"));
  dispatch("京A1", "2026-12-03 08:00:00");
  panel()->endDate()->setValue(QDate(2026, 12, 15));
  // The dispatch was inserted after the vehicle was loaded; changing the date queries again and
  // brings it into the tab.
  panel()->startDate()->setValue(QDate(2026, 12, 2));
  ASSERT_EQ(rows(0), 1);
  // Both buttons open this one form, so the handlers below can reach its fields without looking at
  // the dialog they are given.
  TcldaszForm* form = app.windows().records().cldasz;
  // Changed: the values follow, the tabs stay.
  app.doubles.modal.then([&](QDialog*) {
    // The plate identifies the vehicle, so it is locked while an existing one is changed; for a
    // new one it can be typed, as below.
    EXPECT_FALSE(form->field(QStringLiteral("车牌号码"))->isEnabled());
    qobject_cast<QLineEdit*>(form->field(QStringLiteral("驾驶员")))
        ->setText(QStringLiteral("赵六"));
    EXPECT_TRUE(form->save());
  });
  click("修改车辆");
  EXPECT_EQ(value("驾驶员"), QStringLiteral("赵六"));
  EXPECT_EQ(rows(0), 1);
  // Added: shown, the tabs and reminders emptied.
  app.doubles.modal.then([&](QDialog*) {
    qobject_cast<QLineEdit*>(form->field(QStringLiteral("车牌号码")))
        ->setText(QStringLiteral("粤C3"));
    EXPECT_TRUE(form->save());
  });
  click("添加车辆");
  EXPECT_EQ(panel()->shownPlate(), QStringLiteral("粤C3"));
  EXPECT_EQ(panel()->plateBox()->text(), QStringLiteral("粤C3"));
  EXPECT_EQ(rows(0), 0);
  // The picker's plate is loaded.
  app.doubles.modal.then([&](QDialog* d) {
    auto* picker = static_cast<TxzclForm*>(d);
    // Only 沪B2 matches this text, so the choice does not depend on the order of the list.
    picker->searchBox()->setText(QStringLiteral("沪B"));
    QTest::mouseClick(picker->chooseButton(), Qt::LeftButton);
  });
  click("浏览车辆");
  EXPECT_EQ(panel()->shownPlate(), QStringLiteral("沪B2"));
}

// Long values keep the panel's places: a detail value too long for its
// column shows cut and whole in its tool tip, the four columns where they
// were; a grid cell cut at its column's width shows whole in its tool tip.
TEST_F(PanelTest, LongValuesKeepTheColumnsAndShowWholeInToolTips) {
  const QString brand = QStringLiteral("北京奔驰汽车有限公司梅赛德斯-奔驰GLC300L豪华型");
  const QString remark =
      QStringLiteral("2026年12月起由运输部统一调度，周末停放于总部地下车库B2层，钥匙由值班室保管");
  const QString slip = QStringLiteral("PC2026121000012345");
  const QString shop = QStringLiteral("北京市朝阳区东三环汽车维修服务中心");
  app.exec(QStringLiteral("insert into [车辆档案] ([车牌号码],[驾驶员],[车辆品牌],[备注]) "
                          "values('京C3','赵六',:b,:r)"),
           {{QStringLiteral("b"), brand}, {QStringLiteral("r"), remark}});
  app.exec(QStringLiteral("insert into [出车登记] ([车牌号码],[派车单号],[出车时间]) "
                          "values('京C3',:s,'2026-12-10 08:30:00')"),
           {{QStringLiteral("s"), slip}});
  app.exec(QStringLiteral("insert into [维修登记] ([车牌号码],[送修日期],[修理厂]) "
                          "values('京C3','2026-12-10',:w)"),
           {{QStringLiteral("w"), shop}});
  QWidget* main = panel()->window();
  // A fixed size, and a window really shown, give the layout real places that can be compared
  // between the two vehicles.
  main->resize(1000, 700);
  main->show();
  // Position and size of each value label, relative to the panel, picked by the same test as for
  // the accessible names.
  auto places = [this] {
    std::vector<QRect> out;
    for (QLabel* l : panel()->findChildren<QLabel*>())
      if (!l->objectName().isEmpty() && panel()->value(l->objectName()) == l)
        out.push_back(QRect(l->mapTo(panel(), QPoint(0, 0)), l->size()));
    return out;
  };
  enter(QStringLiteral("京A1"));
  // Lets the pending layout work finish; measured earlier, the places could still be the old ones.
  QCoreApplication::processEvents();
  const std::vector<QRect> shortValues = places();
  ASSERT_EQ(shortValues.size(), 15u);
  enter(QStringLiteral("京C3"));
  QCoreApplication::processEvents();
  EXPECT_EQ(places(), shortValues);
  // The label still returns the whole text; only what it paints is cut.
  EXPECT_EQ(value("车辆品牌"), brand);
  EXPECT_EQ(value("备注"), remark);

  // Sends the tool tip event directly, so the test needs no mouse resting over the widget. An
  // empty result means that no tip is showing.
  auto tipOf = [](QWidget* w, const QPoint& at) {
    QHelpEvent e(QEvent::ToolTip, at, w->mapToGlobal(at));
    QCoreApplication::sendEvent(w, &e);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
  };
  QToolTip::hideText();
  QLabel* driver = panel()->value(QStringLiteral("驾驶员"));
  EXPECT_NE(tipOf(driver, QPoint(2, 2)), QStringLiteral("赵六"));  // whole: no tip
  for (const char* column : {"车辆品牌", "备注"}) {
    QLabel* l = panel()->value(QString::fromUtf8(column));
    EXPECT_EQ(tipOf(l, QPoint(2, 2)), l->text()) << column;
  }

  // The grids keep the widths; a cut cell's tip is its whole text.
  struct Cell {
    int tab;
    const char* column;
    QString whole;
    bool cut;
  };
  const Cell cells[] = {{0, "派车单号", slip, true},
                        {0, "车牌号码", QStringLiteral("京C3"), false},
                        {2, "修理厂", shop, true}};
  for (const Cell& c : cells) {
    SCOPED_TRACE(c.column);
    DataGrid* grid = panel()->grid(c.tab);
    // Climbs from the grid to its page, then to the stack inside the tab widget, then to the tab
    // widget. The cast is unchecked, so a container added around the grid means changing this
    // chain. The tab has to be in front for its grid to be laid out.
    static_cast<QTabWidget*>(grid->parentWidget()->parentWidget()->parentWidget())
        ->setCurrentIndex(c.tab);
    int column = -1;
    for (int i = 0; i < grid->model()->columnCount(); ++i)
      if (grid->model()->headerData(i, Qt::Horizontal).toString() == QString::fromUtf8(c.column))
        column = i;
    ASSERT_GE(column, 0);
    const QModelIndex index = grid->model()->index(0, column);
    // The vehicle has one row in each of these tables, so row 0 is that row; the model must hold
    // the whole text even where the cell is cut.
    ASSERT_EQ(index.data().toString(), c.whole);
    const QRect rect = grid->visualRect(index);
    QToolTip::hideText();
    // visualRect() counts from the viewport, so the event goes there and not to the grid.
    const QString tip = tipOf(grid->viewport(), rect.center());
    if (c.cut)
      EXPECT_EQ(tip, c.whole);
    else
      EXPECT_NE(tip, c.whole);
  }
  EXPECT_EQ(panel()->grid(0)->columnWidth(1), 80);
  EXPECT_EQ(panel()->grid(2)->columnWidth(1), 80);
}

// The current reading beside the details, why each reminder is due, "已完成"
// on the tab of reminders behind its gate, and what was done on the tab
// "保养记录" and its printed list.
TEST_F(PanelTest, TheCurrentReadingDoneRemindersAndTheirRecord) {
  // The registered 12500 is what the panel must show, not this initial mileage.
  app.exec(QStringLiteral("update [车辆档案] set [初始里程]='12000' where [车牌号码]='京A1'"));
  app.exec(
      QStringLiteral("insert into [公里数登记] ([登记日期],[车牌号码],[月末里程数]) "
                     "values('2026-12-10','京A1',12500)"));
  warning("京A1", "2026-12-16");
  // Due by mileage and without a date: 12800 less the current 12500 leaves the 300 kilometres
  // checked below.
  app.exec(
      QStringLiteral("insert into [车辆预警] ([车牌号码],[预警类型],[提醒里程]) "
                     "values('京A1','换油',12800)"));
  enter(QStringLiteral("京A1"));
  EXPECT_EQ(panel()->readingValue()->text(), QStringLiteral("12500"));
  DataGrid* reminders = panel()->grid(3);
  ASSERT_EQ(rows(3), 2);
  // One day is the distance from the fixed today, 12-15, to 12-16.
  EXPECT_EQ(reminders->model()->index(0, 5).data().toString(), QStringLiteral("还有1天"));
  EXPECT_EQ(reminders->model()->index(1, 5).data().toString(), QStringLiteral("还有300公里"));
  EXPECT_EQ(rows(4), 0);
  QPushButton* done = reminders->parentWidget()->findChild<QPushButton*>(QStringLiteral("已完成"));
  ASSERT_NE(done, nullptr);

  // An operator without the permission is refused.
  app.session.setSignedInOperator(QStringLiteral("张三"));
  QTest::mouseClick(done, Qt::LeftButton);
  EXPECT_EQ(app.doubles.messages.lastText(), QStringLiteral("对不起，您无权进行预警完成操作！"));
  EXPECT_TRUE(app.doubles.modal.shownTitles.isEmpty());
  app.session.setSignedInOperator(QStringLiteral("超级用户"));

  // Records count from 0 here, so this selects the second reminder, the oil change, and the
  // inspection is the one that stays.
  app.dm.ADODS_cljrtx.setRecNo(1);
  app.doubles.modal.then([&](QDialog* d) {
    EXPECT_EQ(d->windowTitle(), QStringLiteral("预警完成"));
    // Confirmed without typing anything, so the 12500 found in the record afterwards was supplied
    // by the program from the current reading.
    QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("确定")), Qt::LeftButton);
  });
  QTest::mouseClick(done, Qt::LeftButton);
  EXPECT_EQ(rows(3), 1);
  ASSERT_EQ(rows(4), 1);
  const auto* history = panel()->grid(4)->model();
  QStringList titles, cells;
  // Cells are looked up by their column title, so the checks do not depend on the order of the
  // columns.
  for (int c = 0; c < history->columnCount(); ++c) {
    titles << history->headerData(c, Qt::Horizontal).toString();
    cells << history->index(0, c).data().toString();
  }
  EXPECT_EQ(cells.at(int(titles.indexOf(QStringLiteral("预警类型")))), QStringLiteral("换油"));
  EXPECT_EQ(cells.at(int(titles.indexOf(QStringLiteral("完成里程")))), QStringLiteral("12500"));
  EXPECT_EQ(cells.at(int(titles.indexOf(QStringLiteral("操作人员")))), QStringLiteral("超级用户"));
  // Printed through the list report.
  QStringList previews;
  // Closes the preview at once; its title is kept only to show that exactly one was opened.
  app.doubles.modal.then([&](QDialog* d) {
    previews << d->windowTitle();
    d->reject();
  });
  QTest::mouseClick(
      panel()->grid(4)->parentWidget()->findChild<QPushButton*>(QStringLiteral("打印")),
      Qt::LeftButton);
  EXPECT_EQ(previews.size(), 1);
  // Cleared: no reading, no record.
  click("清除信息");
  EXPECT_TRUE(panel()->readingValue()->text().isEmpty());
  EXPECT_EQ(rows(4), 0);
}

}  // namespace
