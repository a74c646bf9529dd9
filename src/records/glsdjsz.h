#pragma once

#include <QDialog>

#include "kit/context.h"
#include "kit/describedwindow.h"

class TtovikDMForm;

// The start reading of a new registration: the end reading of the
// vehicle's latest registration on or before the date (of two on one date,
// the later entered); null when it has none.
engine::Value startReadingFor(TtovikDMForm& dm, const QString& plate, const engine::Value& date);
// The readings as they are written: an empty one is 0, the distance is the
// end reading less the start reading. The refusal when the end reading is
// below the start reading; empty when the readings are written.
QString settleReadings(Record& r);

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
