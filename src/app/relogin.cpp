/*
 * Changes the signed-in operator from a small modal dialog. run() refills the operator list from
 * the database and shows the dialog; signIn() checks the chosen name and password and writes the
 * session only when they match. Any other outcome leaves the session as it was and the dialog open
 * for another try.
 */
#include "app/relogin.h"

#include "app/passwordcheck.h"
#include "kit/choices.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "engine/error.h"
#include "kit/entryform.h"
#include "kit/tovikDM.h"
#include "logic/password.h"
#include "platform/services.h"
#include "platform/windowframe.h"

TreloginForm::TreloginForm(AppContext& ctx, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      ctx_(ctx),
      operators_(new QComboBox(this)),
      password_(new QLineEdit(this)) {
  setWindowTitle(QStringLiteral("重新登陆"));
  setFixedSize(211, 126);
  platform::setFrame(this, platform::Frame::Fixed);
  platform::centreOnScreen(this);

  auto* nameLabel = new QLabel(QStringLiteral("操作人员"), this);
  nameLabel->setGeometry(16, 19, 56, 18);
  operators_->setObjectName(QStringLiteral("操作人员"));
  operators_->setGeometry(76, 16, 120, 22);
  nameLabel->setBuddy(operators_);

  auto* passwordLabel = new QLabel(QStringLiteral("用户密码"), this);
  passwordLabel->setGeometry(16, 51, 56, 18);
  password_->setObjectName(QStringLiteral("用户密码"));
  password_->setGeometry(76, 48, 120, 22);
  password_->setEchoMode(QLineEdit::Password);
  passwordLabel->setBuddy(password_);
  setUpEntryFields({operators_, password_}, false);

  auto* ok = new QPushButton(QStringLiteral("登陆"), this);
  ok->setGeometry(26, 86, 70, 26);
  auto* cancel = new QPushButton(QStringLiteral("取消"), this);
  cancel->setGeometry(114, 86, 70, 26);
  connect(ok, &QPushButton::clicked, this, &TreloginForm::signIn);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // activated comes only from the user's own choice, so the selection that run() makes does not
  // move the focus.
  connect(operators_, &QComboBox::activated, this, [this] { password_->setFocus(); });
}

// The list is read at each call, so operators added since the last time appear. If the reading
// fails, the message is shown and the dialog is not.
void TreloginForm::run() {
  operators_->clear();
  try {
    operators_->addItems(
        columnValues(ctx_.dm, QStringLiteral("操作人员"), QStringLiteral("操作人员")));
  } catch (const engine::EngineError& e) {
    platform::errorBox(this, e.message());
    return;
  }
  // The first operator is preselected; with an empty table the index is -1 and signIn() passes an
  // empty name.
  operators_->setCurrentIndex(operators_->count() > 0 ? 0 : -1);
  password_->clear();
  platform::execModal(this);
}

void TreloginForm::signIn() {
  const QString name = operators_->currentIndex() < 0 ? QString() : operators_->currentText();
  try {
    // Both refusals return from inside the switch; only a right password reaches the session
    // change below it.
    switch (checkOperatorPassword(ctx_.dm, name, password_->text())) {
      case PasswordCheck::NoOperator:
        platform::errorBox(this, QStringLiteral("查无此人！"));
        operators_->setCurrentIndex(-1);
        operators_->setFocus();
        return;
      case PasswordCheck::Wrong:
        platform::errorBox(this, QStringLiteral("您输入的密码不对，不能登陆！"));
        password_->clear();
        password_->setFocus();
        return;
      case PasswordCheck::Right:
        break;
    }
  } catch (const engine::EngineError& e) {
    platform::errorBox(this, e.message());
    return;
  }
  ctx_.session.setSignedInOperator(name);
  accept();
}
