// Password change and re-login: what is stored, what must be typed, and
// what the session holds afterwards.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <functional>

#include "app/app_fixture.h"
#include "app/changemm.h"
#include "app/passwordcheck.h"
#include "app/relogin.h"
#include "logic/password.h"
#include "support/ui.h"

namespace {

using platform::Icon;

void click(QWidget* dialog, const QString& caption) {
  testsupport::clickButton(dialog, caption);
}

// Each test arranges rows and session state, queues a callback that plays the user in the next
// modal dialog, runs that dialog, then checks the stored password, the session and the recorded
// messages.
class PasswordTest : public testsupport::WindowsTest {
 protected:
  // The windows first: the login window signs in its first operator.
  void SetUp() override { app.windows(); }

  // An operator of an earlier data file: the password stored plain.
  void arrangePlain(const QString& name, const QString& password) {
    // Writes the text as given, with no trimming or hashing, so a test can set up passwords whose
    // spaces and case matter.
    app.exec(QStringLiteral("insert into [操作人员] ([操作人员],[操作密码]) values(:n,:p)"),
             {{QStringLiteral("n"), name}, {QStringLiteral("p"), password}});
  }
  // Returns a null string unless exactly one row carries the name. A null password also comes back
  // as an empty string, so a test that must tell null from empty has to read the cell itself.
  QString stored(const QString& name) {
    const auto rs =
        app.rows(QStringLiteral("select [操作密码] from [操作人员] where [操作人员]=:n"),
                 {{QStringLiteral("n"), name}});
    return rs.rowCount() == 1 ? rs.at(0, 0).toString() : QString();
  }

  // The callback must be queued before run(), because it is what acts on the dialog while that is
  // open. The cast is unchecked: the next modal dialog has to be the change form, so queue one
  // callback for each run.
  void changeWith(const std::function<void(TchangemmForm&)>& actions) {
    app.doubles.modal.then([actions](QDialog* d) { actions(*static_cast<TchangemmForm*>(d)); });
    app.windows().dialogs().changemm->run();
  }
  // Works as changeWith does, for the re-login form. Expectations inside the callback see the
  // dialog while it is still open; those after the call see what it left behind.
  void reloginWith(const std::function<void(TreloginForm&)>& actions) {
    app.doubles.modal.then([actions](QDialog* d) { actions(*static_cast<TreloginForm*>(d)); });
    app.windows().dialogs().relogin->run();
  }
};

TEST_F(PasswordTest, ChangeStoresTheTrimmedNewPasswordHashedAndTakesTheOldOneExactly) {
  // The old password is stored with its spaces and must be typed with them, while the new one
  // loses its outer spaces before it is hashed: "  new pw  " is kept as the hash of "new pw",
  // inner space included.
  arrangePlain(QStringLiteral("李四"), QStringLiteral(" old "));
  app.session.setSignedInOperator(QStringLiteral("李四"));
  changeWith([&](TchangemmForm& f) {
    EXPECT_EQ(f.operatorName(), QStringLiteral("李四"));
    EXPECT_TRUE(f.oldBox()->text().isEmpty());
    f.oldBox()->setText(QStringLiteral(" old "));
    f.newBox()->setText(QStringLiteral("  new pw  "));
    click(&f, QStringLiteral("确定"));
    EXPECT_FALSE(f.isVisible());
  });
  EXPECT_TRUE(app.doubles.messages.shown.isEmpty())
      << app.doubles.messages.lastText().toStdString();
  const QString hash = stored(QStringLiteral("李四"));
  EXPECT_TRUE(logic::isHashedPassword(hash));
  EXPECT_TRUE(logic::verifyPassword(hash, QStringLiteral("new pw")));
  EXPECT_FALSE(logic::verifyPassword(hash, QStringLiteral("  new pw  ")));
}

TEST_F(PasswordTest, ChangeRefusesAnEmptyNewOrAWrongOldPasswordAndKeepsTheStoredOne) {
  arrangePlain(QStringLiteral("李四"), QStringLiteral(" old "));
  // One attempt: who is signed in, what is typed, the message expected, and whether the
  // old-password box is emptied. That last flag also decides where the focus must land.
  struct Case {
    const char* signedIn;
    const char* typedOld;
    const char* typedNew;
    const char* message;
    bool oldCleared;
  };
  // The first case has both boxes wrong and expects the empty-password message, so the new
  // password is checked first, and three spaces count as empty. The next two show that the old
  // password is compared with its spaces and case: neither "old" nor " OLD " matches " old ". The
  // last two type 李四's password for another operator and for a name without a row; both get the
  // same message as a wrong password.
  const Case cases[] = {
      {"李四", "wrong", "   ", "操作密码不能为空！", false},
      {"李四", "old", "new", "您输入的原密码不正确，无法更改！", true},
      {"李四", " OLD ", "new", "您输入的原密码不正确，无法更改！", true},
      {"超级用户", " old ", "new", "您输入的原密码不正确，无法更改！", true},
      {"无此人", " old ", "new", "您输入的原密码不正确，无法更改！", true},
  };
  const QString superBefore = stored(QStringLiteral("超级用户"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typedOld);
    // Messages pile up across the loop, so they are cleared for the count of one below to hold in
    // each case.
    app.doubles.messages.clear();
    app.session.setSignedInOperator(QString::fromUtf8(c.signedIn));
    changeWith([&](TchangemmForm& f) {
      f.oldBox()->setText(QString::fromUtf8(c.typedOld));
      f.newBox()->setText(QString::fromUtf8(c.typedNew));
      click(&f, QStringLiteral("确定"));
      // A failing ASSERT returns from this lambda alone, so the cancelling click at its end is
      // skipped while the loop outside carries on.
      ASSERT_EQ(app.doubles.messages.shown.size(), 1);
      EXPECT_EQ(app.doubles.messages.lastText(), QString::fromUtf8(c.message));
      EXPECT_EQ(app.doubles.messages.shown.last().icon, Icon::Error);
      EXPECT_TRUE(f.isVisible());
      EXPECT_EQ(f.oldBox()->text().isEmpty(), c.oldCleared);
      // Focus goes to the box that needs retyping: the emptied old one after a mismatch, the new
      // one when it was blank.
      EXPECT_EQ(f.focusWidget(), c.oldCleared ? f.oldBox() : f.newBox());
      click(&f, QStringLiteral("取消"));
    });
    EXPECT_EQ(stored(QStringLiteral("李四")), QStringLiteral(" old "));
    // Compared as stored text, so even a rehash of the same password would show up here.
    EXPECT_EQ(stored(QStringLiteral("超级用户")), superBefore);
  }
}

TEST_F(PasswordTest, SuperUserChangesItsOwnHashedPassword) {
  app.session.setSignedInOperator(QStringLiteral("超级用户"));
  changeWith([&](TchangemmForm& f) {
    f.oldBox()->setText(logic::Settings::defaultInitialSuperUserPassword());
    f.newBox()->setText(QStringLiteral("s3cret"));
    click(&f, QStringLiteral("确定"));
  });
  EXPECT_TRUE(app.doubles.messages.shown.isEmpty())
      << app.doubles.messages.lastText().toStdString();
  EXPECT_TRUE(logic::verifyPassword(stored(QStringLiteral("超级用户")), QStringLiteral("s3cret")));
}

TEST_F(PasswordTest, ReloginReportsAnUnknownNameUntilANameIsChosen) {
  arrangePlain(QStringLiteral("李四"), QStringLiteral("pw"));
  app.session.setSignedInOperator(QStringLiteral("李四"));
  reloginWith([&](TreloginForm& f) {
    QComboBox* list = f.operatorList();
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->currentIndex(), 0);
    // The index is taken while both names are listed and is used again after the row is deleted,
    // which works because the open list is not reloaded.
    const int superUser = list->findText(QStringLiteral("超级用户"));
    ASSERT_GE(superUser, 0);
    // The chosen operator disappears before "登陆".
    list->setCurrentIndex(list->findText(QStringLiteral("李四")));
    app.exec(QStringLiteral("delete from [操作人员] where [操作人员]='李四'"));
    click(&f, QStringLiteral("登陆"));
    // The failed attempt drops the selection, so the second click runs with no name chosen and
    // must give the same message rather than sign anyone in.
    EXPECT_EQ(list->currentIndex(), -1);
    EXPECT_EQ(f.focusWidget(), list);
    click(&f, QStringLiteral("登陆"));
    EXPECT_EQ(app.doubles.messages.texts(),
              QStringList({QStringLiteral("查无此人！"), QStringLiteral("查无此人！")}));

    list->setCurrentIndex(superUser);
    f.passwordBox()->setText(logic::Settings::defaultInitialSuperUserPassword());
    click(&f, QStringLiteral("登陆"));
    EXPECT_FALSE(f.isVisible());
  });
  EXPECT_EQ(app.doubles.messages.shown.size(), 2);
  EXPECT_EQ(app.session.signedInOperator(), QStringLiteral("超级用户"));
}

TEST_F(PasswordTest, ReloginRefusesAWrongPasswordAndRehashesAPlainOne) {
  arrangePlain(QStringLiteral("李四"), QStringLiteral("pw 1"));
  app.session.setSignedInOperator(QStringLiteral("超级用户"));
  app.session.setOrganisationName(QStringLiteral("车队"));
  // The spies are attached after the session is prepared, so they count just the signals that
  // re-login causes.
  QSignalSpy operatorChanges(&app.session, &Session::operatorChanged);
  QSignalSpy organisationChanges(&app.session, &Session::organisationChanged);
  reloginWith([&](TreloginForm& f) {
    f.operatorList()->setCurrentIndex(f.operatorList()->findText(QStringLiteral("李四")));
    // Differs from the stored "pw 1" by the inner space alone, which is enough to be refused. The
    // refusal must leave both the session and the plain password untouched.
    f.passwordBox()->setText(QStringLiteral("pw1"));
    click(&f, QStringLiteral("登陆"));
    EXPECT_EQ(app.doubles.messages.lastText(), QStringLiteral("您输入的密码不对，不能登陆！"));
    EXPECT_TRUE(f.passwordBox()->text().isEmpty());
    EXPECT_EQ(f.focusWidget(), f.passwordBox());
    EXPECT_EQ(app.session.signedInOperator(), QStringLiteral("超级用户"));
    EXPECT_EQ(stored(QStringLiteral("李四")), QStringLiteral("pw 1"));

    f.passwordBox()->setText(QStringLiteral("pw 1"));
    click(&f, QStringLiteral("登陆"));
    EXPECT_FALSE(f.isVisible());
  });
  EXPECT_EQ(app.doubles.messages.shown.size(), 1);
  EXPECT_EQ(app.session.signedInOperator(), QStringLiteral("李四"));
  // One signal for two attempts: the refused one must not announce a change of operator.
  ASSERT_EQ(operatorChanges.count(), 1);
  EXPECT_EQ(organisationChanges.count(), 0);
  EXPECT_EQ(app.session.organisationName(), QStringLiteral("车队"));
  // The successful sign-in replaced the plain text with a hash of the same password, so the
  // operator goes on typing "pw 1".
  const QString hash = stored(QStringLiteral("李四"));
  EXPECT_TRUE(logic::isHashedPassword(hash));
  EXPECT_TRUE(logic::verifyPassword(hash, QStringLiteral("pw 1")));
}

// A null stored password matches no typed text: neither re-login nor a
// change of password takes an empty one for it.
TEST_F(PasswordTest, NullStoredPasswordMatchesNothingInReloginOrChange) {
  app.exec(QStringLiteral("insert into [操作人员] ([操作人员],[操作密码]) values('王五',null)"));
  // A null string and the word "null" are the two texts a careless conversion of the empty cell
  // could match.
  for (const QString& typed : {QString(), QStringLiteral("null")})
    EXPECT_EQ(checkOperatorPassword(app.dm, QStringLiteral("王五"), typed), PasswordCheck::Wrong)
        << typed.toStdString();
  app.session.setSignedInOperator(QStringLiteral("超级用户"));
  reloginWith([&](TreloginForm& f) {
    f.operatorList()->setCurrentIndex(f.operatorList()->findText(QStringLiteral("王五")));
    f.passwordBox()->clear();
    click(&f, QStringLiteral("登陆"));
    EXPECT_TRUE(f.isVisible());
    click(&f, QStringLiteral("取消"));
  });
  EXPECT_EQ(app.session.signedInOperator(), QStringLiteral("超级用户"));
  app.session.setSignedInOperator(QStringLiteral("王五"));
  changeWith([&](TchangemmForm& f) {
    f.oldBox()->clear();
    f.newBox()->setText(QStringLiteral("new"));
    click(&f, QStringLiteral("确定"));
    EXPECT_TRUE(f.isVisible());
    click(&f, QStringLiteral("取消"));
  });
  // One refusal from each dialog, in the order they were run.
  EXPECT_EQ(app.doubles.messages.texts(),
            QStringList({QStringLiteral("您输入的密码不对，不能登陆！"),
                         QStringLiteral("您输入的原密码不正确，无法更改！")}));
  // Reads the cell directly because stored() would hide the difference between null and empty; a
  // refused attempt must not write a hash here.
  EXPECT_TRUE(app.rows(QStringLiteral("select [操作密码] from [操作人员] where [操作人员]='王五'"))
                  .at(0, 0)
                  .isNull());
}

TEST_F(PasswordTest, CancellingEitherDialogChangesNothing) {
  app.session.setSignedInOperator(QStringLiteral("超级用户"));
  const QString before = stored(QStringLiteral("超级用户"));
  changeWith([&](TchangemmForm& f) {
    // Both dialogs are filled with input that would be accepted, so the cancel button alone keeps
    // the data and the session as they were.
    f.oldBox()->setText(logic::Settings::defaultInitialSuperUserPassword());
    f.newBox()->setText(QStringLiteral("other"));
    click(&f, QStringLiteral("取消"));
  });
  arrangePlain(QStringLiteral("李四"), QStringLiteral("pw"));
  reloginWith([&](TreloginForm& f) {
    f.operatorList()->setCurrentIndex(f.operatorList()->findText(QStringLiteral("李四")));
    f.passwordBox()->setText(QStringLiteral("pw"));
    click(&f, QStringLiteral("取消"));
  });
  EXPECT_EQ(stored(QStringLiteral("超级用户")), before);
  EXPECT_EQ(stored(QStringLiteral("李四")), QStringLiteral("pw"));
  EXPECT_EQ(app.session.signedInOperator(), QStringLiteral("超级用户"));
  EXPECT_TRUE(app.doubles.messages.shown.isEmpty());
}

}  // namespace

namespace {

TEST_F(PasswordTest, EnterOfEitherKindMovesToTheNextBoxWithoutConfirming) {
  arrangePlain(QStringLiteral("李四"), QStringLiteral("old"));
  app.session.setSignedInOperator(QStringLiteral("李四"));
  // The main Enter key sends Key_Return with no modifier, the keypad one sends Key_Enter with
  // KeypadModifier. Each gets a dialog of its own.
  for (const auto modifiers : {Qt::NoModifier, Qt::KeypadModifier}) {
    changeWith([&](TchangemmForm& f) {
      // hasFocus() is true only for a widget in the active window, so the dialog is activated
      // before the focus is set.
      QApplication::setActiveWindow(&f);
      f.oldBox()->setFocus();
      QTest::keyClick(f.oldBox(), modifiers == Qt::KeypadModifier ? Qt::Key_Enter : Qt::Key_Return,
                      modifiers);
      EXPECT_TRUE(f.newBox()->hasFocus());
      EXPECT_TRUE(f.isVisible());
    });
  }
  EXPECT_TRUE(app.doubles.messages.shown.isEmpty());
}

TEST_F(PasswordTest, ARightPlainPasswordSignsInEvenWhenItsRewriteFails) {
  arrangePlain(QStringLiteral("李四"), QStringLiteral("old"));
  // The trigger aborts each update of an operator row, so the check can read the password but
  // cannot store its hash.
  app.exec(
      QStringLiteral("create trigger t before update on [操作人员] "
                     "begin select raise(abort,'attempt to write a readonly database'); end"));
  // The answer depends on the comparison alone; the failed rewrite leaves the plain text in place.
  EXPECT_EQ(checkOperatorPassword(app.dm, QStringLiteral("李四"), QStringLiteral("old")),
            PasswordCheck::Right);
  EXPECT_EQ(app.rows(QStringLiteral("select [操作密码] from [操作人员] where [操作人员]='李四'"))
                .at(0, 0)
                .toString(),
            QStringLiteral("old"));
  app.exec(QStringLiteral("drop trigger t"));
  // With the trigger gone the same call succeeds in rewriting, so a missed rehash is made up at
  // the next right password.
  EXPECT_EQ(checkOperatorPassword(app.dm, QStringLiteral("李四"), QStringLiteral("old")),
            PasswordCheck::Right);
  EXPECT_TRUE(logic::isHashedPassword(
      app.rows(QStringLiteral("select [操作密码] from [操作人员] where [操作人员]='李四'"))
          .at(0, 0)
          .toString()));
}

}  // namespace
