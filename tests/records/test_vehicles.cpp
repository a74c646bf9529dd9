// The vehicle archive: entry form, search, deletion with all records,
// lookup lists, photos and the printed list, through the real windows.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "engine/error.h"
#include "kit/jbxxszs.h"
#include "kit/photo.h"
#include "kit/photopane.h"
#include "logic/schema.h"
#include "records/clda.h"
#include "records/cldareport.h"
#include "records/cldasz.h"
#include "records/jbxxsz.h"
#include "records/records_fixture.h"
#include "records/vehicles.h"
#include "reports/render/renderer.h"
#include "reports/render/rows.h"
#include "support/fixture.h"

namespace {

class VehicleTest : public testsupport::WindowsTest {
 protected:
  Windows& w() { return app.windows(); }
  TcldaForm* reg() { return w().clda; }
  TcldaszForm* form() { return w().cldasz; }
  // ASSERT_NE returns from this helper only. For a field that is not a QLineEdit the test is
  // marked failed, but the calling step goes on with the text unset.
  void setText(const QString& column, const QString& text) {
    auto* e = qobject_cast<QLineEdit*>(form()->field(column));
    ASSERT_NE(e, nullptr) << column.toStdString();
    e->setText(text);
  }
  // Writes straight to the file, so neither the form's trimming nor its duplicate check applies.
  // Call it before inRegister, so that the register lists the row when it opens.
  void addVehicle(const QString& plate, const QString& dept = QString(),
                  const QString& remark = QString()) {
    app.exec(
        QStringLiteral("insert into [车辆档案] ([车牌号码],[所属部门],[备注]) values(:p,:d,:r)"),
        {{QStringLiteral("p"), plate}, {QStringLiteral("d"), dept}, {QStringLiteral("r"), remark}});
  }
  // Reads the display text of column 0, top to bottom, so the order of the rows is part of what a
  // comparison checks. A null plate appears as an empty string.
  QStringList gridPlates() {
    QStringList out;
    auto* m = reg()->grid()->model();
    for (int r = 0; r < m->rowCount(); ++r) out << m->index(r, 0).data().toString();
    return out;
  }
  // Opens the archive and runs step while it is shown.
  void inRegister(const std::function<void()>& step) {
    // Queued before openRegister, which shows the dialog and comes back after the step has run.
    // The lambda holds step by reference, so it must not stay queued beyond this call.
    app.doubles.modal.then([&](QDialog*) { step(); });
    reg()->openRegister();
  }
  void click(QWidget* b) { QTest::mouseClick(b, Qt::LeftButton); }
  // Looks the button up by object name, and findChild gives null when the form has no push button
  // of that name.
  QPushButton* formButton(const QString& name) { return form()->findChild<QPushButton*>(name); }
};

// The second refused plate has blanks around a stored one: it is a duplicate only if trimming
// comes before the check.
TEST_F(VehicleTest, AddTrimsAndRefusesEmptyAndDuplicatePlates) {
  addVehicle(QStringLiteral("京A12345"));
  inRegister([&] {
    const struct {
      const char* plate;
      const char* message;
    } refused[] = {{"   ", "车牌号码不能为空！"}, {"  京A12345 ", "重复的车牌号码！"}};
    for (const auto& k : refused) {
      SCOPED_TRACE(k.plate);
      // Each case expects exactly one message, so those of the case before have to go first.
      app.doubles.messages.clear();
      // The refused form is still visible when this step ends. The scripted dialog returns all the
      // same, which lets the loop open the form again for the next plate.
      app.doubles.modal.then([&](QDialog*) {
        setText(QStringLiteral("车牌号码"), QString::fromUtf8(k.plate));
        click(formButton(QStringLiteral("保存")));
        EXPECT_TRUE(form()->isVisible());  // stays open
        EXPECT_TRUE(form()->field(QStringLiteral("车牌号码"))->hasFocus());
      });
      click(reg()->button(QStringLiteral("增加车辆")));
      ASSERT_EQ(app.doubles.messages.shown.size(), 1);
      EXPECT_EQ(app.doubles.messages.shown[0].text, QString::fromUtf8(k.message));
      EXPECT_EQ(app.doubles.messages.shown[0].icon, platform::Icon::Error);
    }
    // Now a plate that is accepted. Plate and load are typed with outer blanks, which must be gone
    // from both the grid and the file.
    app.doubles.modal.then([&](QDialog*) {
      setText(QStringLiteral("车牌号码"), QStringLiteral(" 沪B777 "));
      setText(QStringLiteral("载重"), QStringLiteral(" 1.5吨 "));
      setText(QStringLiteral("驾驶员"), QStringLiteral("张三"));
      click(formButton(QStringLiteral("保存")));
      EXPECT_FALSE(form()->isVisible());
    });
    click(reg()->button(QStringLiteral("增加车辆")));
    // The grid is read while the register is still open, so the save itself must have refreshed
    // it.
    EXPECT_EQ(gridPlates(), (QStringList{QStringLiteral("京A12345"), QStringLiteral("沪B777")}));
  });
  const auto rs = app.rows(QStringLiteral("select * from [车辆档案] where [车牌号码]='沪B777'"));
  ASSERT_EQ(rs.rowCount(), 1);
  EXPECT_EQ(rs.value(0, QStringLiteral("载重")).toString(), QStringLiteral("1.5吨"));
  // Price and date were never typed: the price reads as 0 and the date stays null.
  EXPECT_DOUBLE_EQ(rs.value(0, QStringLiteral("购入价格")).toDouble(), 0.0);
  EXPECT_TRUE(rs.value(0, QStringLiteral("购入日期")).isNull());
  // The seeded vehicle and the accepted one make two, so the refused attempts left no row behind.
  EXPECT_EQ(app.count(QStringLiteral("车辆档案")), 2);
}

// Typed plates lose control characters and keep valid Unicode before the
// duplicate check and the file: "N\0c" and "N\0b" are the plates Nc and Nb,
// a lone surrogate is stored as U+FFFD, and the grid shows what the file
// holds.
TEST_F(VehicleTest, TypedPlatesAreCheckedAndStoredAsTheFileHoldsThem) {
  const QChar nul(0);
  const QString nc = QStringLiteral("N") + nul + QStringLiteral("c");
  // nc and nb are alike up to the NUL. If anything on the way stopped reading there, both would be
  // the plate N and the second would be refused as a duplicate.
  const QString nb = QStringLiteral("N") + nul + QStringLiteral("b");
  // 0xD800 is the first half of a surrogate pair, but a plain "1" follows it, so the string is not
  // valid UTF-16.
  const QString lone = QStringLiteral("京") + QChar(0xD800) + QStringLiteral("1");
  inRegister([&] {
    for (const QString& plate : {nc, nb, lone}) {
      // Traced as hex because the plates contain characters that do not print.
      SCOPED_TRACE(plate.toUtf8().toHex().toStdString());
      app.doubles.messages.clear();
      app.doubles.modal.then([&](QDialog*) {
        setText(QStringLiteral("车牌号码"), plate);
        click(formButton(QStringLiteral("保存")));
        EXPECT_FALSE(form()->isVisible());
      });
      click(reg()->button(QStringLiteral("增加车辆")));
      EXPECT_TRUE(app.doubles.messages.shown.isEmpty())
          << app.doubles.messages.lastText().toStdString();
    }
    QStringList file;
    const auto rs =
        app.rows(QStringLiteral("select [车牌号码] from [车辆档案] order by [车牌号码]"));
    for (int r = 0; r < rs.rowCount(); ++r) file << rs.at(r, 0).toString();
    // Typed as Nc, Nb and then the 京 plate, but the query sorts by plate, so Nb comes first. The
    // grid is compared with this same sorted list.
    EXPECT_EQ(file, (QStringList{QStringLiteral("Nb"), QStringLiteral("Nc"),
                                 QStringLiteral("京") + QChar(QChar::ReplacementCharacter) +
                                     QStringLiteral("1")}));
    EXPECT_EQ(gridPlates(), file);
  });
}

// The stored brand is not among the two lookup rows and the colour table has no rows, so neither
// list can select the vehicle's value. Saving then overwrites both values with nothing, while the
// remark and the date come through.
TEST_F(VehicleTest, ChangeKeepsThePlateAndMissingLookupsSaveEmpty) {
  app.exec(QStringLiteral("insert into [车辆品牌] ([车辆品牌]) values('东风'),('解放')"));
  app.exec(
      QStringLiteral("insert into [车辆档案] ([车牌号码],[车辆品牌],[车辆颜色],[购入日期],"
                     "[购入价格]) values('京A1','已删除品牌','红','2020-05-06',123.45)"));
  inRegister([&] {
    app.doubles.modal.then([&](QDialog*) {
      // The plate identifies the vehicle, so it cannot be edited in a change.
      EXPECT_FALSE(form()->field(QStringLiteral("车牌号码"))->isEnabled());
      auto* brand = form()->lookupList(TcldaszForm::Brand);
      // Only the two lookup rows are listed: the vehicle's own unknown brand is not added to them,
      // and index -1 means nothing is chosen.
      EXPECT_EQ(brand->count(), 2);
      EXPECT_EQ(brand->currentIndex(), -1);
      EXPECT_EQ(qobject_cast<QLineEdit*>(form()->field(QStringLiteral("购入价格")))->text(),
                QStringLiteral("123.45"));
      setText(QStringLiteral("备注"), QStringLiteral("改过"));
      click(formButton(QStringLiteral("保存")));
    });
    click(reg()->button(QStringLiteral("修改")));
  });
  const auto rs = app.rows(QStringLiteral("select * from [车辆档案]"));
  ASSERT_EQ(rs.rowCount(), 1);
  EXPECT_EQ(rs.value(0, QStringLiteral("车牌号码")).toString(), QStringLiteral("京A1"));
  EXPECT_EQ(rs.value(0, QStringLiteral("车辆品牌")).toString(), QString());
  EXPECT_EQ(rs.value(0, QStringLiteral("车辆颜色")).toString(), QString());
  EXPECT_EQ(rs.value(0, QStringLiteral("备注")).toString(), QStringLiteral("改过"));
  EXPECT_EQ(rs.value(0, QStringLiteral("购入日期")).toDate(), QDate(2020, 5, 6));
}

// Saves without touching the date box. A box that fell back to some default day would write that
// day into a vehicle that had no purchase date.
TEST_F(VehicleTest, NullPurchaseDateRoundTrips) {
  addVehicle(QStringLiteral("京A1"));
  inRegister([&] {
    app.doubles.modal.then([&](QDialog*) {
      auto* date = qobject_cast<DateBox*>(form()->field(QStringLiteral("购入日期")));
      ASSERT_NE(date, nullptr);
      EXPECT_TRUE(date->isNull());
      click(formButton(QStringLiteral("保存")));
    });
    click(reg()->button(QStringLiteral("修改")));
  });
  EXPECT_TRUE(app.rows(QStringLiteral("select [购入日期] from [车辆档案]")).at(0, 0).isNull());
}

// 运输部 is found in the department of 京A1 and in the remark of 京A2. The quote must neither break the
// SQL nor be lost, and finds O'Neil. As a LIKE wildcard % would match all three rows, but taken
// literally it matches none. An empty text lists everything again.
TEST_F(VehicleTest, SearchCoversTheTenColumnsLiterally) {
  addVehicle(QStringLiteral("京A1"), QStringLiteral("运输部"));
  addVehicle(QStringLiteral("京A2"), QStringLiteral("行政部"), QStringLiteral("借给运输部"));
  addVehicle(QStringLiteral("京A3"), QStringLiteral("行政部"), QStringLiteral("O'Neil 的车"));
  inRegister([&] {
    const struct {
      const char* text;
      QStringList plates;
    } cases[] = {
        {"运输部", {QStringLiteral("京A1"), QStringLiteral("京A2")}},
        {"'", {QStringLiteral("京A3")}},
        {"%", {}},
        {"", {QStringLiteral("京A1"), QStringLiteral("京A2"), QStringLiteral("京A3")}},
    };
    for (const auto& k : cases) {
      SCOPED_TRACE(k.text);
      reg()->searchBox()->setText(QString::fromUtf8(k.text));
      click(reg()->queryButton());
      EXPECT_EQ(gridPlates(), k.plates);
    }
    // The printed list follows the search.
    reg()->searchBox()->setText(QStringLiteral("运输部"));
    click(reg()->queryButton());
    // Renders from the archive's dataset while the register is open and filtered, which is what
    // makes the print follow the search.
    const auto page = w().cldareport->render(app.dm.ADODS_clda);
    QStringList printed;
    // Plates are picked by position: cells of data rows (row 0 and up) whose left edge is below
    // 12, which is the first column.
    for (const auto& p : page.pages)
      for (const auto& item : p.items)
        if (item.role == reports::PageItem::Role::Cell && item.rect.left() < 12 && item.row >= 0)
          printed << item.text;
    EXPECT_EQ(printed, (QStringList{QStringLiteral("京A1"), QStringLiteral("京A2")}));
  });
  EXPECT_TRUE(app.doubles.messages.shown.isEmpty());
}

// Fills and counts the tables that name a plate. The list is taken from the declared schema, so a
// table added there with a 车牌号码 column is covered without a change here.
class VehicleDeleteTest : public VehicleTest {
 protected:
  // The declared tables other than the archive whose rows name a plate.
  static QStringList tablesWithPlates() {
    QStringList out;
    for (const auto& t : logic::schemaTables())
      if (t.name != QStringLiteral("车辆档案") && t.column(QStringLiteral("车牌号码")))
        out << t.name;
    return out;
  }
  // One row of plate in every table that refers to vehicles.
  void rowsEverywhere(const QString& plate) {
    // Only the plate is given, so every such table must accept a row whose other columns are left
    // out. The table name is joined into the SQL because a parameter cannot stand for a name.
    for (const QString& t : tablesWithPlates())
      app.exec(QStringLiteral("insert into [") + t + QStringLiteral("] ([车牌号码]) values(:p)"),
               {{QStringLiteral("p"), plate}});
  }
  qint64 rowsOf(const QString& table, const QString& plate) {
    return app
        .rows(QStringLiteral("select count(*) from [") + table +
                  QStringLiteral("] where [车牌号码]=:p"),
              {{QStringLiteral("p"), plate}})
        .at(0, 0)
        .toLongLong();
  }
};

// Two vehicles get the same rows, so that a delete which forgot to filter by plate would show up
// as missing rows of 京A2.
TEST_F(VehicleDeleteTest, RemovesTheSeventeenTablesRowsAndKeepsWarnings) {
  addVehicle(QStringLiteral("京A1"));
  addVehicle(QStringLiteral("京A2"));
  rowsEverywhere(QStringLiteral("京A1"));
  rowsEverywhere(QStringLiteral("京A2"));
  inRegister([&] {
    // Answers no to the next question only. The second click has no queued answer, and the
    // scripted message box then confirms.
    app.doubles.messages.answerNext(false);
    click(reg()->button(QStringLiteral("删除")));
    EXPECT_EQ(gridPlates().size(), 2);
    click(reg()->button(QStringLiteral("删除")));  // 京A1, the current row
    EXPECT_EQ(gridPlates(), QStringList{QStringLiteral("京A2")});
  });
  // The messages are not cleared between the clicks, so the first one is the question that was
  // answered no.
  EXPECT_EQ(
      app.doubles.messages.shown.first().text,
      QStringLiteral("此车辆的出车记录、维修记录、规费记录等所有信息将全部删除！确定删除吗？"));
  // Every table declared a vehicle's loses the plate's rows; the others
  // (warnings, reminders, totals) keep them.
  for (const QString& t : tablesWithPlates()) {
    // The schema's own flag decides what is expected: 0 rows of 京A1 where the table belongs to the
    // vehicle, and the 1 seeded row where it does not.
    const bool owned = logic::tableDef(t).belongsToVehicle();
    EXPECT_EQ(rowsOf(t, QStringLiteral("京A1")), owned ? 0 : 1) << t.toStdString();
    EXPECT_EQ(rowsOf(t, QStringLiteral("京A2")), 1) << t.toStdString();
  }
  // Fixes the number of tables in the delete sequence, so that adding or dropping one also fails
  // here.
  EXPECT_EQ(logic::movementTables().size(), 17);
  EXPECT_EQ(rowsOf(QStringLiteral("车辆档案"), QStringLiteral("京A1")), 0);
}

// The delete must be all or nothing. Raise(abort) undoes only the failing statement, so the ten
// earlier deletes come back only if the whole sequence runs in one transaction that is rolled
// back.
TEST_F(VehicleDeleteTest, FailureHalfwayLeavesEveryTableIntact) {
  addVehicle(QStringLiteral("京A1"));
  // The refusing trigger fires for each deleted row, so 事故记录 needs a row of this plate. With an
  // empty table the delete would go through.
  rowsEverywhere(QStringLiteral("京A1"));
  // The eleventh table of the sequence refuses; ten were deleted before it.
  app.exec(
      QStringLiteral("create trigger [refuse] before delete on [事故记录] "
                     "begin select raise(abort, 'disk I/O error'); end"));
  inRegister([&] {
    click(reg()->button(QStringLiteral("删除")));
    EXPECT_EQ(gridPlates(), QStringList{QStringLiteral("京A1")});
  });
  // The question comes first and the error second, and the error carries the engine's own text.
  ASSERT_EQ(app.doubles.messages.shown.size(), 2);
  EXPECT_EQ(app.doubles.messages.shown[1].icon, platform::Icon::Error);
  EXPECT_TRUE(app.doubles.messages.shown[1].text.contains(QStringLiteral("disk I/O error")));
  for (const QString& t : logic::movementTables())
    EXPECT_EQ(rowsOf(t, QStringLiteral("京A1")), 1) << t.toStdString();
  EXPECT_EQ(rowsOf(QStringLiteral("车辆档案"), QStringLiteral("京A1")), 1);
}

// A vehicle of an older file without a plate can be addressed by neither
// change nor delete: each says so, and the grid and the file keep it.
TEST_F(VehicleDeleteTest, ANullPlateIsRefusedByChangeAndDeleteAndStaysListed) {
  addVehicle(QStringLiteral("京A1"));
  app.exec(QStringLiteral("insert into [车辆档案] ([车牌号码],[备注]) values(null,'无牌')"));
  const QString noChange = QStringLiteral("车牌号码为空的记录不能修改，请用数据恢复或数据清理处理");
  const QString noDelete = QStringLiteral("车牌号码为空的记录不能删除，请用数据恢复或数据清理处理");
  inRegister([&] {
    const QStringList listed = gridPlates();
    ASSERT_EQ(listed.size(), 2);
    // The null plate is shown as empty text, and a null QString compares equal to an empty one, so
    // indexOf finds its row wherever the grid sorts it.
    reg()->grid()->selectRow(int(listed.indexOf(QString())));
    // Confirms that selecting the row moved the dataset too, and that the plate there is really
    // null rather than empty text.
    ASSERT_TRUE(reg()->dataset().field(QStringLiteral("车牌号码")).isNull());
    // The register itself is already among the shown dialogs, so the count is compared with its
    // value here, not with zero. An unchanged count proves that the form never opened.
    const int formsBefore = int(app.doubles.modal.shownDialogs.size());
    click(reg()->button(QStringLiteral("修改")));
    // Activating a row is a second way into a change, so the same refusal is expected twice.
    emit reg()->grid()->rowActivated();
    click(reg()->button(QStringLiteral("删除")));
    // Just three texts: the delete is refused before its confirming question is asked.
    EXPECT_EQ(app.doubles.messages.texts(), (QStringList{noChange, noChange, noDelete}));
    for (const auto& box : app.doubles.messages.shown) EXPECT_EQ(box.icon, platform::Icon::Error);
    EXPECT_EQ(int(app.doubles.modal.shownDialogs.size()), formsBefore);
    EXPECT_EQ(gridPlates(), listed);
    EXPECT_TRUE(reg()->dataset().field(QStringLiteral("车牌号码")).isNull());
    // Underneath, the dataset refuses such a row too, and keeps it.
    EXPECT_THROW(reg()->dataset().deleteCurrent(), engine::EngineError);
    EXPECT_EQ(gridPlates(), listed);
  });
  EXPECT_EQ(app.rows(QStringLiteral("select count(*) from [车辆档案]")).at(0, 0).toLongLong(), 2);
}

TEST_F(VehicleTest, LookupCloseRefreshesOnlyTheCallingListAndTitleBarCloseNothing) {
  app.exec(QStringLiteral("insert into [车辆颜色] ([车辆颜色]) values('红')"));
  // Prepared first, then shown with plain show(), so that the test goes on with the form visible
  // and can click its lookup buttons itself.
  form()->prepareAdd(CallerMode::Register);
  form()->show();
  auto* colour = form()->lookupList(TcldaszForm::Colour);
  auto* brand = form()->lookupList(TcldaszForm::Brand);
  // Chooses 红 so that losing the choice can be seen after the list is refilled.
  colour->setCurrentIndex(0);
  // Add a colour and a brand through the name dialog, leave by "关闭".
  auto addName = [&](int tab, const QString& name) {
    app.doubles.modal.then([&, name](QDialog*) {
      w().jbxxszs->nameBox()->setText(QStringLiteral("  ") + name + QStringLiteral(" "));
      click(w().jbxxszs->findChild<QPushButton*>(QStringLiteral("保存")));
    });
    // The tab decides which list gets the name, 3 for colours and 0 for brands, so it is set
    // before 增加 is clicked. The name is typed with outer blanks, and 蓝 is read back below without
    // them.
    w().jbxxsz->tabs()->setCurrentIndex(tab);
    click(w().jbxxsz->findChild<QPushButton*>(QStringLiteral("增加")));
  };
  app.doubles.modal.then([&](QDialog*) {
    addName(3, QStringLiteral("蓝"));
    addName(0, QStringLiteral("东风"));
    click(w().jbxxsz->findChild<QPushButton*>(QStringLiteral("关闭")));
  });
  click(form()->lookupButton(TcldaszForm::Colour));
  EXPECT_EQ(colour->count(), 2);
  EXPECT_EQ(colour->currentIndex(), -1);  // the earlier choice is lost
  EXPECT_EQ(brand->count(), 0);           // not the calling list
  EXPECT_EQ(app.rows(QStringLiteral("select [车辆颜色] from [车辆颜色] where [编号]=2")).at(0, 0),
            QStringLiteral("蓝"));
  // The dataset behind the colour list is closed again once the list is filled.
  EXPECT_FALSE(app.dm.ADODS_clys.isOpen());

  // The title-bar close refreshes nothing.
  app.doubles.modal.then([&](QDialog*) { addName(3, QStringLiteral("绿")); });
  click(form()->lookupButton(TcldaszForm::Colour));
  // The file now has three colours, but the list still shows the two from its last refresh,
  // because this step ended without clicking 关闭.
  EXPECT_EQ(colour->count(), 2);
  EXPECT_FALSE(app.dm.ADODS_clys.isOpen());
  EXPECT_EQ(app.count(QStringLiteral("车辆颜色")), 3);

  // An empty name is refused.
  app.doubles.messages.clear();
  // The outer step runs in the lookup window and the inner one in the name dialog that 增加 opens
  // from it, so the inner one is queued before that click.
  app.doubles.modal.then([&](QDialog*) {
    app.doubles.modal.then([&](QDialog*) {
      w().jbxxszs->nameBox()->setText(QStringLiteral("   "));
      click(w().jbxxszs->findChild<QPushButton*>(QStringLiteral("保存")));
      EXPECT_TRUE(w().jbxxszs->isVisible());
    });
    click(w().jbxxsz->findChild<QPushButton*>(QStringLiteral("增加")));
  });
  click(form()->lookupButton(TcldaszForm::Colour));
  EXPECT_EQ(app.doubles.messages.lastText(), QStringLiteral("名称不能为空！"));
  EXPECT_EQ(app.count(QStringLiteral("车辆颜色")), 3);
}

TEST_F(VehicleTest, PhotoPathsAreStoredAndAMissingFileKeepsItsPath) {
  // A real image file is needed, as the pane reports a picture only when it has one to show.
  const QString pic = app.folder.paths.folder + QStringLiteral("front.png");
  QImage img(40, 30, QImage::Format_RGB32);
  img.fill(Qt::red);
  ASSERT_TRUE(img.save(pic));
  addVehicle(QStringLiteral("京A1"));
  app.exec(QStringLiteral("update [车辆档案] set [侧面照片]=:p"),
           {{QStringLiteral("p"), QString(app.folder.paths.folder + QStringLiteral("gone.jpg"))}});
  inRegister([&] {
    app.doubles.modal.then([&](QDialog*) {
      // The side photo's file does not exist, so its pane is empty. Saving must still write the
      // path back and not take the empty pane for a cleared photo.
      EXPECT_FALSE(form()->sidePhoto()->hasPicture());
      // The path the scripted file dialog will return, queued before the click that opens it.
      app.doubles.files.next.push_back(pic);
      click(form()->frontPhoto()->chooseButton());
      EXPECT_TRUE(form()->frontPhoto()->hasPicture());
      click(formButton(QStringLiteral("保存")));
    });
    click(reg()->button(QStringLiteral("修改")));
  });
  EXPECT_EQ(app.doubles.files.lastFolder, PhotoPane::startFolder());
  auto rs = app.rows(QStringLiteral("select [正面照片],[侧面照片] from [车辆档案]"));
  EXPECT_EQ(rs.at(0, 0).toString(), pic);
  EXPECT_EQ(rs.at(0, 1).toString(), app.folder.paths.folder + QStringLiteral("gone.jpg"));

  // Clearing a photo empties the stored path only; the image file on disk stays.
  inRegister([&] {
    app.doubles.modal.then([&](QDialog*) {
      click(form()->frontPhoto()->clearButton());
      click(formButton(QStringLiteral("保存")));
    });
    click(reg()->button(QStringLiteral("修改")));
  });
  rs = app.rows(QStringLiteral("select [正面照片] from [车辆档案]"));
  EXPECT_EQ(rs.at(0, 0).toString(), QString());
  EXPECT_TRUE(QFile::exists(pic));
}

// Each axis is half the spare room, and 0 when the picture is larger: (800-400)/2 = 200 and
// (600-300)/2 = 150, while a width of 1000 gives 0 and leaves the height's 150 alone. The last
// case is one pixel too large each way, where rounding down would give -1.
TEST(PhotoPlacement, CentresButNeverGoesNegative) {
  const struct {
    QSize caller, picture;
    QPoint at;
  } cases[] = {{{800, 600}, {400, 300}, {200, 150}},
               {{800, 600}, {1000, 300}, {0, 150}},
               {{800, 600}, {400, 900}, {200, 0}},
               {{800, 600}, {801, 601}, {0, 0}}};
  for (const auto& k : cases) EXPECT_EQ(photoPlacement(k.caller, k.picture), k.at);
}

}  // namespace

namespace {

TEST_F(VehicleTest, FromTheMainWindowTheSavedVehicleIsHandedToItsOpener) {
  app.exec(QStringLiteral("insert into [车辆品牌] ([车辆品牌]) values('东风')"));
  Record handed;
  int calls = 0;
  bool added = false;
  // Counts the calls as well as keeping the values, so that a save which signals twice is noticed.
  QObject::connect(form(), &TcldaszForm::vehicleSaved, [&](const Record& r, bool a) {
    handed = r;
    added = a;
    ++calls;
  });
  form()->prepareAdd(CallerMode::MainWindow);
  app.doubles.modal.then([&](QDialog*) {
    setText(QStringLiteral("车牌号码"), QStringLiteral(" 京C9 "));
    form()->lookupList(TcldaszForm::Brand)->setCurrentIndex(0);
    qobject_cast<DateBox*>(form()->field(QStringLiteral("购入日期")))->setValue(QDate(2024, 2, 3));
    click(formButton(QStringLiteral("保存")));
  });
  form()->showForm();
  ASSERT_EQ(calls, 1);
  EXPECT_TRUE(added);
  EXPECT_EQ(handed.value(QStringLiteral("车牌号码")).toString(), QStringLiteral("京C9"));
  EXPECT_EQ(handed.value(QStringLiteral("车辆品牌")).toString(), QStringLiteral("东风"));
  EXPECT_EQ(handed.value(QStringLiteral("购入日期")).toString(), QStringLiteral("2024-02-03"));
  EXPECT_EQ(app.count(QStringLiteral("车辆档案")), 1);
  // The archive register was not open and is not touched.
  EXPECT_FALSE(app.dm.ADODS_clda.isOpen());

  // A change hands the values over too, flagged as not added.
  const auto row = app.rows(QStringLiteral("select * from [车辆档案]"));
  Record vehicle;
  // Copies the saved row, column by column, into the record that prepareChange takes.
  for (int c = 0; c < row.columns.size(); ++c) vehicle[row.columns[c]] = row.at(0, c);
  form()->prepareChange(vehicle, CallerMode::MainWindow);
  // Saves without an edit: the values are handed over even so. Since added was true from the first
  // save, false can only come from this second signal.
  app.doubles.modal.then([&](QDialog*) { click(formButton(QStringLiteral("保存"))); });
  form()->showForm();
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(added);
}

}  // namespace
