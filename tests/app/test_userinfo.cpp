// Organisation details: closing the window writes the one row back and
// renames the running program's organisation.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <functional>

#include "app/app_fixture.h"
#include "app/userinfo.h"

namespace {

// Follows the order of the form's boxes, so box 0 is the organisation name, and row() lists its
// values in this order too.
const QStringList kColumns = {QStringLiteral("用户名称"), QStringLiteral("联系地址"),
                              QStringLiteral("联系电话"), QStringLiteral("邮政编码"),
                              QStringLiteral("Email")};

// Drives the form as a user would through a queued callback, then compares the single details row
// with the name the session holds.
class UserinfoTest : public testsupport::WindowsTest {
 protected:
  // Queue first, then run: the callback acts on the open form and has to close it itself for the
  // save to happen.
  void openWith(const std::function<void(TuserinfoForm&)>& actions) {
    app.doubles.modal.then([actions](QDialog* d) { actions(*static_cast<TuserinfoForm*>(d)); });
    app.windows().dialogs().userinfo->run();
  }
  // Gives an empty list unless there is exactly one row. Values are fetched by column name, so the
  // table's own column order does not matter, and a null reads as an empty string.
  QStringList row() {
    const auto rs = app.rows(QStringLiteral("select * from [用户信息]"));
    QStringList out;
    if (rs.rowCount() == 1)
      for (const QString& c : kColumns) out << rs.value(0, c).toString();
    return out;
  }
};

TEST_F(UserinfoTest, ClosingWritesEveryBoxTrimmedAndRenamesTheOrganisation) {
  app.exec(
      QStringLiteral("update [用户信息] set [用户名称]=' 旧单位 ',[联系地址]='  路1号',"
                     "[联系电话]=null,[邮政编码]='100000 ',[Email]='a@b.cn'"));
  QSignalSpy renamed(&app.session, &Session::organisationChanged);
  openWith([&](TuserinfoForm& f) {
    QStringList shown;
    for (QLineEdit* box : f.boxes()) shown << box->text();
    // The boxes show the stored text untrimmed, and the null telephone as empty; trimming happens
    // on the way back to the table.
    EXPECT_EQ(shown, QStringList({QStringLiteral(" 旧单位 "), QStringLiteral("  路1号"), QString(),
                                  QStringLiteral("100000 "), QStringLiteral("a@b.cn")}));
    f.boxes()[0]->setText(QStringLiteral("  新单位  "));
    f.close();
    EXPECT_FALSE(f.isVisible());
  });
  // Just the name was edited, yet the address and the postcode lose their spaces too: closing
  // writes all five boxes.
  EXPECT_EQ(row(), QStringList({QStringLiteral("新单位"), QStringLiteral("路1号"), QString(),
                                QStringLiteral("100000"), QStringLiteral("a@b.cn")}));
  EXPECT_EQ(app.session.organisationName(), QStringLiteral("新单位"));
  ASSERT_EQ(renamed.count(), 1);
  EXPECT_EQ(renamed.first().first().toString(), QStringLiteral("新单位"));
  EXPECT_TRUE(app.doubles.messages.shown.isEmpty());
}

TEST_F(UserinfoTest, WithoutARowNothingIsWrittenButTheRunningNameFollows) {
  // With no row to update, saving neither inserts one nor reports an error, and the session still
  // takes the trimmed name.
  app.exec(QStringLiteral("delete from [用户信息]"));
  openWith([&](TuserinfoForm& f) {
    for (QLineEdit* box : f.boxes()) EXPECT_TRUE(box->text().isEmpty());
    f.boxes()[0]->setText(QStringLiteral("运输公司 "));
    f.close();
  });
  EXPECT_EQ(app.count(QStringLiteral("用户信息")), 0);
  EXPECT_EQ(app.session.organisationName(), QStringLiteral("运输公司"));
}

TEST_F(UserinfoTest, EnterMovesToTheNextBoxAndTheFocusedBoxIsHighlighted) {
  openWith([&](TuserinfoForm& f) {
    // Without an active window the boxes would not report focus, and the key press could not be
    // seen to move it.
    QApplication::setActiveWindow(&f);
    QLineEdit* name = f.boxes()[0];
    QLineEdit* address = f.boxes()[1];
    name->setFocus();
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_TRUE(address->hasFocus());
    EXPECT_EQ(address->palette().color(QPalette::Base), QColor(0, 255, 255));
    EXPECT_EQ(address->palette().color(QPalette::Text), QColor(0, 0, 255));
    // The highlight must also leave the box that lost the focus.
    EXPECT_NE(name->palette().color(QPalette::Base), QColor(0, 255, 255));
    EXPECT_EQ(name->palette().color(QPalette::Text), QColor(0, 0, 0));
    f.close();
  });
}

}  // namespace

namespace {

TEST_F(UserinfoTest, AFailedSaveShowsTheEngineMessageAndStillCloses) {
  app.session.setOrganisationName(QStringLiteral("旧名称"));
  // The trigger fires for each row updated, so the save fails only while the details row exists.
  app.exec(
      QStringLiteral("create trigger t before update on [用户信息] "
                     "begin select raise(abort,'database is locked'); end"));
  bool closed = false;
  openWith([&](TuserinfoForm& f) {
    f.boxes().first()->setText(QStringLiteral("新名称"));
    f.close();
    closed = !f.isVisible();
  });
  EXPECT_TRUE(closed);
  EXPECT_TRUE(app.doubles.messages.lastText().contains(QStringLiteral("database is locked")));
  // A failed write keeps the running name too, so the session does not get ahead of the table.
  EXPECT_EQ(app.session.organisationName(), QStringLiteral("旧名称"));
}

}  // namespace
