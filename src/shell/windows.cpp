#include "shell/windows.h"

#include "app/commands.h"
#include "app/mainwindow.h"
#include "kit/kitwindows.h"
#include "maintenance/databackup.h"
#include "maintenance/datarestore.h"
#include "maintenance/maintenancewindows.h"
#include "maintenance/sjql.h"
#include "maintenance/sjys.h"
#include "records/clda.h"
#include "records/jsry.h"
#include "records/recordswindows.h"
#include "shell/inputfields.h"

Windows::Windows(AppContext& c) : AppWindows(c), ctx(c) {
  setOnCreated([this](const WindowSet& set) { takeInputMethod(set); });
  link();
}

Windows::~Windows() {
  // Later subsystems first: they may hold links to earlier ones.
  maintenance_.reset();
  records_.reset();
  kit_.reset();
}

KitWindows& Windows::kit() {
  if (!kit_) {
    kit_ = std::make_unique<KitWindows>(ctx);
    takeInputMethod(*kit_);
  }
  return *kit_;
}

RecordsWindows& Windows::records() {
  if (!records_) {
    records_ = std::make_unique<RecordsWindows>(ctx);
    takeInputMethod(*records_);
  }
  return *records_;
}

MaintenanceWindows& Windows::maintenance() {
  if (!maintenance_) {
    maintenance_ = std::make_unique<MaintenanceWindows>(ctx);
    maintenance_->setProgressWindow(kit().ysgc);
    maintenance_->setPanelReset(main);
    maintenance_->setDataFileLock(lock_);
    takeInputMethod(*maintenance_);
  }
  return *maintenance_;
}

void Windows::setDataFileLock(std::unique_ptr<logic::DataFileLock>* lock) {
  lock_ = lock;
  if (maintenance_) maintenance_->setDataFileLock(lock);
}

void Windows::takeInputMethod(const WindowSet& set) {
  QList<QObject*> windows;
  for (QObject* w : set.windows()) windows << w;
  applyInputMethodTo(windows, inputMethod_);
}

void Windows::readCreationData() {
  AppWindows::readCreationData();
}

void Windows::setInputMethod(const QString& name) {
  inputMethod_ = name;
  applyInputMethodTo(all(), name);
}

void Windows::link() {
  CommandTable& c = main->commands();
  c.setAction(QStringLiteral("车辆档案"), [this] { records().clda->openRegister(); });
  c.setAction(QStringLiteral("驾驶人员"), [this] { records().jsry->openRegister(); });
  c.setAction(QStringLiteral("数据备份"), [this] { maintenance().databackup->openBackup(); });
  c.setAction(QStringLiteral("数据恢复"), [this] { maintenance().datarestore->openRestore(); });
  c.setAction(QStringLiteral("数据压缩"), [this] { maintenance().sjys->openCompaction(); });
  c.setAction(QStringLiteral("数据清理"), [this] { maintenance().sjql->openCleanup(); });
}

QList<QObject*> Windows::all() const {
  QList<QObject*> out;
  for (const WindowSet* set :
       {static_cast<const WindowSet*>(this), static_cast<const WindowSet*>(dialogsIfCreated()),
        static_cast<const WindowSet*>(kit_.get()), static_cast<const WindowSet*>(records_.get()),
        static_cast<const WindowSet*>(maintenance_.get())})
    if (set)
      for (QObject* w : set->windows()) out << w;
  return out;
}
