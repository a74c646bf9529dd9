#pragma once

#include <QDialog>

#include "kit/context.h"
#include "kit/describedform.h"
#include "kit/links.h"

class QPushButton;
class QTabWidget;
class QTimeEdit;
class RegisterWindow;

// An entry form window: a dialog built from its description, which the
// windows that open it see as a RecordForm. Every entry form of the
// program is this with its description and the hooks it sets on form().
class DescribedWindow : public QDialog, public RecordForm {
  Q_OBJECT

 public:
  // beside: widgets right of fields, asked while the form is built (before
  // a derived window's members exist); a button that needs them is a side
  // button of the description, wired in the derived constructor.
  DescribedWindow(AppContext& ctx, const FormSpec& spec, QWidget* parent = nullptr,
                  const DescribedForm::Beside& beside = {});

  void prepareAdd(CallerMode mode = CallerMode::Register) override { form_.prepareAdd(mode); }
  void prepareChange(const Record& row, CallerMode mode = CallerMode::Register) override {
    form_.prepareChange(row, mode);
  }
  void showForm() override { form_.showForm(); }
  // The register refreshed after a save from it.
  void setRegister(RegisterWindow* reg) { form_.setRegister(reg); }

  // The values of the form as a record of its table's columns.
  Record record() const { return form_.record(); }
  // Checks and writes; false (the form stays open) on a failed check.
  bool save() { return form_.save(); }
  QWidget* field(const QString& column) const { return form_.field(column); }
  QTimeEdit* timeBox(const QString& column) const { return form_.timeBox(column); }
  QPushButton* saveButton() const { return form_.saveButton(); }
  QTabWidget* tabs() const { return form_.tabs(); }
  bool adding() const { return form_.adding(); }
  CallerMode callerMode() const { return form_.callerMode(); }
  DescribedForm& form() { return form_; }
  const DescribedForm& form() const { return form_; }

 private:
  DescribedForm form_;
};
