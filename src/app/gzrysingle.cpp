#include "app/gzrysingle.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "engine/error.h"
#include "kit/choices.h"
#include "kit/entryform.h"
#include "kit/tovikDM.h"
#include "logic/password.h"
#include "platform/services.h"
#include "platform/windowframe.h"

namespace {

QLineEdit* addField(QWidget* form, const QString& caption, int y) {
  auto* label = new QLabel(caption, form);
  label->setGeometry(16, y + 3, 60, 18);
  auto* box = new QLineEdit(form);
  box->setObjectName(caption);
  box->setGeometry(80, y, 120, 22);
  label->setBuddy(box);
  return box;
}

}  // namespace

TgzrysingleForm::TgzrysingleForm(AppContext& ctx, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      ctx_(ctx),
      name_(addField(this, QStringLiteral("操作人员"), 14)),
      password_(addField(this, QStringLiteral("操作密码"), 46)),
      repeat_(addField(this, QStringLiteral("重复密码"), 78)) {
  setWindowTitle(QStringLiteral("操作人员设置"));
  setFixedSize(220, 157);
  platform::setFrame(this, platform::Frame::Fixed);
  platform::centreOnScreen(this);
  password_->setEchoMode(QLineEdit::Password);
  repeat_->setEchoMode(QLineEdit::Password);
  setUpEntryFields({name_, password_, repeat_});

  auto* ok = new QPushButton(QStringLiteral("确定"), this);
  ok->setGeometry(30, 118, 72, 26);
  auto* cancel = new QPushButton(QStringLiteral("取消"), this);
  cancel->setGeometry(118, 118, 72, 26);
  connect(ok, &QPushButton::clicked, this, &TgzrysingleForm::confirm);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TgzrysingleForm::addOperator() {
  name_->clear();
  password_->clear();
  repeat_->clear();
  name_->setFocus();
  return platform::execModal(this) == QDialog::Accepted;
}

void TgzrysingleForm::confirm() {
  const QString name = name_->text().trimmed();
  if (name.isEmpty()) {
    platform::errorBox(this, QStringLiteral("操作人员不能为空！"));
    name_->setFocus();
    return;
  }
  const QString password = password_->text().trimmed();
  if (password.isEmpty()) {
    platform::errorBox(this, QStringLiteral("操作密码不能为空！"));
    password_->setFocus();
    return;
  }
  try {
    // A name that differs from an existing one only in the case of Latin
    // letters is the same operator.
    const QString operators = QStringLiteral("操作人员");
    const bool exists = !lookupEqualText(ctx_.dm, operators, operators, operators, name).isNull();
    if (exists) {
      platform::errorBox(this, QStringLiteral("请输入不同的操作人员！"));
      name_->clear();
      password_->clear();
      repeat_->clear();
      name_->setFocus();
      return;
    }
    if (password != repeat_->text().trimmed()) {
      platform::errorBox(this, QStringLiteral("两次密码不同,请重新输入！"));
      password_->clear();
      repeat_->clear();
      password_->setFocus();
      return;
    }
    insertOperator(name, password);
  } catch (const engine::EngineError& e) {
    platform::errorBox(this, e.message());
    return;
  }
  accept();
}

void TgzrysingleForm::insertOperator(const QString& name, const QString& password) {
  TtovikDMForm& dm = ctx_.dm;
  // The permission window's pending changes go first; a failure keeps them.
  if (dm.ADOQ_czqx.isOpen()) dm.ADOQ_czqx.updateBatch();
  dm.ADOQ_czqx.close();

  struct Function {
    engine::Value category;
    engine::Value name;
  };
  std::vector<Function> catalogue;
  dm.ADODS_gzqx.open();
  for (dm.ADODS_gzqx.first(); !dm.ADODS_gzqx.eof(); dm.ADODS_gzqx.next())
    catalogue.push_back({dm.ADODS_gzqx.field(QStringLiteral("系统功能类别")),
                         dm.ADODS_gzqx.field(QStringLiteral("系统功能名称"))});
  dm.ADODS_gzqx.close();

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
    dm.ADODS_gzry.open();
    throw;
  }
  dm.ADODS_gzry.open();
}
