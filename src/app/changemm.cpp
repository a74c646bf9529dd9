#include "app/changemm.h"

#include "app/passwordcheck.h"
#include "kit/guard.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "engine/error.h"
#include "kit/entryform.h"
#include "kit/tovikDM.h"
#include "logic/password.h"
#include "platform/services.h"
#include "platform/windowframe.h"

namespace {

QLineEdit* passwordField(QWidget* form, const QString& caption, int y) {
  auto* label = new QLabel(caption, form);
  label->setGeometry(20, y + 3, 56, 18);
  auto* box = new QLineEdit(form);
  box->setObjectName(caption.trimmed());
  box->setGeometry(76, y, 110, 22);
  box->setEchoMode(QLineEdit::Password);
  label->setBuddy(box);
  return box;
}

}  // namespace

TchangemmForm::TchangemmForm(AppContext& ctx, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      ctx_(ctx),
      old_(passwordField(this, QStringLiteral("原密码 "), 16)),
      new_(passwordField(this, QStringLiteral("新密码 "), 48)) {
  setWindowTitle(QStringLiteral("更改密码"));
  setFixedSize(205, 122);
  platform::setFrame(this, platform::Frame::Fixed);
  platform::centreOnScreen(this);
  setUpEntryFields({old_, new_});
  auto* ok = new QPushButton(QStringLiteral("确定"), this);
  ok->setGeometry(24, 84, 70, 26);
  auto* cancel = new QPushButton(QStringLiteral("取消"), this);
  cancel->setGeometry(112, 84, 70, 26);
  connect(ok, &QPushButton::clicked, this, &TchangemmForm::confirm);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TchangemmForm::run() {
  old_->clear();
  new_->clear();
  operator_ = ctx_.session.signedInOperator();
  old_->setFocus();
  platform::execModal(this);
}

void TchangemmForm::confirm() {
  const QString password = new_->text().trimmed();
  if (password.isEmpty()) {
    platform::errorBox(this, QStringLiteral("操作密码不能为空！"));
    new_->setFocus();
    return;
  }
  bool right = false;
  if (!guarded(this, [&] {
        right = checkOperatorPassword(ctx_.dm, operator_, old_->text()) == PasswordCheck::Right;
        if (right) storeOperatorPassword(ctx_.dm, operator_, password);
      }))
    return;
  if (!right) {
    platform::errorBox(this, QStringLiteral("您输入的原密码不正确，无法更改！"));
    old_->clear();
    old_->setFocus();
    return;
  }
  accept();
}
