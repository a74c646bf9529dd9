#pragma once

#include <QDialog>

#include "kit/context.h"
#include "kit/describedform.h"
#include "kit/links.h"

class QPushButton;
class QTimeEdit;
class RegisterWindow;

// An entry form window: a dialog built from its description, which the
// windows that open it see as a RecordForm. A form window of the program
// is this with its description and the hooks it sets on form().
class DescribedWindow : public QDialog, public RecordForm {
  Q_OBJECT

 public:
  // beside: widgets right of fields, asked while the form is built (before
  // a derived window's members exist).
  DescribedWindow(AppContext& ctx, const FormSpec& spec, QWidget* parent = nullptr,
                  const DescribedForm::Beside& beside = {});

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
  QTimeEdit* timeBox(const QString& column) const { return form_.timeBox(column); }
  QPushButton* saveButton() const { return form_.saveButton(); }
  bool adding() const { return form_.adding(); }
  CallerMode callerMode() const { return form_.callerMode(); }
  DescribedForm& form() { return form_; }
  const DescribedForm& form() const { return form_; }

 private:
  DescribedForm form_;
};
