#pragma once

#include "kit/registerwindow.h"

// The drivers' register: its description, and the window.
RegisterDescriptor driverRegister();

class TjsryForm : public RegisterWindow {
  Q_OBJECT

 public:
  explicit TjsryForm(AppContext& ctx, QWidget* parent = nullptr);
};
