#pragma once

#include <QDialog>

#include "kit/context.h"
#include "maintenance/common.h"

class QLineEdit;

// 数据恢复: replaces the data file by a checked copy of a backup file.
class TrestoreForm : public QDialog {
  Q_OBJECT

 public:
  TrestoreForm(AppContext& ctx, const MaintenanceLinks& links, QWidget* parent = nullptr);
  // The path box preset to the default backup folder, then shown modally.
  void openRestore();
  QLineEdit* pathBox() const { return path_; }

 private:
  void chooseFile();
  void restore();

  AppContext& ctx_;
  const MaintenanceLinks& links_;
  QLineEdit* path_;
};
