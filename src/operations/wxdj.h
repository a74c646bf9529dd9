#pragma once

#include <QDialog>

#include "kit/context.h"
#include "kit/describedwindow.h"

// The repair registration form: a vehicle sent to the workshop. Opened by its register (caller mode
// 1) and by the main window's tool bar (caller mode 2).
class TwxdjForm : public DescribedWindow {
  Q_OBJECT

 public:
  explicit TwxdjForm(AppContext& ctx, QWidget* parent = nullptr);
  static const FormSpec& description();
};
