#pragma once

#include <QDialog>

#include "kit/context.h"
#include "maintenance/common.h"

class QLineEdit;
class TselctdirectoryForm;

// 数据备份: a checked snapshot of the data file as car.clb in the folder of
// the path box.
class TbackupForm : public QDialog {
  Q_OBJECT

 public:
  TbackupForm(AppContext& ctx, const MaintenanceLinks& links, QWidget* parent = nullptr);
  void setFolderChooser(TselctdirectoryForm* chooser) { chooser_ = chooser; }
  // The path box preset to the default backup folder, then shown modally.
  void openBackup();
  QLineEdit* pathBox() const { return path_; }

 private:
  void chooseFolder();
  void backUp();

  AppContext& ctx_;
  const MaintenanceLinks& links_;
  QLineEdit* path_;
  TselctdirectoryForm* chooser_ = nullptr;
};
