#pragma once

#include <QList>
#include <QString>
#include <memory>

#include "app/appwindows.h"
#include "kit/context.h"

struct KitWindows;
struct MaintenanceWindows;
struct RecordsWindows;
struct WarningsWindows;
struct CostsWindows;
struct OperationsWindows;
namespace logic {
class DataFileLock;
}

// Every window of the program, kept until the process ends; the links
// between subsystems are made here. The application core's windows are
// created at start-up, the login window first; the shared windows and
// those of the other subsystems on first use, since nothing depends on
// their creation (they read nothing when created).
struct Windows : AppWindows {
  explicit Windows(AppContext& ctx);
  ~Windows();

  KitWindows& kit();
  RecordsWindows& records();
  WarningsWindows& warnings();
  CostsWindows& costs();
  OperationsWindows& operations();
  MaintenanceWindows& maintenance();
  // The program's lock on its data file, which restore and compaction move
  // to the new file.
  void setDataFileLock(std::unique_ptr<logic::DataFileLock>* lock);

  // What the windows' creation reads, when it was left for later.
  void readCreationData();
  // The input method for the fields that take it, in the windows created
  // so far and in those created later.
  void setInputMethod(const QString& name);

  AppContext& ctx;
  // Every window created so far, in creation order.
  QList<QObject*> all() const;

 private:
  void link();
  // A set created after start-up takes the input method.
  void takeInputMethod(const WindowSet& set);

  std::unique_ptr<KitWindows> kit_;
  std::unique_ptr<RecordsWindows> records_;
  std::unique_ptr<WarningsWindows> warnings_;
  std::unique_ptr<CostsWindows> costs_;
  std::unique_ptr<OperationsWindows> operations_;
  std::unique_ptr<MaintenanceWindows> maintenance_;
  std::unique_ptr<logic::DataFileLock>* lock_ = nullptr;
  QString inputMethod_;
};
