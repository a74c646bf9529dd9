#pragma once

#include <memory>

#include "kit/context.h"
#include "kit/windowset.h"
#include "maintenance/common.h"

class PanelReset;
class TbackupForm;
class TrestoreForm;
class TselctdirectoryForm;
class TsjqlForm;
class TsjysForm;
class TysgcForm;

// The data-maintenance windows: backup with its folder chooser, restore,
// compaction and cleanup. They are given the program's lock on its data
// file (which moves to the new file on a restore or a compaction), the
// progress window and the main window's panel reset.
struct MaintenanceWindows : WindowSet {
  explicit MaintenanceWindows(AppContext& ctx);
  ~MaintenanceWindows();

  // The slot that holds the program's lock; a slot of the set's own until
  // this is called.
  void setDataFileLock(std::unique_ptr<logic::DataFileLock>* lock);
  void setProgressWindow(TysgcForm* window) { links_.progress = window; }
  void setPanelReset(PanelReset* reset) { links_.panel = reset; }

  TbackupForm* databackup = nullptr;
  TselctdirectoryForm* selectdirectory = nullptr;
  TrestoreForm* datarestore = nullptr;
  TsjysForm* sjys = nullptr;
  TsjqlForm* sjql = nullptr;

 private:
  std::unique_ptr<logic::DataFileLock> ownLock_;
  MaintenanceLinks links_;
};
