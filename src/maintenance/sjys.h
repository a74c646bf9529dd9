#pragma once

#include <QDialog>

#include "kit/context.h"
#include "maintenance/common.h"

// 数据压缩: rewrites the data file into a compact copy and puts the checked
// copy in its place.
class TsjysForm : public QDialog {
  Q_OBJECT

 public:
  TsjysForm(AppContext& ctx, const MaintenanceLinks& links, QWidget* parent = nullptr);
  void openCompaction();

 private:
  void compact();

  AppContext& ctx_;
  const MaintenanceLinks& links_;
};
