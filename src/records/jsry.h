#pragma once

#include "kit/registerwindow.h"

// The drivers' register.
class TjsryForm : public RegisterWindow {
  Q_OBJECT

 public:
  explicit TjsryForm(AppContext& ctx, QWidget* parent = nullptr);
};
