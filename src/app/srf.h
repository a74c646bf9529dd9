#pragma once

#include <QDialog>

#include "kit/context.h"

class QComboBox;

// Chooses the input method for the text fields; used from the next start.
class TsrfForm : public QDialog {
  Q_OBJECT

 public:
  explicit TsrfForm(AppContext& ctx, QWidget* parent = nullptr);

  // Menu "设置输入法".
  void run();

  QComboBox* methodList() const { return methods_; }

 private:
  void confirm();

  AppContext& ctx_;
  QComboBox* methods_;
};
