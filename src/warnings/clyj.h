#pragma once

#include <functional>

#include "kit/registerwindow.h"

class QLabel;
class TyjlxszForm;
class WarningCompletion;

// The vehicle warnings' register: its description, and the window.
RegisterDescriptor warningRegister();

class TclyjForm : public RegisterWindow {
  Q_OBJECT

 public:
  explicit TclyjForm(AppContext& ctx, QWidget* parent = nullptr);
  // The window behind the button "预警类型设置".
  void setTypesWindow(TyjlxszForm* window) { types_ = window; }
  TyjlxszForm* typesWindow() const { return types_; }
  // The done step behind "已完成", asked for when first needed.
  void setCompletion(std::function<WarningCompletion*()> c) { completion_ = std::move(c); }
  // "已完成" on the current row: false when nothing was done.
  bool completeCurrent();
  // "当前里程：" of the current row's vehicle.
  QLabel* readingLabel() const { return reading_; }

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void showReading();

  TyjlxszForm* types_ = nullptr;
  std::function<WarningCompletion*()> completion_;
  QLabel* reading_;
};
