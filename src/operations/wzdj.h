#pragma once

#include <QDialog>

#include "kit/context.h"
#include "kit/describedwindow.h"

// The violation form: an offence of a vehicle and its driver, opened by its
// register.
class TwzdjForm : public DescribedWindow {
  Q_OBJECT

 public:
  explicit TwzdjForm(AppContext& ctx, QWidget* parent = nullptr);
  static const FormSpec& description();
};
