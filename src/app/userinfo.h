#pragma once

#include <QDialog>
#include <QList>

#include "kit/context.h"

class QLineEdit;

// The organisation that uses the program. No buttons: closing the window
// saves the details and renames the running program's organisation.
class TuserinfoForm : public QDialog {
  Q_OBJECT

 public:
  explicit TuserinfoForm(AppContext& ctx, QWidget* parent = nullptr);

  // Tool bar "用户信息".
  void run();

  // The five boxes: 用户名称, 联系地址, 联系电话, 邮政编码, Email.
  const QList<QLineEdit*>& boxes() const { return boxes_; }

  void done(int result) override;

 private:
  AppContext& ctx_;
  QList<QLineEdit*> boxes_;
};
