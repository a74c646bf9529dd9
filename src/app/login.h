#pragma once

#include <QDialog>

#include "app/context.h"

class QComboBox;
class QLineEdit;

// Minimal login window; the full one replaces it.
class TLoginForm : public QDialog {
  Q_OBJECT

 public:
  explicit TLoginForm(AppContext& ctx, QWidget* parent = nullptr);
  QComboBox* operatorList() const { return operators_; }

 private:
  AppContext& ctx_;
  QComboBox* operators_;
  QLineEdit* password_;
};
