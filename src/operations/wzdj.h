#pragma once

#include <QDialog>

#include "kit/context.h"
#include "kit/describedform.h"
#include "kit/links.h"

class RegisterWindow;

// The violation form: an offence of a vehicle and its driver, opened by its
// register.
class TwzdjForm : public QDialog, public RecordForm {
  Q_OBJECT

 public:
  explicit TwzdjForm(AppContext& ctx, QWidget* parent = nullptr);
  static const FormSpec& description();

  void prepareAdd(CallerMode mode = CallerMode::Register) override { form_.prepareAdd(mode); }
  void prepareChange(const Record& row, CallerMode mode = CallerMode::Register) override {
    form_.prepareChange(row, mode);
  }
  void showForm() override { form_.showForm(); }
  // The register refreshed after a save from it.
  void setRegister(RegisterWindow* reg) { form_.setRegister(reg); }
  Record record() const { return form_.record(); }
  QWidget* field(const QString& column) const { return form_.field(column); }
  QPushButton* saveButton() const { return form_.saveButton(); }

 private:
  DescribedForm form_;
};
