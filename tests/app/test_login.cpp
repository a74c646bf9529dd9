// The login window: the operator list, the password check (hashed and
// plain stored passwords), the session it opens and closing the program.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include "app/app_fixture.h"
#include "app/login.h"
#include "app/mainwindow.h"
#include "logic/password.h"

// Readable QString values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) {
  *os << '"' << s.toStdString() << '"';
}

namespace {

// Drives the application's windows with simulated keys and clicks and checks the session, the
// stored rows and the recorded messages. Operators meant to be listed are added before open(),
// because the list is filled when the windows are created.
class LoginTest : public testsupport::WindowsTest {
 protected:
  // The password goes in exactly as given, so the caller decides between a hash and plain text.
  void addOperator(const QString& name, const QString& stored) {
    app.exec(QStringLiteral("insert into [操作人员] ([操作人员],[操作密码]) values(:czry,:czmm)"),
             {{QStringLiteral("czry"), name}, {QStringLiteral("czmm"), stored}});
  }
  // Reads the table itself, which shows whether a login rewrote the stored form.
  QString storedPassword(const QString& name) {
    return app
        .rows(QStringLiteral("select [操作密码] from [操作人员] where [操作人员]=:czry"),
              {{QStringLiteral("czry"), name}})
        .at(0, 0)
        .toString();
  }
  // Creates every window, as start-up does, and shows the login window.
  TLoginForm& open() {
    // Later calls show the same window again, which the plain password test uses for its second
    // login.
    TLoginForm& l = *app.windows().login;
    l.show();
    return l;
  }
  TLoginForm& login() { return *app.windows().login; }
  TmainForm& mainWindow() { return *app.windows().main; }
  // Chooses a name with the arrow keys.
  void chooseOperator(const QString& name) {
    QComboBox* list = login().operatorList();
    const int target = list->findText(name);
    // findText() gives -1 for a name not listed, and the loop below would then never reach its
    // target.
    ASSERT_GE(target, 0) << name.toStdString();
    // Key presses count as the user's own choice, which setCurrentIndex() does not. Each press
    // moves one row towards the target.
    while (list->currentIndex() != target)
      QTest::keyClick(list, list->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
  }
  void type(const QString& password) {
    // Cleared first, so that text left from an earlier attempt does not join the new password.
    login().passwordBox()->clear();
    QTest::keyClicks(login().passwordBox(), password);
  }
  void pressLogin() { QTest::mouseClick(login().loginButton(), Qt::LeftButton); }
  QStringList listed() {
    QStringList names;
    for (int i = 0; i < login().operatorList()->count(); ++i)
      names << login().operatorList()->itemText(i);
    return names;
  }
};

// Checks the window as it first appears, then the effect of choosing another operator.
TEST_F(LoginTest, CreationListsOperatorsInEngineOrderAndSignsInTheFirst) {
  addOperator(QStringLiteral("张三"), logic::hashPassword(QStringLiteral("x")));
  addOperator(QStringLiteral("李四"), logic::hashPassword(QStringLiteral("y")));
  {
    // The inner block matters: QSettings writes its file at the latest when destroyed, so the
    // value is on disk before the windows are created.
    QSettings ini(app.folder.paths.settingsFile(), QSettings::IniFormat);
    ini.setValue(QStringLiteral("initial/SuperUserPassword"), QStringLiteral("5151"));
  }
  QStringList engineOrder;
  // There is no order by, so the expected order is whatever the engine returns for the plain
  // query, and the window's list must match it.
  const auto rs = app.rows(QStringLiteral("select [操作人员] from [操作人员]"));
  for (int r = 0; r < rs.rowCount(); ++r) engineOrder << rs.at(r, 0).toString();
  // Two operators were added here, and the data file already holds one.
  ASSERT_EQ(engineOrder.size(), 3);

  TLoginForm& l = open();
  EXPECT_EQ(l.windowTitle(), QStringLiteral("欢迎使用Lumora车辆管理系统"));
  EXPECT_EQ(l.size(), QSize(343, 182));
  EXPECT_EQ(listed(), engineOrder);
  EXPECT_EQ(l.operatorList()->currentIndex(), 0);
  // The first operator is signed in before the user has chosen anything.
  EXPECT_EQ(app.session.signedInOperator(), engineOrder.first());
  EXPECT_TRUE(l.passwordBox()->text().isEmpty());
  EXPECT_EQ(l.passwordBox()->echoMode(), QLineEdit::Password);
  EXPECT_TRUE(l.loginButton()->isDefault());
  EXPECT_EQ(l.closeButton()->text(), QStringLiteral("关闭系统"));
  // The password quoted in the hint is the one written to the settings file above.
  EXPECT_EQ(l.hint()->text(), QStringLiteral("系统超级用户初始密码为\"5151\"，请更改此密码。"));

  // Each field is named by its caption label.
  QStringList buddies;
  for (const QLabel* label : l.findChildren<QLabel*>())
    if (label->buddy() == l.operatorList() || label->buddy() == l.passwordBox())
      buddies << label->text();
  // Sorted because the order in which findChildren() returns the labels is not what is being
  // tested.
  buddies.sort();
  EXPECT_EQ(buddies, (QStringList{QStringLiteral("操作人员"), QStringLiteral("用户密码")}));

  // Choosing a name signs that operator in and moves on to the password box, but must not open the
  // main window yet.
  chooseOperator(engineOrder.last());
  EXPECT_EQ(app.session.signedInOperator(), engineOrder.last());
  EXPECT_EQ(l.focusWidget(), l.passwordBox());
  EXPECT_FALSE(mainWindow().isVisible());
}

// The organisation row as it may stand in the data file.
struct OrganisationCase {
  const char* name;
  // Null keeps the row but empties its name, and NoRow removes the row.
  enum { Text, Null, NoRow } kind;
  // For Text this is both the stored and the expected name. For the other kinds it is only the
  // expected one, so it is empty there.
  const char* organisation;
};
// Lets GoogleTest show the case name in failure messages.
void PrintTo(const OrganisationCase& c, std::ostream* os) {
  *os << c.name;
}

class LoginSessionTest : public LoginTest,
                         public ::testing::WithParamInterface<OrganisationCase> {};

// However the organisation row stands, the login must succeed; a null name or a missing row simply
// counts as an empty name.
TEST_P(LoginSessionTest, RightPasswordOpensTheMainWindowWithTheSessionValues) {
  const OrganisationCase& c = GetParam();
  const QString organisation = QString::fromUtf8(c.organisation);
  if (c.kind == OrganisationCase::NoRow)
    app.exec(QStringLiteral("delete from [用户信息]"));
  else
    app.exec(QStringLiteral("update [用户信息] set [用户名称]=:yhmc"),
             {{QStringLiteral("yhmc"),
               c.kind == OrganisationCase::Null ? engine::Value() : engine::Value(organisation)}});
  // open() runs inside this line, after the row is arranged, and the spy is in place before the
  // button is pressed.
  QSignalSpy loggedIn(&open(), &TLoginForm::loggedIn);

  // No operator is chosen: 超级用户 is the only one in the data file and is signed in already.
  type(QStringLiteral("9735"));
  pressLogin();

  EXPECT_TRUE(app.doubles.messages.shown.isEmpty())
      << app.doubles.messages.lastText().toStdString();
  EXPECT_EQ(loggedIn.count(), 1);
  EXPECT_FALSE(login().isVisible());
  TmainForm& m = mainWindow();
  EXPECT_TRUE(m.isVisible());
  // The state is a set of flags, so the maximised bit is tested alone.
  EXPECT_TRUE(m.windowState() & Qt::WindowMaximized);
  EXPECT_EQ(app.session.organisationName(), organisation);
  // With an empty organisation the title ends right after the colon.
  EXPECT_EQ(m.windowTitle(),
            QStringLiteral("Lumora车辆管理系统7.0版     用户名称：") + organisation);
  EXPECT_EQ(m.statusPanel(3)->text(), QStringLiteral(" 本软件使用单位：") + organisation);
  EXPECT_EQ(m.statusPanel(2)->text(), QStringLiteral(" 操作人员：超级用户"));
}

INSTANTIATE_TEST_SUITE_P(
    Organisation, LoginSessionTest,
    ::testing::Values(OrganisationCase{"named", OrganisationCase::Text, "华东运输有限公司"},
                      OrganisationCase{"empty", OrganisationCase::Text, ""},
                      OrganisationCase{"null", OrganisationCase::Null, ""},
                      OrganisationCase{"noRow", OrganisationCase::NoRow, ""}),
    [](const ::testing::TestParamInfo<OrganisationCase>& i) { return std::string(i.param.name); });

// The key goes to the password box and not to the button, so this covers the keyboard way through
// the default button.
TEST_F(LoginTest, EnterInThePasswordBoxLogsIn) {
  open();
  type(QStringLiteral("9735"));
  QTest::keyClick(login().passwordBox(), Qt::Key_Return);
  EXPECT_TRUE(app.doubles.messages.shown.isEmpty());
  EXPECT_FALSE(login().isVisible());
  EXPECT_TRUE(mainWindow().isVisible());
}

TEST_F(LoginTest, WrongPasswordIsRefusedAndClearsTheBox) {
  open();
  // One wrong digit, nothing at all, and the right password with a blank added, which shows that
  // typed text is not trimmed.
  for (const QString& wrong :
       {QStringLiteral("9736"), QStringLiteral(""), QStringLiteral("9735 ")}) {
    SCOPED_TRACE(wrong.toStdString());
    // Without this the count of one box would fail from the second attempt on.
    app.doubles.messages.clear();
    type(wrong);
    pressLogin();
    ASSERT_EQ(app.doubles.messages.shown.size(), 1);
    const auto& box = app.doubles.messages.shown.first();
    EXPECT_EQ(box.icon, platform::Icon::Error);
    EXPECT_EQ(box.caption, QStringLiteral("提示信息"));
    EXPECT_EQ(box.text, QStringLiteral("您输入的密码不对，不能登陆！"));
    EXPECT_TRUE(login().passwordBox()->text().isEmpty());
    EXPECT_EQ(login().focusWidget(), login().passwordBox());
    EXPECT_TRUE(login().isVisible());
    EXPECT_FALSE(mainWindow().isVisible());
  }
  // The title still has its form from before a login, so no refused attempt began a session.
  EXPECT_EQ(mainWindow().windowTitle(), QStringLiteral("Lumora车辆管理系统V7.0版"));
}

TEST_F(LoginTest, UnknownOperatorKeepsTheNameSoTheNextPressRepeatsTheLookup) {
  addOperator(QStringLiteral("张三"), logic::hashPassword(QStringLiteral("zs")));
  open();
  chooseOperator(QStringLiteral("张三"));
  // Deleted after the list was filled, so the window still offers a name that the table no longer
  // holds.
  app.exec(QStringLiteral("delete from [操作人员] where [操作人员]=:czry"),
           {{QStringLiteral("czry"), QStringLiteral("张三")}});

  for (int press = 1; press <= 2; ++press) {
    type(QStringLiteral("zs"));
    pressLogin();
    // The count equals the press number: one message for the first, two after the second.
    ASSERT_EQ(app.doubles.messages.shown.size(), press);
    EXPECT_EQ(app.doubles.messages.shown.last().icon, platform::Icon::Error);
    EXPECT_EQ(app.doubles.messages.lastText(), QStringLiteral("查无此人！"));
    // The list loses its selection while the session keeps the name, which is why a second press
    // looks up 张三 again.
    EXPECT_EQ(login().operatorList()->currentIndex(), -1);
    EXPECT_EQ(app.session.signedInOperator(), QStringLiteral("张三"));
    EXPECT_EQ(login().focusWidget(), login().operatorList());
    EXPECT_FALSE(mainWindow().isVisible());
  }

  // The same name is looked up again: once the row is back, it logs in.
  addOperator(QStringLiteral("张三"), logic::hashPassword(QStringLiteral("zs")));
  type(QStringLiteral("zs"));
  pressLogin();
  // Still the two messages from before, so the third press added none.
  EXPECT_EQ(app.doubles.messages.shown.size(), 2);
  EXPECT_TRUE(mainWindow().isVisible());
  EXPECT_EQ(mainWindow().statusPanel(2)->text(), QStringLiteral(" 操作人员：张三"));
}

TEST_F(LoginTest, PlainStoredPasswordMustBeTypedExactlyAndIsThenStoredHashed) {
  // Stored unhashed and with a trailing blank, so trimming on either side would show.
  addOperator(QStringLiteral("李四"), QStringLiteral("abc "));
  open();
  chooseOperator(QStringLiteral("李四"));
  ASSERT_EQ(app.session.signedInOperator(), QStringLiteral("李四"));
  // The stored text without its blank, in capitals, and with a blank in front: none may match.
  for (const QString& wrong :
       {QStringLiteral("abc"), QStringLiteral("ABC "), QStringLiteral(" abc ")}) {
    SCOPED_TRACE(wrong.toStdString());
    type(wrong);
    pressLogin();
    EXPECT_EQ(app.doubles.messages.lastText(), QStringLiteral("您输入的密码不对，不能登陆！"));
    // A refused attempt must leave the plain text alone; only a successful login replaces it.
    EXPECT_EQ(storedPassword(QStringLiteral("李四")), QStringLiteral("abc "));
  }
  app.doubles.messages.clear();
  QSignalSpy loggedIn(&login(), &TLoginForm::loggedIn);

  type(QStringLiteral("abc "));
  pressLogin();
  EXPECT_TRUE(app.doubles.messages.shown.isEmpty());
  EXPECT_EQ(loggedIn.count(), 1);
  const QString stored = storedPassword(QStringLiteral("李四"));
  EXPECT_TRUE(stored.startsWith(QStringLiteral("$argon2id$"))) << stored.toStdString();
  EXPECT_FALSE(stored.contains(QStringLiteral("abc")));
  // The prefix is 10 characters long. Nobody signed in as 超级用户 in this test, so its password was
  // hashed without a login here.
  EXPECT_EQ(storedPassword(QStringLiteral("超级用户")).left(10), QStringLiteral("$argon2id$"));

  // The hashed form still takes the same password, and only it.
  open();
  // This attempt is checked against the hash, where the trailing blank must still count.
  type(QStringLiteral("abc"));
  pressLogin();
  EXPECT_EQ(app.doubles.messages.lastText(), QStringLiteral("您输入的密码不对，不能登陆！"));
  type(QStringLiteral("abc "));
  pressLogin();
  // The spy has been listening since before the first login, hence two.
  EXPECT_EQ(loggedIn.count(), 2);
  // The text is unchanged, so logging in with a hashed password does not write a new hash.
  EXPECT_EQ(storedPassword(QStringLiteral("李四")), stored);
}

// A null stored password (a row written by another program) matches no
// typed text, the empty one included, and stays as it is.
TEST_F(LoginTest, NullStoredPasswordMatchesNothing) {
  // Written as SQL because addOperator() takes a QString and is meant for real text.
  app.exec(QStringLiteral("insert into [操作人员] ([操作人员],[操作密码]) values('王五',null)"));
  open();
  chooseOperator(QStringLiteral("王五"));
  // Tries the inputs a null could be confused with: empty text, a blank, and the word itself.
  for (const QString& typed : {QString(), QStringLiteral(" "), QStringLiteral("null")}) {
    SCOPED_TRACE(typed.toStdString());
    app.doubles.messages.clear();
    type(typed);
    pressLogin();
    // Comparing the whole list also proves that each attempt shows exactly one message.
    EXPECT_EQ(app.doubles.messages.texts(),
              QStringList{QStringLiteral("您输入的密码不对，不能登陆！")});
    EXPECT_FALSE(mainWindow().isVisible());
  }
  // Still null afterwards, neither turned into empty text nor hashed.
  EXPECT_TRUE(app.rows(QStringLiteral("select [操作密码] from [操作人员] where [操作人员]='王五'"))
                  .at(0, 0)
                  .isNull());
}

// A plain TEST, because closing ends the session and each way of closing therefore needs an
// application of its own.
TEST(LoginClose, ClosingTheLoginWindowDisconnectsAndEndsTheSession) {
  enum class How { CloseButton, TitleBar };
  for (const How how : {How::CloseButton, How::TitleBar}) {
    // Prints 0 for the close button and 1 for the title bar.
    SCOPED_TRACE(int(how));
    testsupport::WindowsApp fresh;
    TLoginForm& l = *fresh.windows().login;
    l.show();
    QSignalSpy closed(&l, &TLoginForm::closed);
    if (how == How::CloseButton)
      QTest::mouseClick(l.closeButton(), Qt::LeftButton);
    else
      l.close();
    // Exactly one signal for either way, even if the button's path also runs through a close
    // event.
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(l.isVisible());
    EXPECT_FALSE(fresh.dm.mainADOC.isConnected());
    EXPECT_TRUE(fresh.doubles.messages.shown.isEmpty());
  }
}

// Escape rejects an ordinary QDialog, so this pins down that the login window ignores the key: it
// stays visible, sends no closed signal and keeps the database connected.
TEST_F(LoginTest, EscapeDoesNotCloseTheProgram) {
  QSignalSpy closed(&open(), &TLoginForm::closed);
  QTest::keyClick(login().passwordBox(), Qt::Key_Escape);
  EXPECT_TRUE(login().isVisible());
  EXPECT_EQ(closed.count(), 0);
  EXPECT_TRUE(app.dm.mainADOC.isConnected());
}

}  // namespace
