#pragma once

#include <QDialog>

#include "kit/context.h"
#include "kit/describedwindow.h"

// The mileage entry form: the start reading follows from the vehicle's
// latest earlier registration, the distance from the two readings once a
// reading box is left (not while a reading is typed).
class TglsdjszForm : public DescribedWindow {
  Q_OBJECT

 public:
  explicit TglsdjszForm(AppContext& ctx, QWidget* parent = nullptr);
  static const FormSpec& description();

 private:
  void deriveStartReading();
  void showDistance();
  bool checkReadings(Record& r);

  AppContext& ctx_;
};
