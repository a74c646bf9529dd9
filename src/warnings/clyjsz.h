#pragma once

#include <QDialog>

#include "kit/context.h"
#include "kit/describedwindow.h"

// The warning entry form. Choosing a driver fills the phone box with the
// driver's numbers; the user may still edit it.
class TclyjszForm : public DescribedWindow {
  Q_OBJECT

 public:
  explicit TclyjszForm(AppContext& ctx, QWidget* parent = nullptr);
  static const FormSpec& description();

 private:
  void fillPhone();

  AppContext& ctx_;
};
