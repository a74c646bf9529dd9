#pragma once

#include "app/shared/registerwindow.h"

// The drivers' register.
class TjsryForm : public RegisterWindow {
  Q_OBJECT

 public:
  explicit TjsryForm(AppContext& ctx, QWidget* parent = nullptr);

 protected:
  void addRecord() override;
  void modifyRecord() override;
  void printRecords() override;
};
