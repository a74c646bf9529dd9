#pragma once

#include "kit/registerwindow.h"

// The mileage register: its description, and the window.
RegisterDescriptor mileageRegister();

class TglsdjForm : public RegisterWindow {
  Q_OBJECT

 public:
  explicit TglsdjForm(AppContext& ctx, QWidget* parent = nullptr);
};
