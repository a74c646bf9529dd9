#pragma once

#include <QDialog>

#include "kit/context.h"
#include "kit/describedwindow.h"
#include "operations/pcdreport.h"

// The dispatch entry form "出车登记": "打单" previews the slip of the values
// shown, "保存" checks and writes, "退出" leaves without saving. Opened by
// the dispatch register (caller mode 1) and by the main window's tool bar
// (caller mode 2).
class TccdjForm : public DescribedWindow {
  Q_OBJECT

 public:
  explicit TccdjForm(AppContext& ctx, QWidget* parent = nullptr);
  static const FormSpec& description();

  void setSlipReport(TpcdreportForm* report) { slipReport_ = report; }

  // The slip of the values shown, saved or not.
  DispatchSlip slip() const;
  QPushButton* slipButton() const { return form().button(QStringLiteral("打单")); }

 private:
  bool refuseUsedSlip(const Record& r);

  AppContext& ctx_;
  TpcdreportForm* slipReport_ = nullptr;
};
