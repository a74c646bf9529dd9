#pragma once

#include <QDialog>

#include "kit/context.h"
#include "kit/describedwindow.h"

// The repair pick-up form: a vehicle collected from the workshop.
class TwxqcForm : public DescribedWindow {
  Q_OBJECT

 public:
  explicit TwxqcForm(AppContext& ctx, QWidget* parent = nullptr);
  static const FormSpec& description();
};
