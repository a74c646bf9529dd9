#pragma once

#include <QDialog>

#include "kit/context.h"

class QLineEdit;

// Changes the password of one operator, the signed-in one when run from
// the tool bar.
class TchangemmForm : public QDialog {
  Q_OBJECT

 public:
  explicit TchangemmForm(AppContext& ctx, QWidget* parent = nullptr);

  // Tool bar "更改密码".
  void run();

  const QString& operatorName() const { return operator_; }
  QLineEdit* oldBox() const { return old_; }
  QLineEdit* newBox() const { return new_; }

 private:
  // "确定": false when the dialog stays open.
  bool confirm();

  AppContext& ctx_;
  QString operator_;
  QLineEdit* old_ = nullptr;
  QLineEdit* new_ = nullptr;
};
