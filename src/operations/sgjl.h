#pragma once

#include "kit/registerwindow.h"

// The accidents register: its description, and the window.
RegisterDescriptor accidentRegister();

class TsgjlForm : public RegisterWindow {
  Q_OBJECT

 public:
  explicit TsgjlForm(AppContext& ctx, QWidget* parent = nullptr);
};
