/*
 * Builds the maintenance windows around one shared links_ object. Those that take it keep a
 * reference, so a lock, progress window or panel set later reaches them without rebuilding.
 */
#include "maintenance/maintenancewindows.h"

#include "logic/datafile.h"
#include "maintenance/databackup.h"
#include "maintenance/datarestore.h"
#include "maintenance/selectdirectory.h"
#include "maintenance/sjql.h"
#include "maintenance/sjys.h"

MaintenanceWindows::MaintenanceWindows(AppContext& ctx) {
  links_.lock = &ownLock_;
  databackup = keep(new TbackupForm(ctx, links_));
  selectdirectory = keep(new TselctdirectoryForm(ctx));
  datarestore = keep(new TrestoreForm(ctx, links_));
  sjys = keep(new TsjysForm(ctx, links_));
  sjql = keep(new TsjqlForm(ctx, links_));
  databackup->setFolderChooser(selectdirectory);
}

// Defined here because the header only forward-declares DataFileLock, and unique_ptr needs the
// complete type to delete it.
MaintenanceWindows::~MaintenanceWindows() = default;

void MaintenanceWindows::setDataFileLock(std::unique_ptr<logic::DataFileLock>* lock) {
  links_.lock = lock ? lock : &ownLock_;
}
