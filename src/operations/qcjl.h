#pragma once

#include "kit/registerwindow.h"

// The repair pick-up register: its description, and the window.
RegisterDescriptor pickUpRegister();

class TqcjlForm : public RegisterWindow {
  Q_OBJECT

 public:
  explicit TqcjlForm(AppContext& ctx, QWidget* parent = nullptr);
};
