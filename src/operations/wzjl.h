#pragma once

#include "kit/registerwindow.h"

// The violations register: its description, and the window.
RegisterDescriptor violationRegister();

class TwzjlForm : public RegisterWindow {
  Q_OBJECT

 public:
  explicit TwzjlForm(AppContext& ctx, QWidget* parent = nullptr);
};
