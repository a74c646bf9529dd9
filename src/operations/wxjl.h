#pragma once

#include "kit/registerwindow.h"

// The repair registration register: its description, and the window.
RegisterDescriptor repairRegister();

class TwxjlForm : public RegisterWindow {
  Q_OBJECT

 public:
  explicit TwxjlForm(AppContext& ctx, QWidget* parent = nullptr);
};
