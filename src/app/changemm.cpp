/*
 * Replaces an operator's password after checking the old one. run() empties the boxes and takes
 * the signed-in operator, then confirm() tests the new password, verifies the old one and stores
 * the new one, in that order. The window can be run repeatedly, so the boxes and the operator are
 * set afresh each time.
 */
#include "app/changemm.h"

#include "app/passwordcheck.h"

#include <QLineEdit>
#include <QPushButton>

#include "kit/entryform.h"
#include "kit/tovikDM.h"
#include "logic/password.h"
#include "platform/services.h"
#include "platform/windowframe.h"

TchangemmForm::TchangemmForm(AppContext& ctx, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      ctx_(ctx) {
  setWindowTitle(QStringLiteral("更改密码"));
  setFixedSize(205, 122);
  platform::setFrame(this, platform::Frame::Fixed);
  platform::centreOnScreen(this);
  const SmallForm form = buildSmallForm(
      this, {QStringLiteral("原密码 "), QStringLiteral("新密码 ")},
      {QMargins(20, 16, 19, 12), 52, 110, 32}, {QStringLiteral("确定"), QStringLiteral("取消")});
  old_ = form.boxes[0];
  new_ = form.boxes[1];
  for (QLineEdit* box : form.boxes) box->setEchoMode(QLineEdit::Password);
  connectSaveCancel(this, form.buttons[0], form.buttons[1], [this] { return confirm(); });
}

void TchangemmForm::run() {
  old_->clear();
  new_->clear();
  operator_ = ctx_.session.signedInOperator();
  old_->setFocus();
  platform::execModal(this);
}

bool TchangemmForm::confirm() {
  // Blanks around the new password are dropped, so "  12 " is handed on as "12"; the old one is
  // checked exactly as typed.
  const QString password = new_->text().trimmed();
  if (!checkRequired(this, {{QStringLiteral("操作密码"), new_, password}})) return false;
  // Any result other than Right refuses the change, not just a wrong password.
  if (checkOperatorPassword(ctx_.dm, operator_, old_->text()) != PasswordCheck::Right) {
    platform::errorBox(this, QStringLiteral("您输入的原密码不正确，无法更改！"));
    old_->clear();
    old_->setFocus();
    return false;
  }
  storeOperatorPassword(ctx_.dm, operator_, password);
  return true;
}
