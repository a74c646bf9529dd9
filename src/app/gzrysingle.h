#pragma once

#include <QDialog>

#include "kit/context.h"

class QLineEdit;

// The add-operator dialog of the permission window: a name and the
// password twice. A new operator starts with every permission of the
// catalogue switched off.
class TgzrysingleForm : public QDialog {
  Q_OBJECT

 public:
  explicit TgzrysingleForm(AppContext& ctx, QWidget* parent = nullptr);

  // Clears the three fields and shows the dialog modally; true when an
  // operator was added.
  bool addOperator();

  QLineEdit* nameBox() const { return name_; }
  QLineEdit* passwordBox() const { return password_; }
  QLineEdit* repeatBox() const { return repeat_; }

 private:
  // "确定": the checks, then the operator and its permission rows; false
  // when the dialog stays open.
  bool confirm();
  void insertOperator(const QString& name, const QString& password);

  AppContext& ctx_;
  QLineEdit* name_ = nullptr;
  QLineEdit* password_ = nullptr;
  QLineEdit* repeat_ = nullptr;
};
