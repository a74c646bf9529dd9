#pragma once

#include <QDialog>

#include "kit/context.h"
#include "kit/describedform.h"
#include "kit/links.h"

class RegisterWindow;

// The warning entry form. Choosing a driver fills the phone box with the
// driver's numbers; the user may still edit it.
class TclyjszForm : public QDialog, public RecordForm {
  Q_OBJECT

 public:
  explicit TclyjszForm(AppContext& ctx, QWidget* parent = nullptr);
  static const FormSpec& description();

  void prepareAdd(CallerMode mode = CallerMode::Register) override { form_.prepareAdd(mode); }
  void prepareChange(const Record& warning, CallerMode mode = CallerMode::Register) override {
    form_.prepareChange(warning, mode);
  }
  void showForm() override { form_.showForm(); }
  void setRegister(RegisterWindow* reg) { form_.setRegister(reg); }
  Record record() const { return form_.record(); }
  bool save() { return form_.save(); }
  QWidget* field(const QString& column) const { return form_.field(column); }
  bool adding() const { return form_.adding(); }

 private:
  void fillPhone();

  AppContext& ctx_;
  DescribedForm form_;
};
