#pragma once

#include "kit/registerwindow.h"

// The vehicle archive register: its description, and the window.
RegisterDescriptor vehicleRegister();

class TcldaForm : public RegisterWindow {
  Q_OBJECT

 public:
  explicit TcldaForm(AppContext& ctx, QWidget* parent = nullptr);
};
