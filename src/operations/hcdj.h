#pragma once

#include <QDialog>

#include "kit/context.h"
#include "kit/describedform.h"
#include "kit/links.h"

class RegisterWindow;

// The return entry form "回车登记": a return closes the dispatch of its slip
// number. Leaving the slip box looks the dispatch up and shows its vehicle,
// driver, departure time and reading; the trip distance is the return
// reading less the departure reading. Opened only by its register.
class ThcdjForm : public QDialog, public RecordForm {
  Q_OBJECT

 public:
  explicit ThcdjForm(AppContext& ctx, QWidget* parent = nullptr);
  static const FormSpec& description();

  void prepareAdd(CallerMode mode = CallerMode::Register) override;
  void prepareChange(const Record& row, CallerMode mode = CallerMode::Register) override;
  void showForm() override { form_.showForm(); }
  void setRegister(RegisterWindow* reg) { form_.setRegister(reg); }

  Record record() const { return form_.record(); }
  bool save() { return form_.save(); }
  QWidget* field(const QString& column) const { return form_.field(column); }
  QTimeEdit* timeBox(const QString& column) const { return form_.timeBox(column); }
  QPushButton* saveButton() const { return form_.saveButton(); }
  // A label's or box's text as shown.
  QString shown(const QString& column) const { return form_.text(column); }
  bool adding() const { return form_.adding(); }

 private:
  // The dispatch of the slip number in the box, shown in the labels; false
  // (with its message, the focus back in the box) when there is none or,
  // for a new return, when the slip has a return already.
  bool lookUp();
  void showDispatch(bool withTime);
  bool check(Record& r);

  AppContext& ctx_;
  DescribedForm form_;
  // The dispatch found for this entry: its departure reading is known.
  bool found_ = false;
};
