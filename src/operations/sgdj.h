#pragma once

#include <QDialog>

#include "kit/context.h"
#include "kit/describedform.h"
#include "kit/links.h"

class PhotoPane;
class RegisterWindow;
class TphotoForm;

// The accident form: the accident, its handling and one photo (only the
// picture file's path is stored), opened by its register.
class TsgdjForm : public QDialog, public RecordForm {
  Q_OBJECT

 public:
  explicit TsgdjForm(AppContext& ctx, QWidget* parent = nullptr);
  static const FormSpec& description();

  void prepareAdd(CallerMode mode = CallerMode::Register) override { form_.prepareAdd(mode); }
  void prepareChange(const Record& row, CallerMode mode = CallerMode::Register) override {
    form_.prepareChange(row, mode);
  }
  void showForm() override { form_.showForm(); }
  // The register refreshed after a save from it.
  void setRegister(RegisterWindow* reg) { form_.setRegister(reg); }
  // The viewer "放大" shows the photo in.
  void setPhotoViewer(TphotoForm* viewer) { form_.setPhotoViewer(viewer); }
  Record record() const { return form_.record(); }
  QWidget* field(const QString& column) const { return form_.field(column); }
  PhotoPane* photo() const;
  QPushButton* saveButton() const { return form_.saveButton(); }

 private:
  DescribedForm form_;
};
