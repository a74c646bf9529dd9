#pragma once

#include "app/shared/entryform.h"
#include "app/shared/registerwindow.h"

// The vehicle archive register.
class TcldaForm : public RegisterWindow {
  Q_OBJECT

 public:
  explicit TcldaForm(AppContext& ctx, QWidget* parent = nullptr);

 protected:
  void addRecord() override;
  void modifyRecord() override;
  void deleteRecord() override;
  void printRecords() override;
};

// The current row of a dataset as a record.
Record currentRecord(const engine::Dataset& ds);
