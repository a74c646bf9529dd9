#pragma once

#include <QDialog>

#include "kit/context.h"
#include "kit/describedform.h"
#include "kit/links.h"
#include "operations/pcdreport.h"

class RegisterWindow;

// The dispatch entry form "出车登记": "打单" previews the slip of the values
// shown, "保存" checks and writes, "退出" leaves without saving. Opened by
// the dispatch register (caller mode 1) and by the main window's tool bar
// (caller mode 2).
class TccdjForm : public QDialog, public RecordForm {
  Q_OBJECT

 public:
  explicit TccdjForm(AppContext& ctx, QWidget* parent = nullptr);
  static const FormSpec& description();

  void prepareAdd(CallerMode mode = CallerMode::Register) override { form_.prepareAdd(mode); }
  void prepareChange(const Record& row, CallerMode mode = CallerMode::Register) override {
    form_.prepareChange(row, mode);
  }
  void showForm() override { form_.showForm(); }
  void setRegister(RegisterWindow* reg) { form_.setRegister(reg); }
  void setSlipReport(TpcdreportForm* report) { slipReport_ = report; }

  Record record() const { return form_.record(); }
  bool save() { return form_.save(); }
  // The slip of the values shown, saved or not.
  DispatchSlip slip() const;
  QWidget* field(const QString& column) const { return form_.field(column); }
  QTimeEdit* timeBox(const QString& column) const { return form_.timeBox(column); }
  QPushButton* saveButton() const { return form_.saveButton(); }
  QPushButton* slipButton() const { return form_.button(QStringLiteral("打单")); }
  bool adding() const { return form_.adding(); }
  CallerMode callerMode() const { return form_.callerMode(); }

 private:
  bool refuseUsedSlip(const Record& r);

  AppContext& ctx_;
  DescribedForm form_;
  TpcdreportForm* slipReport_ = nullptr;
};
