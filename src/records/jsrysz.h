#pragma once

#include <QDialog>

#include "kit/context.h"
#include "kit/describedform.h"
#include "kit/links.h"

class QTabWidget;
class PhotoPane;
class RegisterWindow;

// The driver entry form.
class TjsryszForm : public QDialog, public RecordForm {
  Q_OBJECT

 public:
  explicit TjsryszForm(AppContext& ctx, QWidget* parent = nullptr);
  static const FormSpec& description();

  void prepareAdd(CallerMode mode = CallerMode::Register) override { form_.prepareAdd(mode); }
  void prepareChange(const Record& driver, CallerMode mode = CallerMode::Register) override {
    form_.prepareChange(driver, mode);
  }
  void showForm() override { form_.showForm(); }
  // The register refreshed after a save.
  void setRegister(RegisterWindow* reg) { form_.setRegister(reg); }
  Record record() const { return form_.record(); }
  bool save() { return form_.save(); }

  QWidget* field(const QString& column) const { return form_.field(column); }
  PhotoPane* photo() const { return form_.photo(QStringLiteral("照片")); }
  QTabWidget* tabs() const { return form_.tabs(); }
  bool adding() const { return form_.adding(); }

  static const QStringList& sexes();
  static const QStringList& educations();

 private:
  DescribedForm form_;
};
