#pragma once

#include "kit/registerwindow.h"

// The return register: its description, and the window.
RegisterDescriptor returnRegister();

class ThcjlForm : public RegisterWindow {
  Q_OBJECT

 public:
  explicit ThcjlForm(AppContext& ctx, QWidget* parent = nullptr);
};
