// The reference for bench_startup: a bare Qt dialog with the login window's
// widgets (the same application font and style), shown and painted, then
// exit. No data file, no other window.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "kit/application.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  setUpApplication(app);
  QDialog d;
  d.setWindowTitle(QStringLiteral("欢迎使用Lumora车辆管理系统"));
  d.setFixedSize(343, 182);
  QFont f = d.font();  // the login window's 14 px
  f.setPixelSize(14);
  d.setFont(f);
  auto* upper = new QFrame(&d);
  upper->setFrameStyle(QFrame::Panel | QFrame::Raised);
  auto* grid = new QGridLayout(upper);
  auto* operators = new QComboBox(upper);
  operators->addItem(QStringLiteral("超级用户"));
  auto* password = new QLineEdit(upper);
  password->setEchoMode(QLineEdit::Password);
  grid->addWidget(new QLabel(QStringLiteral("操作人员"), upper), 0, 0);
  grid->addWidget(operators, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("用户密码"), upper), 1, 0);
  grid->addWidget(password, 1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(new QPushButton(QStringLiteral("用户登陆"), upper));
  buttons->addWidget(new QPushButton(QStringLiteral("关闭系统"), upper));
  grid->addLayout(buttons, 2, 0, 1, 2);
  auto* lower = new QFrame(&d);
  lower->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  auto* hint = new QLabel(QStringLiteral("系统超级用户初始密码为\"9735\"，请更改此密码。"), lower);
  (new QHBoxLayout(lower))->addWidget(hint);
  auto* l = new QVBoxLayout(&d);
  l->addWidget(upper, 1);
  l->addWidget(lower);
  d.show();
  d.repaint();
  QApplication::processEvents();
  return 0;
}
