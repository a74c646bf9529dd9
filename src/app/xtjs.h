#pragma once

#include <QDialog>

#include "kit/context.h"

// The introduction window: a short description of the system.
class TxtjsForm : public QDialog {
  Q_OBJECT

 public:
  explicit TxtjsForm(AppContext& ctx, QWidget* parent = nullptr);
};
