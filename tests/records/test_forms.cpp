// The described entry forms of the records against the schema and the
// windows built from them; the vehicle form's own checks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "engine/error.h"
#include "kit/entryform.h"
#include "kit/formspec.h"
#include "records/cldasz.h"
#include "records/descriptions.h"
#include "records/jsrysz.h"
#include "records/records_fixture.h"
#include "support/fixture.h"

namespace {

// Checks the described entry forms from three sides: their generated statements run on a real data
// file, their windows hold a widget for each described field, and saving through them stores or
// refuses what was typed. RolledBack is thrown inside a transaction after a statement has
// succeeded, so that nothing is kept; an SQL error would be of another type and fail the
// expectation. The tests that save call prepareAdd or prepareChange first, queue the user's steps
// with modal.then, and then call showForm, which runs them.
struct RolledBack {};

TEST(RecordForms, DescriptionsFitTheSchemaAndTheirStatementsRun) {
  testsupport::WindowsApp app;
  const auto& forms = records::descriptions().forms;
  ASSERT_FALSE(forms.empty());
  EXPECT_EQ(formSpecProblems(forms, &app.dm), QStringList());
  // Every parameter of the generated statements is bound and every column
  // is the data file's: the engine runs both on an empty record.
  for (const FormSpec* f : forms) {
    SCOPED_TRACE(f->caption.toStdString());
    // The update is given an empty key value, so it need not hit a row. What counts is that the
    // engine accepts the text together with its parameters.
    for (const FormStatement& st :
         {insertStatement(*f, {}), updateStatement(*f, {}, engine::Value())}) {
      SCOPED_TRACE(st.sql.toStdString());
      EXPECT_THROW(app.dm.mainADOC.transaction([&] {
        app.dm.mainADOC.execute(st.sql, st.params);
        throw RolledBack{};
      }),
                   RolledBack);
    }
  }
}

TEST(RecordForms, EveryDescribedFieldIsInItsWindow) {
  testsupport::WindowsApp app;
  for (const FormSpec* f : records::descriptions().forms) {
    SCOPED_TRACE(f->caption.toStdString());
    int windowsOfForm = 0;
    // Naming the base class limits the list to the windows of this subsystem; the combined set
    // also has those of KitWindows.
    for (QObject* w : app.windows().RecordsWindows::windows()) {
      // Meta objects are compared by address, so a window counts if it is exactly the described
      // class, not one derived from it.
      if (w->metaObject() != f->window) continue;
      ++windowsOfForm;
      auto* window = static_cast<QWidget*>(w);
      EXPECT_EQ(window->windowTitle(), f->caption);
      for (const auto& field : f->fields) {
        QWidget* box = window->findChild<QWidget*>(field.name());
        EXPECT_NE(box, nullptr) << field.column.toStdString();
        if (box && !field.required.isEmpty()) {
          // A required field that is disabled could not be filled in. Asking relative to the
          // window leaves the window's own state out of the answer.
          EXPECT_TRUE(box->isEnabledTo(window));
        }
      }
    }
    // Each described form is one window of the subsystem's set.
    EXPECT_EQ(windowsOfForm, 1);
  }
}

class VehicleFormTest : public testsupport::WindowsTest {
 protected:
  TcldaszForm* form() { return app.windows().cldasz; }
  void setPlate(const QString& plate) {
    qobject_cast<QLineEdit*>(form()->field(QStringLiteral("车牌号码")))->setText(plate);
  }
  void clickSave() {
    QTest::mouseClick(form()->findChild<QPushButton*>(QStringLiteral("保存")), Qt::LeftButton);
  }
};

TEST_F(VehicleFormTest, APlateDifferingOnlyInTheCaseOfLatinLettersIsADuplicate) {
  app.exec(QStringLiteral("insert into [车辆档案] ([车牌号码]) values('京A12345')"));
  // 京a12345 equals the stored 京A12345 once case is ignored, and the leading space of the second
  // plate is dropped before comparing. 京b12345 differs in its letter and 沪a12345 in its first
  // character, so both are saved.
  const struct {
    const char* plate;
    bool refused;
  } cases[] = {{"京a12345", true}, {" 京A12345", true}, {"京b12345", false}, {"沪a12345", false}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.plate);
    // Cleared for each case; otherwise an accepted plate would still show the message of the
    // refused one before it.
    app.doubles.messages.clear();
    form()->prepareAdd(CallerMode::MainWindow);
    app.doubles.modal.then([&](QDialog*) {
      setPlate(QString::fromUtf8(k.plate));
      clickSave();
      EXPECT_EQ(form()->isVisible(), k.refused);
      // A refused form stays open, so it is closed here before the next case prepares it again.
      if (k.refused) form()->reject();
    });
    form()->showForm();
    EXPECT_EQ(app.doubles.messages.lastText(),
              k.refused ? QStringLiteral("重复的车牌号码！") : QString());
  }
  // Stored as typed.
  EXPECT_EQ(app.rows(QStringLiteral("select group_concat([车牌号码]) from [车辆档案]")).at(0, 0),
            QStringLiteral("京A12345,京b12345,沪a12345"));
}

TEST_F(VehicleFormTest, ChangingAVehicleDeletedMeanwhileSavesNothing) {
  app.exec(QStringLiteral("insert into [车辆档案] ([车牌号码],[备注]) values('京A1','旧')"));
  const auto rs = app.rows(QStringLiteral("select * from [车辆档案]"));
  // The record is copied from the row before the row is deleted, so the form opens on a vehicle
  // that is no longer there.
  Record vehicle;
  for (int c = 0; c < rs.columns.size(); ++c) vehicle[rs.columns[c]] = rs.at(0, c);
  app.exec(QStringLiteral("delete from [车辆档案]"));
  bool handed = false;
  // The signal must stay silent when the update finds no row, or a listener would take over a
  // vehicle that was not saved.
  QObject::connect(form(), &TcldaszForm::vehicleSaved, [&] { handed = true; });
  form()->prepareChange(vehicle, CallerMode::MainWindow);
  app.doubles.modal.then([&](QDialog*) {
    qobject_cast<QLineEdit*>(form()->field(QStringLiteral("备注")))->setText(QStringLiteral("新"));
    clickSave();
    EXPECT_TRUE(form()->isVisible());
    form()->reject();
  });
  form()->showForm();
  EXPECT_EQ(app.doubles.messages.lastText(),
            QStringLiteral("该记录已被修改或删除，未保存任何内容。"));
  EXPECT_FALSE(handed);
  EXPECT_EQ(app.count(QStringLiteral("车辆档案")), 0);
}

// Dates typed key by key into the empty date boxes of new records, then
// Enter, as a user does; the record holds the date as typed.
TEST(RecordForms, TypedDatesAreStoredAsTyped) {
  // 2023 is no leap year, so 2023-02-29 leaves the column null. Eight digits without dashes are
  // read as year, month and day, and 2001-7-8 is filled up to 2001-07-08.
  const struct {
    bool vehicle;
    const char* column;
    const char* keys;
    const char* stored;  // empty: nothing stored
  } cases[] = {
      {true, "购入日期", "2022-03-09", "2022-03-09"},
      {true, "购入日期", "20220309", "2022-03-09"},
      {true, "购入日期", "2023-02-29", ""},
      {false, "出生日期", "1985-06-12", "1985-06-12"},
      {false, "入职时间", "2022-03-09", "2022-03-09"},
      {false, "领证日期", "2001-7-8", "2001-07-08"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(std::string(k.column) + " " + k.keys);
    // A new application for each case starts with an empty table, which is why exactly one row can
    // be expected at the end.
    testsupport::WindowsApp app;
    QDialog* form = k.vehicle ? static_cast<QDialog*>(app.windows().cldasz)
                              : static_cast<QDialog*>(app.windows().jsrysz);
    auto field = [&](const char* column) {
      const QString c = QString::fromUtf8(column);
      return k.vehicle ? app.windows().cldasz->field(c) : app.windows().jsrysz->field(c);
    };
    RecordForm* rf = k.vehicle ? static_cast<RecordForm*>(app.windows().cldasz)
                               : static_cast<RecordForm*>(app.windows().jsrysz);
    rf->prepareAdd(CallerMode::MainWindow);
    app.doubles.modal.then([&](QDialog*) {
      // The plate or the name is the field without which the form refuses to save; the same text
      // serves for both.
      qobject_cast<QLineEdit*>(field(k.vehicle ? "车牌号码" : "姓名"))
          ->setText(QStringLiteral("京A1"));
      auto* box = qobject_cast<DateBox*>(field(k.column));
      ASSERT_NE(box, nullptr);
      ASSERT_TRUE(box->isNull());
      // The keys go to whichever widget has the focus, and that needs an active window, so the
      // window is activated and the box focused before typing.
      QApplication::setActiveWindow(form);
      box->setFocus(Qt::TabFocusReason);
      QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(k.keys));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("保存")), Qt::LeftButton);
      // This holds for the impossible date too: the date is dropped and the record is saved
      // without it.
      EXPECT_FALSE(form->isVisible());
    });
    rf->showForm();
    const auto rs =
        app.rows(QStringLiteral("select [%1] from [%2]")
                     .arg(QString::fromUtf8(k.column),
                          k.vehicle ? QStringLiteral("车辆档案") : QStringLiteral("驾驶人员")));
    ASSERT_EQ(rs.rowCount(), 1);
    EXPECT_EQ(rs.at(0, 0).toDate().toString(Qt::ISODate).toStdString(), k.stored);
    // The first character of an empty string is zero, so null is expected exactly where the table
    // has no stored date.
    EXPECT_EQ(rs.at(0, 0).isNull(), !*k.stored);
  }
}

}  // namespace
