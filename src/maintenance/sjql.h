#pragma once

#include <QDialog>

#include "kit/context.h"
#include "maintenance/common.h"

// 数据清理: empties the movement and cost tables in one transaction.
class TsjqlForm : public QDialog {
  Q_OBJECT

 public:
  TsjqlForm(AppContext& ctx, const MaintenanceLinks& links, QWidget* parent = nullptr);
  void openCleanup();

 private:
  void cleanUp();

  AppContext& ctx_;
  const MaintenanceLinks& links_;
};
