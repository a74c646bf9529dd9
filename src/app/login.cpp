/*
 * Signs an operator in and starts the session. Choosing a name stores it in the session, and
 * logIn() checks the typed password against that stored name. On success the window hides,
 * loggedIn() is emitted, and openSession() reads the organisation name, shows the main window and
 * runs the after-login step. Engine errors are shown in a message box, and the login window stays
 * or comes back when nothing else is on screen. Closing the window disconnects the database before
 * closed() is emitted.
 */
#include "app/login.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "app/passwordcheck.h"
#include "engine/error.h"
#include "kit/choices.h"
#include "kit/tovikDM.h"
#include "logic/password.h"
#include "platform/services.h"
#include "platform/windowframe.h"

namespace {

// setText, unlike clear, also drops the undo history, which would keep the
// typed characters.
void clearPassword(QLineEdit* box) {
  box->setText(QString());
}

}  // namespace

TLoginForm::TLoginForm(AppContext& ctx, QWidget* parent)
    : QDialog(parent),
      ctx_(ctx),
      operators_(new QComboBox(this)),
      password_(new QLineEdit(this)),
      login_(new QPushButton(QStringLiteral("用户登陆"), this)),
      close_(new QPushButton(QStringLiteral("关闭系统"), this)),
      hint_(new QLabel(this)) {
  setWindowTitle(QStringLiteral("欢迎使用Lumora车辆管理系统"));
  // Single border with the system menu only.
  platform::setFrame(this, platform::Frame::Fixed);
  platform::centreOnScreen(this);
  setFixedSize(343, 182);
  // 宋体 14 px is drawn with the application's Chinese sans face.
  QFont f = font();
  f.setPixelSize(14);
  setFont(f);

  auto* upper = new QFrame(this);
  upper->setObjectName(QStringLiteral("loginUpperPanel"));
  upper->setFrameStyle(QFrame::Panel | QFrame::Raised);
  auto* operatorLabel = new QLabel(QStringLiteral("操作人员"), upper);
  auto* passwordLabel = new QLabel(QStringLiteral("用户密码"), upper);
  operators_->setParent(upper);
  password_->setParent(upper);
  operatorLabel->setBuddy(operators_);
  passwordLabel->setBuddy(password_);
  operators_->setEditable(false);
  password_->setEchoMode(QLineEdit::Password);
  // Enter logs in. With autoDefault off, the close button does not become the default button by
  // taking the focus.
  login_->setDefault(true);
  login_->setAutoDefault(true);
  close_->setAutoDefault(false);

  auto* grid = new QGridLayout(upper);
  grid->setContentsMargins(24, 14, 24, 10);
  grid->setVerticalSpacing(10);
  grid->addWidget(operatorLabel, 0, 0);
  grid->addWidget(operators_, 0, 1);
  grid->addWidget(passwordLabel, 1, 0);
  grid->addWidget(password_, 1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(login_);
  buttons->addSpacing(16);
  buttons->addWidget(close_);
  buttons->addStretch(1);
  grid->addLayout(buttons, 2, 0, 1, 2);
  grid->setColumnStretch(1, 1);

  auto* lower = new QFrame(this);
  lower->setObjectName(QStringLiteral("loginLowerPanel"));
  lower->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  hint_->setParent(lower);
  hint_->setText(QStringLiteral("系统超级用户初始密码为\"") +
                 ctx_.settings.initialSuperUserPassword() + QStringLiteral("\"，请更改此密码。"));
  auto* lowerLayout = new QHBoxLayout(lower);
  lowerLayout->setContentsMargins(8, 4, 8, 4);
  lowerLayout->addWidget(hint_);

  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(4, 4, 4, 4);
  l->setSpacing(4);
  l->addWidget(upper, 1);
  l->addWidget(lower);

  // activated comes only from a choice by the user, not from setCurrentIndex(); fillOperators()
  // therefore sets the session's operator itself.
  connect(operators_, &QComboBox::activated, this, [this](int index) {
    if (index < 0) return;
    ctx_.session.setSignedInOperator(operators_->itemText(index));
    password_->setFocus();
  });
  connect(login_, &QPushButton::clicked, this, &TLoginForm::logIn);
  connect(close_, &QPushButton::clicked, this, &QWidget::close);

  // With creationDataLater set, the list stays empty and no operator is signed in here until
  // fillOperators() is called.
  if (!ctx_.creationDataLater) fillOperators();
  // Placed after setFixedSize(), because the offset is half the final size: rect().center() is
  // (171, 90) for 343 by 182. On an available area of 1920 by 1040 at the origin, the centre is
  // (959, 519) and the window moves to (788, 429).
  if (const QScreen* s = QGuiApplication::primaryScreen())
    move(s->availableGeometry().center() - rect().center());
}

void TLoginForm::fillOperators() {
  operators_->clear();
  operators_->addItems(
      columnValues(ctx_.dm, QStringLiteral("操作人员"), QStringLiteral("操作人员")));
  // An empty table leaves the session's operator as it was.
  if (operators_->count() > 0) {
    operators_->setCurrentIndex(0);
    ctx_.session.setSignedInOperator(operators_->itemText(0));
  }
  clearPassword(password_);
}

void TLoginForm::logIn() {
  try {
    if (!checkPassword()) return;
  } catch (const engine::EngineError& e) {
    platform::errorBox(this, e.message());
    return;
  }
  hide();
  // Receivers run while the login window is hidden but before openSession() has read the
  // organisation name or shown the main window.
  emit loggedIn();
  openSession();
}

bool TLoginForm::checkPassword() {
  // The name comes from the session, not from the list, which has no current entry after a failed
  // lookup.
  const QString name = ctx_.session.signedInOperator();
  switch (checkOperatorPassword(ctx_.dm, name, password_->text())) {
    case PasswordCheck::NoOperator:
      platform::errorBox(this, QStringLiteral("查无此人！"));
      // The signed-in operator keeps the name, so the next press repeats
      // the same lookup.
      operators_->setCurrentIndex(-1);
      operators_->setFocus();
      return false;
    case PasswordCheck::Wrong:
      platform::errorBox(this, QStringLiteral("您输入的密码不对，不能登陆！"));
      clearPassword(password_);
      password_->setFocus();
      return false;
    case PasswordCheck::Right:
      break;
  }
  clearPassword(password_);
  return true;
}

void TLoginForm::openSession() {
  QMainWindow* main = main_;
  try {
    engine::Dataset& info = ctx_.dm.ADODS_list;
    info.close();
    info.clearParams();
    info.setCommandText(QStringLiteral("select * from [用户信息]"));
    // The command text is set only after the close and the clearing of old parameters, since this
    // general-purpose dataset may still carry those of an earlier query.
    info.open();
    // A missing row or a null name is an empty name.
    const QString organisation =
        info.isEmpty() ? QString() : info.fieldText(QStringLiteral("用户名称"));
    info.close();
    ctx_.session.setOrganisationName(organisation);
    // Announced again so that the main window shows the operator.
    ctx_.session.setSignedInOperator(ctx_.session.signedInOperator());
    if (main) {
      // Maximised; also sized to the screen where no window manager
      // maximises it.
      if (const QScreen* screen = QGuiApplication::primaryScreen())
        main->setGeometry(screen->availableGeometry());
      main->showMaximized();
    }
  } catch (const engine::EngineError& e) {
    platform::errorBox(main, e.message());
    // Nothing else is on screen yet: back to the login window.
    if (!main || !main->isVisible()) show();
    // A failure up to this point also skips the after-login step.
    return;
  }
  // A separate try block: an error in this step is shown, but the main window stays open and the
  // session goes on.
  try {
    if (afterLogin_) afterLogin_();
  } catch (const engine::EngineError& e) {
    platform::errorBox(main, e.message());
  }
}

// Accepts the event itself instead of calling QDialog::closeEvent(), which goes through reject().
// As reject() does nothing here, the window would stay visible and the base class would refuse the
// close.
void TLoginForm::closeEvent(QCloseEvent* event) {
  ctx_.dm.mainADOC.disconnect();
  event->accept();
  emit closed();
}
