#include "app/login.h"

#include <QComboBox>
#include <QLineEdit>
#include <QVBoxLayout>

#include "app/tovikDM.h"

TLoginForm::TLoginForm(AppContext& ctx, QWidget* parent)
    : QDialog(parent), ctx_(ctx), operators_(new QComboBox(this)), password_(new QLineEdit(this)) {
  setWindowTitle(QStringLiteral("欢迎使用Lumora车辆管理系统"));
  auto* l = new QVBoxLayout(this);
  l->addWidget(operators_);
  password_->setEchoMode(QLineEdit::Password);
  l->addWidget(password_);
  const auto rs = ctx_.dm.mainADOC.select(QStringLiteral("select [操作人员] from [操作人员]"));
  for (int r = 0; r < rs.rowCount(); ++r) operators_->addItem(rs.at(r, 0).toString());
}
