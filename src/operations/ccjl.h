#pragma once

#include "kit/registerwindow.h"

// The dispatch register: its description, and the window.
RegisterDescriptor dispatchRegister();

class TccjlForm : public RegisterWindow {
  Q_OBJECT

 public:
  explicit TccjlForm(AppContext& ctx, QWidget* parent = nullptr);
};
