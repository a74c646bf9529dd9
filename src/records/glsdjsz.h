#pragma once

#include <QDialog>

#include "kit/context.h"
#include "kit/describedform.h"
#include "kit/links.h"

class RegisterWindow;

// The mileage entry form: the start reading follows from the vehicle's
// latest earlier registration, the distance from the two readings.
class TglsdjszForm : public QDialog, public RecordForm {
  Q_OBJECT

 public:
  explicit TglsdjszForm(AppContext& ctx, QWidget* parent = nullptr);
  static const FormSpec& description();

  void prepareAdd(CallerMode mode = CallerMode::Register) override { form_.prepareAdd(mode); }
  void prepareChange(const Record& row, CallerMode mode = CallerMode::Register) override {
    form_.prepareChange(row, mode);
  }
  void showForm() override { form_.showForm(); }
  void setRegister(RegisterWindow* reg) { form_.setRegister(reg); }
  bool save() { return form_.save(); }
  DescribedForm& form() { return form_; }

 private:
  void deriveStartReading();
  bool checkReadings(Record& r);

  AppContext& ctx_;
  DescribedForm form_;
};
