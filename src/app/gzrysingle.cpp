/*
 * Asks for a new operator's name and password and writes the operator with one permission row per
 * catalogue function. addOperator() empties the boxes and runs the dialog modally; the confirm
 * button calls confirm(), which checks the input and hands it to insertOperator(). That method
 * works on the shared datasets of ctx_.dm: it writes out pending permission changes, reads the
 * catalogue, then inserts everything in one transaction.
 */
#include "app/gzrysingle.h"

#include <QLineEdit>
#include <QPushButton>

#include "kit/choices.h"
#include "kit/entryform.h"
#include "kit/tovikDM.h"
#include "logic/password.h"
#include "platform/services.h"
#include "platform/windowframe.h"

TgzrysingleForm::TgzrysingleForm(AppContext& ctx, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      ctx_(ctx) {
  setWindowTitle(QStringLiteral("操作人员设置"));
  setFixedSize(220, 157);
  platform::setFrame(this, platform::Frame::Fixed);
  platform::centreOnScreen(this);
  const SmallForm form = buildSmallForm(
      this, {QStringLiteral("操作人员"), QStringLiteral("操作密码"), QStringLiteral("重复密码")},
      {QMargins(16, 14, 20, 13), 60, 120, 32}, {QStringLiteral("确定"), QStringLiteral("取消")});
  name_ = form.boxes[0];
  password_ = form.boxes[1];
  repeat_ = form.boxes[2];
  password_->setEchoMode(QLineEdit::Password);
  repeat_->setEchoMode(QLineEdit::Password);
  connectSaveCancel(this, form.buttons[0], form.buttons[1], [this] { return confirm(); });
}

bool TgzrysingleForm::addOperator() {
  name_->clear();
  password_->clear();
  repeat_->clear();
  name_->setFocus();
  return platform::execModal(this) == QDialog::Accepted;
}

bool TgzrysingleForm::confirm() {
  const QString name = name_->text().trimmed();
  const QString password = password_->text().trimmed();
  if (!checkRequired(this, {{QStringLiteral("操作人员"), name_, name},
                            {QStringLiteral("操作密码"), password_, password}}))
    return false;
  // A name that differs from an existing one only in the case of Latin
  // letters is the same operator.
  const QString operators = QStringLiteral("操作人员");
  if (!lookupEqualText(ctx_.dm, operators, operators, operators, name).isNull()) {
    platform::errorBox(this, QStringLiteral("请输入不同的操作人员！"));
    name_->clear();
    password_->clear();
    repeat_->clear();
    name_->setFocus();
    return false;
  }
  if (password != repeat_->text().trimmed()) {
    platform::errorBox(this, QStringLiteral("两次密码不同,请重新输入！"));
    // The name has already passed its checks, so it stays and only the two password boxes are
    // emptied.
    password_->clear();
    repeat_->clear();
    password_->setFocus();
    return false;
  }
  // An exception from here skips the true result, so a failed insert is never reported as a
  // success.
  insertOperator(name, password);
  return true;
}

void TgzrysingleForm::insertOperator(const QString& name, const QString& password) {
  TtovikDMForm& dm = ctx_.dm;
  // The permission window's pending changes go first; a failure keeps them.
  if (dm.ADOQ_czqx.isOpen()) dm.ADOQ_czqx.updateBatch();
  // Reached only if updateBatch() did not throw. The dataset stays closed on return, so it has to
  // be opened again before permission rows can be shown.
  dm.ADOQ_czqx.close();

  struct Function {
    engine::Value category;
    engine::Value name;
  };
  // The catalogue is copied into memory so that its dataset is closed before the transaction
  // begins. With 40 functions the transaction makes 41 inserts: one operator and 40 permission
  // rows, each switched off.
  std::vector<Function> catalogue;
  dm.ADODS_gzqx.open();
  for (dm.ADODS_gzqx.first(); !dm.ADODS_gzqx.eof(); dm.ADODS_gzqx.next())
    catalogue.push_back({dm.ADODS_gzqx.field(QStringLiteral("系统功能类别")),
                         dm.ADODS_gzqx.field(QStringLiteral("系统功能名称"))});
  dm.ADODS_gzqx.close();

  // Only the hash reaches the table; checkOperatorPassword() compares typed text with it through
  // verifyPassword().
  const QString stored = logic::hashPassword(password);
  dm.ADODS_gzry.close();
  try {
    // The operator and its permission rows together, or neither.
    dm.mainADOC.transaction([&] {
      dm.mainADOC.execute(
          QStringLiteral("insert into [操作人员] ([操作人员],[操作密码]) values(:czry,:czmm)"),
          {{QStringLiteral("czry"), name}, {QStringLiteral("czmm"), stored}});
      for (const Function& f : catalogue)
        dm.mainADOC.execute(QStringLiteral("insert into [工作人员操作权限] "
                                           "([操作人员],[系统功能类别],[系统功能名称],[操作权限]) "
                                           "values(:czry,:xtgnlb,:xtgnmc,:czqx)"),
                            {{QStringLiteral("czry"), name},
                             {QStringLiteral("xtgnlb"), f.category},
                             {QStringLiteral("xtgnmc"), f.name},
                             {QStringLiteral("czqx"), false}});
    });
  } catch (...) {
    // Reopened on the failure path as well, so the operator dataset is open again whichever way
    // the transaction ends.
    dm.ADODS_gzry.open();
    throw;
  }
  dm.ADODS_gzry.open();
}
