#pragma once

#include <QDialog>

#include "kit/context.h"

class QComboBox;
class QLineEdit;

// Lets another operator take over the running program: only the signed-in
// operator changes.
class TreloginForm : public QDialog {
  Q_OBJECT

 public:
  explicit TreloginForm(AppContext& ctx, QWidget* parent = nullptr);

  // Tool bar "重新登陆".
  void run();

  QComboBox* operatorList() const { return operators_; }
  QLineEdit* passwordBox() const { return password_; }

 private:
  void signIn();

  AppContext& ctx_;
  QComboBox* operators_;
  QLineEdit* password_;
};
