// Violations and accidents through the real windows: the query row with its
// driver list, adding, changing and deleting, the refusals, the accident's
// multi-line handling text and its photo.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "kit/entryform.h"
#include "kit/photo.h"
#include "kit/photopane.h"
#include "operations/operations_fixture.h"
#include "operations/sgdj.h"
#include "operations/sgjl.h"
#include "operations/wzdj.h"
#include "operations/wzjl.h"
#include "support/ui.h"
#include "support/zipreader.h"

namespace {

// Drives the violation and accident registers and their entry forms through the real windows, from
// query and entry to refusals, photos and failed writes. Rows are planted by SQL with violation()
// and accident() or saved through a form, and are then checked in the grid and in the table.
// inForm nests a form's step inside a register's step, so each step is queued before the click
// that needs it; answers for file and question dialogs are queued the same way. Both registers
// open on 2026-12-01 to 2026-12-15, and the planted dates are chosen around that range.
class IncidentsTest : public OperationsTest {
 protected:
  void SetUp() override {
    // The override replaces the base set-up, so it is called here to insert the two vehicles and
    // two drivers the lists depend on.
    OperationsTest::SetUp();
    // The accident form is handed its viewer from outside; the zoom test later looks for the
    // picture in this same window.
    w().sgdj->setPhotoViewer(w().photo);
  }
  TwzjlForm* violations() { return w().wzjl; }
  TsgjlForm* accidents() { return w().sgjl; }
  // The two forms share column names such as 车牌号码 and 驾驶员, so each has its own lookup to keep a
  // test from reaching into the wrong form.
  QWidget* vbox(const char* column) { return w().wzdj->field(QString::fromUtf8(column)); }
  QWidget* abox(const char* column) { return w().sgdj->field(QString::fromUtf8(column)); }
  // The driver is written as plain text and need not be in the driver list, which the tests use to
  // plant a driver who has gone.
  void violation(const char* date, const char* plate, const char* driver, const char* item,
                 double fine = 0) {
    app.exec(QStringLiteral("insert into [违章记录] ([违章日期],[车牌号码],[驾驶员],[违章项目],"
                            "[罚款]) values(:d,:p,:j,:i,:f)"),
             {{QStringLiteral("d"), QString::fromUtf8(date)},
              {QStringLiteral("p"), QString::fromUtf8(plate)},
              {QStringLiteral("j"), QString::fromUtf8(driver)},
              {QStringLiteral("i"), QString::fromUtf8(item)},
              {QStringLiteral("f"), fine}});
  }
  // The plate is always 京A1. An empty photo path is the stored form of an accident without a
  // photo.
  void accident(const char* date, const char* number, const char* driver, const char* photo = "") {
    app.exec(QStringLiteral("insert into [事故记录] ([事故日期],[事故编号],[车牌号码],[驾驶员],"
                            "[照片]) values(:d,:n,'京A1',:j,:z)"),
             {{QStringLiteral("d"), QString::fromUtf8(date)},
              {QStringLiteral("n"), QString::fromUtf8(number)},
              {QStringLiteral("j"), QString::fromUtf8(driver)},
              {QStringLiteral("z"), QString::fromUtf8(photo)}});
  }
  // Opens the register's form with one of its buttons and runs step in it.
  void inForm(RegisterWindow* reg, const char* button, const std::function<void()>& step) {
    // The steps run from the outside in: the register opens, its step queues the form's step, and
    // the button then opens the form that runs it. By the time this returns, both windows have
    // been left, so callers can check the table afterwards.
    inRegister(reg, [&] {
      whileShown(step);
      click(reg->button(QString::fromUtf8(button)));
    });
  }
  // These are the two fields that both forms insist on; with them filled, a save goes through.
  void fillRequired(QWidget* plate, QWidget* driver) {
    selectChoice(list(plate), QStringLiteral("京A1"));
    selectChoice(list(driver), QStringLiteral("张三"));
  }
  PhotoPane* pane() { return w().sgdj->photo(); }
  void choosePhoto(const QString& path) {
    // The file dialog's answer must be queued before the click that asks for it. An empty path
    // stands for a cancelled dialog.
    app.doubles.files.next.push_back(path);
    click(pane()->chooseButton());
  }
  // The image format follows the path's extension. The default of 60 x 40 is the size the zoom
  // test expects to find in the viewer.
  static QString picture(const QString& path, const QSize& size = {60, 40}) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    EXPECT_TRUE(image.save(path));
    return path;
  }
  // Holds the pictures and the exported workbook, and is deleted together with the test object.
  QTemporaryDir dir;
};

// The driver list holds every driver in table order, duplicates included,
// after "所有人员"; "all" is the list's first position, so a driver named
// "所有人员" is filtered like any other. Names compare as whole values.
TEST_F(IncidentsTest, TheViolationQueryFiltersByDatesPlateAndDriver) {
  app.exec(
      QStringLiteral("insert into [驾驶人员] ([姓名]) values('张三丰'),('所有人员'),('张三')"));
  // Dated on the first day of the range, which must count as inside.
  violation("2026-12-01", "京A1", "张三", "超速");
  violation("2026-12-03", "沪B2", "张三", "闯红灯");
  violation("2026-12-10", "沪B2", "张三丰", "违停");
  violation("2026-12-12", "京A1", "李四", "压线");
  violation("2026-12-14", "京A1", "所有人员", "逆行");
  // This row and the next lie just outside the range, on either side. Both carry 京A1 and 张三, so a
  // wrong limit would show in several of the cases below.
  violation("2026-11-30", "京A1", "张三", "上月");
  violation("2026-12-16", "京A1", "张三", "明天");
  const struct {
    const char* name;
    int plate;   // position in the plate list
    // SetUp's two drivers come first, then the three added here: 0 all, 1 张三, 2 李四, 3 张三丰, 4 所有人员,
    // 5 张三 again. Positions 1 and 5 give the same rows because the filter compares the name;
    // position 2 with the second plate gives none, as the only row of 李四 is on 京A1.
    int driver;  // position in the driver list
    QStringList items;
  } cases[] = {
      {"all vehicles, all drivers",
       0,
       0,
       {QStringLiteral("超速"), QStringLiteral("闯红灯"), QStringLiteral("违停"),
        QStringLiteral("压线"), QStringLiteral("逆行")}},
      {"a driver", 0, 1, {QStringLiteral("超速"), QStringLiteral("闯红灯")}},
      {"a driver whose name begins another's", 0, 3, {QStringLiteral("违停")}},
      {"a plate and a driver", 1, 1, {QStringLiteral("超速")}},
      {"the second plate and a driver", 2, 1, {QStringLiteral("闯红灯")}},
      {"a driver named 所有人员", 0, 4, {QStringLiteral("逆行")}},
      {"the duplicate name", 0, 5, {QStringLiteral("超速"), QStringLiteral("闯红灯")}},
      {"nobody's rows", 2, 2, {}},
  };
  inRegister(violations(), [&] {
    QComboBox* drivers = violations()->queryList(0);
    // Asserted, since everything below reads through this pointer.
    ASSERT_NE(drivers, nullptr);
    QStringList names;
    for (int i = 0; i < drivers->count(); ++i) names << drivers->itemText(i);
    EXPECT_EQ(names, (QStringList{QStringLiteral("所有人员"), QStringLiteral("张三"),
                                  QStringLiteral("李四"), QStringLiteral("张三丰"),
                                  QStringLiteral("所有人员"), QStringLiteral("张三")}));
    EXPECT_EQ(drivers->currentIndex(), 0);
    EXPECT_EQ(violations()->plateList()->currentText(), QStringLiteral("所有车辆"));
    // The range runs from the first of the clock's month to the clock's own day.
    EXPECT_EQ(violations()->startDate()->date(), QDate(2026, 12, 1));
    EXPECT_EQ(violations()->endDate()->date(), QDate(2026, 12, 15));
    // Five of the seven rows are listed before any query is clicked, so the default range already
    // applies on opening.
    EXPECT_EQ(gridColumn(violations(), QStringLiteral("违章项目")).size(), 5);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      // Chosen by position, because the text 所有人员 stands in the list twice and could not tell
      // "all" from the driver of that name.
      violations()->plateList()->setCurrentIndex(c.plate);
      drivers->setCurrentIndex(c.driver);
      click(violations()->queryButton());
      EXPECT_EQ(gridColumn(violations(), QStringLiteral("违章项目")), c.items);
    }
  });
}

// The accident register: its fifteen columns with the path hidden, the same
// driver filter on its own date.
TEST_F(IncidentsTest, TheAccidentRegisterHidesThePathAndFiltersTheSameWay) {
  accident("2026-12-02", "A1", "张三", "/tmp/a.jpg");
  accident("2026-12-09", "A2", "李四");
  // A November row of the same driver as A2, so the driver query below must still respect the
  // dates.
  accident("2026-11-09", "A0", "李四");
  inRegister(accidents(), [&] {
    EXPECT_EQ(accidents()->windowTitle(), QStringLiteral("事故登记"));
    auto* m = accidents()->grid()->model();
    // Asserted, because the checks below address columns up to 14.
    ASSERT_EQ(m->columnCount(), 15);
    EXPECT_EQ(m->headerData(14, Qt::Horizontal).toString(), QStringLiteral("照片"));
    // The path is hidden in the grid only; its column is still part of the model.
    EXPECT_TRUE(accidents()->grid()->isColumnHidden(14));
    EXPECT_TRUE(accidents()->grid()->isColumnHidden(0));
    EXPECT_EQ(accidents()->grid()->columnWidth(7), 150);
    EXPECT_EQ(gridColumn(accidents(), QStringLiteral("事故编号")),
              (QStringList{QStringLiteral("A1"), QStringLiteral("A2")}));
    // Position 2 is 李四, after "all" and 张三.
    accidents()->queryList(0)->setCurrentIndex(2);
    click(accidents()->queryButton());
    EXPECT_EQ(gridColumn(accidents(), QStringLiteral("事故编号")),
              QStringList{QStringLiteral("A2")});
  });
}

// Add, change and delete a violation; a save shows no message and the
// register keeps its filter.
TEST_F(IncidentsTest, AViolationIsAddedChangedAndDeleted) {
  // A row of another plate that the filter hides. It must survive both the change and the
  // deletion, and is the one row counted at the end.
  violation("2026-12-05", "沪B2", "李四", "其它");
  inRegister(violations(), [&] {
    selectChoice(violations()->plateList(), QStringLiteral("京A1"));
    click(violations()->queryButton());
    // The filter on 京A1 hides the planted row, so whatever shows up later comes from the form.
    EXPECT_EQ(shownRows(violations()), 0);
    whileShown([&] {
      EXPECT_EQ(w().wzdj->windowTitle(), QStringLiteral("违章登记"));
      EXPECT_EQ(list(vbox("车牌号码"))->currentIndex(), -1);
      EXPECT_EQ(list(vbox("驾驶员"))->currentIndex(), -1);
      EXPECT_EQ(edit(vbox("罚款"))->text(), QStringLiteral("0.00"));
      EXPECT_EQ(qobject_cast<QDateEdit*>(vbox("违章日期"))->date(), QDate(2026, 12, 15));
      fillRequired(vbox("车牌号码"), vbox("驾驶员"));
      // The outer blanks are typed on purpose; the grid and the table must both show 超速 without
      // them.
      edit(vbox("违章项目"))->setText(QStringLiteral(" 超速 "));
      edit(vbox("罚款"))->setText(QStringLiteral("200"));
      // The points field takes free text, so a remark in brackets has to survive saving and
      // reopening.
      edit(vbox("扣分"))->setText(QStringLiteral("3(待核)"));
      edit(vbox("违章地点"))->setText(QStringLiteral("长安街"));
      edit(vbox("备注"))->setText(QStringLiteral("已缴"));
      click(w().wzdj->saveButton());
      EXPECT_FALSE(w().wzdj->isVisible());
    });
    click(violations()->button(QStringLiteral("增加登记")));
    // The new row appears without another query, and the 沪B2 row stays out, so the plate filter
    // outlived the save.
    EXPECT_EQ(gridColumn(violations(), QStringLiteral("违章项目")),
              QStringList{QStringLiteral("超速")});

    whileShown([&] {
      EXPECT_EQ(list(vbox("驾驶员"))->currentText(), QStringLiteral("张三"));
      EXPECT_EQ(edit(vbox("扣分"))->text(), QStringLiteral("3(待核)"));
      selectChoice(list(vbox("驾驶员")), QStringLiteral("李四"));
      // Replaces the 200 saved before; 150.5 is read back as a number, with its fraction intact.
      edit(vbox("罚款"))->setText(QStringLiteral("150.5"));
      click(w().wzdj->saveButton());
    });
    click(violations()->button(QStringLiteral("修改")));
    EXPECT_EQ(gridColumn(violations(), QStringLiteral("驾驶员")),
              QStringList{QStringLiteral("李四")});
  });
  EXPECT_TRUE(app.doubles.messages.shown.isEmpty()) << lastMessage().toStdString();
  // Limited to the plate of the new row, so that row 0 cannot be the planted one.
  const auto rs = app.rows(
      QStringLiteral("select [车牌号码],[驾驶员],[违章项目],[违章日期] || '',[罚款],[扣分],"
                     "[违章地点],[备注] from [违章记录] where [车牌号码]='京A1'"));
  ASSERT_EQ(rs.rowCount(), 1);
  EXPECT_EQ(rs.at(0, 1), QStringLiteral("李四"));
  EXPECT_EQ(rs.at(0, 2), QStringLiteral("超速"));
  EXPECT_EQ(rs.at(0, 3), QStringLiteral("2026-12-15"));  // a valid date, no time of day
  EXPECT_DOUBLE_EQ(rs.at(0, 4).toDouble(), 150.5);
  EXPECT_EQ(rs.at(0, 5), QStringLiteral("3(待核)"));
  EXPECT_EQ(rs.at(0, 7), QStringLiteral("已缴"));

  inRegister(violations(), [&] {
    // Filtered again after reopening, which leaves the new row as the only one the delete button
    // can act on.
    selectChoice(violations()->plateList(), QStringLiteral("京A1"));
    click(violations()->queryButton());
    // The answer to the delete question has to be waiting before the click.
    app.doubles.messages.answerNext(true);
    click(violations()->button(QStringLiteral("删除")));
    EXPECT_EQ(shownRows(violations()), 0);
  });
  EXPECT_EQ(app.count(QStringLiteral("违章记录")), 1);
}

// A date typed that does not exist never reaches the data file: the box
// holds a valid date, stored as a date without a time of day.
TEST_F(IncidentsTest, TypedDatesReachTheFileAsValidDates) {
  // One date with a day its month lacks, one with month and day both too high, and one of zeros
  // only.
  for (const char* typed : {"2026-02-30", "2026-13-45", "0000-00-00"}) {
    SCOPED_TRACE(typed);
    // Each round starts from an empty table, so the single row found afterwards is this round's.
    app.exec(QStringLiteral("delete from [违章记录]"));
    QString shown;
    inForm(violations(), "增加登记", [&] {
      fillRequired(vbox("车牌号码"), vbox("驾驶员"));
      auto* date = qobject_cast<QDateEdit*>(vbox("违章日期"));
      date->setFocus();
      // Typing starts in the year section, so that the digits run through year, month and day in
      // the order of the typed text.
      date->setSelectedSection(QDateTimeEdit::YearSection);
      // Only digits are sent, 20260230 for the first case; the box itself moves from section to
      // section as they come in.
      QTest::keyClicks(date, QString::fromLatin1(typed).remove(QLatin1Char('-')));
      QTest::keyClick(date, Qt::Key_Tab);
      EXPECT_TRUE(date->date().isValid());
      // Which valid date the box settles on is left open. What counts is that the table gets
      // exactly the date shown, and the text comparison would also catch a time of day behind it.
      shown = date->date().toString(QStringLiteral("yyyy-MM-dd"));
      click(w().wzdj->saveButton());
    });
    const auto rs = app.rows(QStringLiteral("select [违章日期] || '' from [违章记录]"));
    ASSERT_EQ(rs.rowCount(), 1);
    EXPECT_EQ(rs.at(0, 0), shown);
    EXPECT_TRUE(QDate::fromString(shown, QStringLiteral("yyyy-MM-dd")).isValid());
  }
}

// Both forms check the plate, then the driver: the error icon, the focus on
// the list, nothing written. A row whose driver has gone opens with no
// driver chosen and is refused until one is.
TEST_F(IncidentsTest, BlankPlateOrDriverIsRefusedInBothForms) {
  struct FormCase {
    const char* name;
    RegisterWindow* reg;
    // Wraps the lookup of the form concerned, so that one loop can address the same column in
    // either form.
    std::function<QWidget*(const char*)> box;
    QPushButton* save;
    const char* table;
  };
  const FormCase forms[] = {
      {"violation", violations(), [this](const char* c) { return vbox(c); }, w().wzdj->saveButton(),
       "违章记录"},
      {"accident", accidents(), [this](const char* c) { return abox(c); }, w().sgdj->saveButton(),
       "事故记录"},
  };
  for (const auto& f : forms) {
    SCOPED_TRACE(f.name);
    app.doubles.messages.clear();
    inForm(f.reg, "增加登记", [&] {
      // Nothing is filled in yet, and still only the plate is reported; the driver gets its turn
      // once a plate is chosen.
      click(f.save);
      EXPECT_EQ(QApplication::focusWidget(), f.box("车牌号码"));
      selectChoice(list(f.box("车牌号码")), QStringLiteral("京A1"));
      click(f.save);
      EXPECT_EQ(QApplication::focusWidget(), f.box("驾驶员"));
      EXPECT_TRUE(f.box("驾驶员")->isVisible());
    });
    // Two refused saves give two messages in this order, so neither save reported both fields at
    // once.
    EXPECT_EQ(app.doubles.messages.texts(), (QStringList{QStringLiteral("车牌号码不能为空！"),
                                                         QStringLiteral("驾驶员不能为空！")}));
    EXPECT_EQ(lastIcon(), platform::Icon::Error);
    EXPECT_EQ(app.count(QString::fromUtf8(f.table)), 0);
  }

  // Planted only now, because the loop above expects both tables to be empty.
  violation("2026-12-05", "京A1", "王五", "超速");
  accident("2026-12-05", "A1", "王五");
  for (const auto& f : forms) {
    SCOPED_TRACE(f.name);
    app.doubles.messages.clear();
    inForm(f.reg, "修改", [&] {
      EXPECT_EQ(list(f.box("驾驶员"))->currentIndex(), -1);
      click(f.save);
      EXPECT_EQ(lastMessage(), QStringLiteral("驾驶员不能为空！"));
      selectChoice(list(f.box("驾驶员")), QStringLiteral("李四"));
      click(f.save);
    });
    // The refusal remains the only message; the save that followed it was silent.
    EXPECT_EQ(app.doubles.messages.texts(), QStringList{QStringLiteral("驾驶员不能为空！")});
    EXPECT_EQ(app.rows(QStringLiteral("select [驾驶员] from [%1]").arg(QString::fromUtf8(f.table)))
                  .at(0, 0),
              QStringLiteral("李四"));
  }
}

// Accident numbers may be empty and repeat; the handling text keeps its
// inner line breaks, loses the blanks at its ends and exports as one cell.
TEST_F(IncidentsTest, AccidentsKeepTheirNumbersAndTheHandlingText) {
  // The empty number and D-7 are each saved twice, so a required or a unique number would fail on
  // the first, second or last round.
  for (const char* number : {"", "", "D-7", "D-7"}) {
    inForm(accidents(), "增加登记", [&] {
      auto* note = w().sgdj->findChild<QLabel*>(QStringLiteral("处理文件号"));
      ASSERT_NE(note, nullptr);
      EXPECT_EQ(note->text(), QStringLiteral("（处理文件号）"));
      fillRequired(abox("车牌号码"), abox("驾驶员"));
      edit(abox("事故编号"))->setText(QString::fromUtf8(number));
      edit(abox("保险赔偿金额"))->setText(QStringLiteral("1234.5"));
      auto* handling = qobject_cast<QPlainTextEdit*>(abox("处理情况"));
      ASSERT_NE(handling, nullptr);
      // Blanks and line breaks stand at both ends and one break in the middle; only the middle one
      // may be kept.
      handling->setPlainText(QStringLiteral("  \n交警到场\n双方协商 \n"));
      // Enter in the handling box starts a new line.
      handling->setFocus();
      handling->moveCursor(QTextCursor::End);
      QTest::keyClick(handling, Qt::Key_Return);
      // Return must stay in the box. Were it taken as a key for moving on, the focus would have
      // gone to another field.
      EXPECT_EQ(QApplication::focusWidget(), handling);
      click(w().sgdj->saveButton());
    });
  }
  EXPECT_TRUE(app.doubles.messages.shown.isEmpty()) << lastMessage().toStdString();
  const auto rs = app.rows(QStringLiteral(
      "select [事故编号],[处理情况],[保险赔偿金额],[照片] from [事故记录] order by [编号]"));
  ASSERT_EQ(rs.rowCount(), 4);
  // In the order of saving, which the query's ordering has to reproduce.
  const QStringList numbers{QString(), QString(), QStringLiteral("D-7"), QStringLiteral("D-7")};
  for (int r = 0; r < 4; ++r) {
    EXPECT_EQ(rs.at(r, 0).toString(), numbers[r]);
    // The Return key added one more break at the end, and it is trimmed together with the others.
    EXPECT_EQ(rs.at(r, 1), QStringLiteral("交警到场\n双方协商"));
    EXPECT_DOUBLE_EQ(rs.at(r, 2).toDouble(), 1234.5);
    EXPECT_EQ(rs.at(r, 3).toString(), QString());  // no photo: empty path
  }

  const QString xlsx = dir.filePath(QStringLiteral("事故.xlsx"));
  inRegister(accidents(), [&] {
    // The path for the export is queued before the click, as for a photo.
    app.doubles.files.next.push_back(xlsx);
    click(accidents()->button(QStringLiteral("导出")));
  });
  // An xlsx file is a zip archive, and its shared texts are kept in xl/sharedStrings.xml, in
  // elements named t.
  const QMap<QString, QByteArray> zip = testsupport::readZip(xlsx);
  QXmlStreamReader strings(zip.value(QStringLiteral("xl/sharedStrings.xml")));
  QStringList shared;
  while (!strings.atEnd())
    if (strings.readNext() == QXmlStreamReader::StartElement && strings.name() == u"t")
      shared << strings.readElementText();
  // The match is against a whole entry, so the text with its break must have been written as a
  // single string and not as two.
  EXPECT_TRUE(shared.contains(QStringLiteral("交警到场\n双方协商")));
}

// Photo cases: refusals keep the previous path, a large picture shows at
// the pane's size, an awkward path comes back on reopening, and "放大"
// names what is missing.
TEST_F(IncidentsTest, TheAccidentPhotoIsChosenRefusedStoredAndZoomed) {
  const QString good = picture(dir.filePath(QStringLiteral("现场 照片 一.png")));
  const QString text = dir.filePath(QStringLiteral("notes.jpg"));
  {
    // The inner block closes the file, and so writes it out, before the form tries to read it. The
    // name promises a JPEG, but the content is plain text.
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture at all\n");
  }
  const QString empty = dir.filePath(QStringLiteral("empty.jpg"));
  {
    // Opening for writing is enough to create the file with a length of zero.
    QFile f(empty);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  const QString big = dir.filePath(QStringLiteral("camera.jpg"));
  {
    // Decoded at three bytes a pixel, 8160 x 6120 comes to about 150 MB, far larger than the pane
    // that has to show it.
    QImage image(8160, 6120, QImage::Format_RGB888);
    image.fill(Qt::darkGreen);
    ASSERT_TRUE(image.save(big, "JPG", 10));
  }

  inForm(accidents(), "增加登记", [&] {
    EXPECT_EQ(pane()->chooseButton()->text(), QStringLiteral("选择"));
    EXPECT_EQ(pane()->clearButton()->text(), QStringLiteral("清理"));
    EXPECT_EQ(pane()->zoomButton()->text(), QStringLiteral("放大"));
    // Both positions are mapped into the form's coordinates, as widgets with different parents
    // cannot be compared directly; the pane must lie to the right of the field.
    EXPECT_GT(pane()->mapTo(w().sgdj, QPoint()).x(), abox("定损人")->mapTo(w().sgdj, QPoint()).x());
    fillRequired(abox("车牌号码"), abox("驾驶员"));

    // Clicked before any photo is chosen: the message asks for one and no viewer opens.
    click(pane()->zoomButton());
    EXPECT_EQ(lastMessage(), QStringLiteral("请首先选择照片！"));
    EXPECT_EQ(lastIcon(), platform::Icon::Warning);

    choosePhoto(good);
    EXPECT_EQ(app.doubles.files.lastFolder, PhotoPane::startFolder());
    ASSERT_TRUE(pane()->hasPicture());
    for (const QString& bad : {text, empty}) {
      SCOPED_TRACE(bad.toStdString());
      app.doubles.messages.clear();
      choosePhoto(bad);
      EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("所选文件不是可以显示的照片！")));
      EXPECT_EQ(lastIcon(), platform::Icon::Warning);
      // Neither the path nor the picture of the earlier choice may be lost when the new file is
      // refused.
      EXPECT_EQ(pane()->path(), good);
      EXPECT_TRUE(pane()->hasPicture());
    }
    choosePhoto(QString());  // cancelled
    EXPECT_EQ(pane()->path(), good);

    app.doubles.messages.clear();
    choosePhoto(big);
    EXPECT_TRUE(app.doubles.messages.shown.isEmpty());
    ASSERT_TRUE(pane()->hasPicture());
    // The shown pixmap is no wider than its label, so the picture was scaled down and not merely
    // cut off.
    EXPECT_LE(pane()->picture()->pixmap().width(), pane()->picture()->width());
    click(pane()->clearButton());
    EXPECT_EQ(pane()->path(), QString());
    EXPECT_FALSE(pane()->hasPicture());
    // Chosen again after clearing, so that the save below has a path to store.
    choosePhoto(big);
    click(w().sgdj->saveButton());
  });
  EXPECT_EQ(app.rows(QStringLiteral("select [照片] from [事故记录]")).at(0, 0), big);

  // Changing to the path with blanks and Chinese characters; reopened, the
  // picture loads again, and "放大" shows it in the viewer.
  inForm(accidents(), "修改", [&] {
    EXPECT_EQ(pane()->path(), big);
    choosePhoto(good);
    click(w().sgdj->saveButton());
  });
  EXPECT_EQ(app.rows(QStringLiteral("select [照片] from [事故记录]")).at(0, 0), good);
  // Emptied so that the titles checked below belong to the next visit only.
  app.doubles.modal.shownTitles.clear();
  inForm(accidents(), "修改", [&] {
    EXPECT_EQ(pane()->path(), good);
    EXPECT_TRUE(pane()->hasPicture());
    click(pane()->zoomButton());
    // The viewer holds the picture at its own 60 x 40 and not at the size used in the pane.
    EXPECT_EQ(w().photo->picture()->pixmap().size(), QSize(60, 40));
    // Leaves by the cancel button, so the row keeps the path saved before.
    testsupport::clickButton(w().sgdj, QStringLiteral("取消"));
  });
  // The register and its form carry the same title, which therefore appears twice before the
  // viewer's.
  EXPECT_EQ(app.doubles.modal.shownTitles,
            (QStringList{QStringLiteral("事故登记"), QStringLiteral("事故登记"),
                         QStringLiteral("查看照片")}));

  // The file gone: an empty box, the path kept and saved again; "放大"
  // says so and shows nothing.
  ASSERT_TRUE(QFile::remove(good));
  app.doubles.messages.clear();
  app.doubles.modal.shownTitles.clear();
  inForm(accidents(), "修改", [&] {
    EXPECT_EQ(pane()->path(), good);
    EXPECT_FALSE(pane()->hasPicture());
    click(pane()->zoomButton());
    EXPECT_EQ(lastMessage(), QStringLiteral("照片文件不存在或无法打开！"));
    EXPECT_EQ(lastIcon(), platform::Icon::Warning);
    click(w().sgdj->saveButton());
  });
  // Only the register and the form were shown; a third title would mean that the viewer opened
  // without a picture.
  EXPECT_EQ(app.doubles.modal.shownTitles.size(), 2);
  EXPECT_EQ(app.doubles.messages.texts(),
            QStringList{QStringLiteral("照片文件不存在或无法打开！")});
  // Saving while the file is gone must not blank the stored path.
  EXPECT_EQ(app.rows(QStringLiteral("select [照片] from [事故记录]")).at(0, 0), good);
}

// A write the engine refuses keeps either form open and its register's
// rows in the grid.
TEST_F(IncidentsTest, AFailedWriteLeavesTheRegistersRowsInTheGrid) {
  violation("2026-12-05", "京A1", "张三", "超速");
  accident("2026-12-05", "A1", "张三");
  // A trigger that aborts before each update makes the engine itself refuse the write. One arg
  // call fills both places of %1, so each trigger is named after its table.
  for (const char* table : {"违章记录", "事故记录"})
    app.exec(QStringLiteral("create trigger [拒绝_%1] before update on [%1] begin select "
                            "raise(abort, '磁盘已满'); end")
                 .arg(QString::fromUtf8(table)));
  const struct {
    RegisterWindow* reg;
    QWidget* form;
    QPushButton* save;
  } cases[] = {{violations(), w().wzdj, w().wzdj->saveButton()},
               {accidents(), w().sgdj, w().sgdj->saveButton()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reg->windowTitle().toStdString());
    app.doubles.messages.clear();
    inRegister(c.reg, [&] {
      whileShown([&] {
        // Saved without an edit; the update is sent all the same and runs into the trigger.
        click(c.save);
        EXPECT_TRUE(c.form->isVisible());
      });
      click(c.reg->button(QStringLiteral("修改")));
      // Read after the form has been left: the failed write must have neither emptied the grid nor
      // closed the dataset behind it.
      EXPECT_EQ(shownRows(c.reg), 1);
      EXPECT_TRUE(c.reg->dataset().isOpen());
    });
    // Only the engine's own words are looked for, since the message may hold more text around
    // them.
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("磁盘已满"))) << lastMessage().toStdString();
    EXPECT_EQ(lastIcon(), platform::Icon::Error);
  }
}

}  // namespace
