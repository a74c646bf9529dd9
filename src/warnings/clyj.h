#pragma once

#include "kit/registerwindow.h"

class TyjlxszForm;

// The vehicle warnings' register: its description, and the window.
RegisterDescriptor warningRegister();

class TclyjForm : public RegisterWindow {
  Q_OBJECT

 public:
  explicit TclyjForm(AppContext& ctx, QWidget* parent = nullptr);
  // The window behind the button "预警类型设置".
  void setTypesWindow(TyjlxszForm* window) { types_ = window; }
  TyjlxszForm* typesWindow() const { return types_; }

 private:
  TyjlxszForm* types_ = nullptr;
};
