#pragma once

#include <QDialog>

#include "kit/context.h"
#include "kit/describedform.h"
#include "kit/links.h"

class RegisterWindow;

// The repair pick-up form: a vehicle collected from the workshop.
class TwxqcForm : public QDialog, public RecordForm {
  Q_OBJECT

 public:
  explicit TwxqcForm(AppContext& ctx, QWidget* parent = nullptr);
  static const FormSpec& description();

  void prepareAdd(CallerMode mode = CallerMode::Register) override { form_.prepareAdd(mode); }
  void prepareChange(const Record& row, CallerMode mode = CallerMode::Register) override {
    form_.prepareChange(row, mode);
  }
  void showForm() override { form_.showForm(); }
  // The register refreshed after a save from it.
  void setRegister(RegisterWindow* reg) { form_.setRegister(reg); }
  Record record() const { return form_.record(); }
  bool save() { return form_.save(); }
  QWidget* field(const QString& column) const { return form_.field(column); }
  QPushButton* saveButton() const { return form_.saveButton(); }
  bool adding() const { return form_.adding(); }
  CallerMode callerMode() const { return form_.callerMode(); }

 private:
  DescribedForm form_;
};
