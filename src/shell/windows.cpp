/*
 * Creates each subsystem's window set on first use and ties the sets to one another and to the
 * main window. The constructor registers callbacks and command actions that go through the
 * accessors, so a set comes to life when a command or another set first needs it. Each accessor
 * stores the new set, gives it the current input method and makes its links once; later calls
 * return the same set. The input method name and the pointer to the data-file lock are kept here,
 * so that sets created late receive them too.
 */
#include "shell/windows.h"

#include "app/commands.h"
#include "app/gate.h"
#include "app/login.h"
#include "app/mainwindow.h"
#include "app/vehiclepanel.h"
#include "costs/costforms.h"
#include "costs/costkinds.h"
#include "costs/costswindows.h"
#include "costs/fydj.h"
#include "costs/fyhj.h"
#include "costs/fytb.h"
#include "kit/kitwindows.h"
#include "kit/photo.h"
#include "kit/yjwc.h"
#include "kit/ysgc.h"
#include "maintenance/databackup.h"
#include "maintenance/datarestore.h"
#include "maintenance/maintenancewindows.h"
#include "maintenance/sjql.h"
#include "maintenance/sjys.h"
#include "operations/ccdj.h"
#include "operations/ccjl.h"
#include "operations/hcjl.h"
#include "operations/operationswindows.h"
#include "operations/qcjl.h"
#include "operations/sgdj.h"
#include "operations/sgjl.h"
#include "operations/wxdj.h"
#include "operations/wxjl.h"
#include "operations/wzjl.h"
#include "records/clda.h"
#include "records/cldasz.h"
#include "records/glsdj.h"
#include "records/jsry.h"
#include "records/recordswindows.h"
#include "shell/inputfields.h"
#include "warnings/clyj.h"
#include "warnings/mrtx.h"
#include "warnings/warningswindows.h"
#include "warnings/yjlxsz.h"

Windows::Windows(AppContext& c) : AppWindows(c), ctx(c) {
  // The accessors below call takeInputMethod themselves; this callback does the same for sets the
  // base class reports.
  setOnCreated([this](const WindowSet& set) { takeInputMethod(set); });
  link();
}

// Runs before the AppWindows destructor, so the main and login windows still exist while the
// subsystem sets are destroyed.
Windows::~Windows() {
  // Later subsystems first: they may hold links to earlier ones.
  maintenance_.reset();
  operations_.reset();
  costs_.reset();
  warnings_.reset();
  records_.reset();
  kit_.reset();
}

KitWindows& Windows::kit() {
  if (!kit_) {
    kit_ = std::make_unique<KitWindows>(ctx);
    // Before setInputMethod has run the name is empty and nothing is attached; setInputMethod then
    // reaches this set through all().
    takeInputMethod(*kit_);
    // The gate is consulted when the window calls it, with the function's name and the parent it
    // passes at that moment.
    kit_->yjwc->setGate([this](const QString& function, QWidget* parent) {
      return passGate(ctx, function, parent);
    });
  }
  return *kit_;
}

RecordsWindows& Windows::records() {
  if (!records_) {
    records_ = std::make_unique<RecordsWindows>(ctx);
    takeInputMethod(*records_);
    // A vehicle saved from the panel's entry form shows in the panel.
    QObject::connect(records_->cldasz, &TcldaszForm::vehicleSaved, main->vehiclePanel(),
                     &VehiclePanel::takeSaved);
  }
  return *records_;
}

WarningsWindows& Windows::warnings() {
  if (!warnings_) {
    warnings_ = std::make_unique<WarningsWindows>(ctx);
    takeInputMethod(*warnings_);
    // The lambda defers kit(): creating the warnings windows does not create the shared ones until
    // a completion is asked for.
    warnings_->setCompletion([this]() -> WarningCompletion* { return kit().yjwc; });
  }
  return *warnings_;
}

CostsWindows& Windows::costs() {
  if (!costs_) {
    costs_ = std::make_unique<CostsWindows>(ctx);
    takeInputMethod(*costs_);
    // Both windows ask for the progress window through a callback, so opening either one does not
    // by itself create the shared set.
    costs_->fyhj->setProgressWindow([this] { return kit().ysgc; });
    costs_->fytb->setProgressWindow([this] { return kit().ysgc; });
  }
  return *costs_;
}

OperationsWindows& Windows::operations() {
  if (!operations_) {
    operations_ = std::make_unique<OperationsWindows>(ctx);
    takeInputMethod(*operations_);
    // Unlike the callbacks elsewhere, this takes the viewer itself, so the shared set is created
    // here if it was not yet.
    operations_->sgdj->setPhotoViewer(kit().photo);
  }
  return *operations_;
}

MaintenanceWindows& Windows::maintenance() {
  if (!maintenance_) {
    maintenance_ = std::make_unique<MaintenanceWindows>(ctx);
    maintenance_->setProgressWindow(kit().ysgc);
    maintenance_->setPanelReset(main);
    // Still null when setDataFileLock has not been called; that call then hands the pointer on to
    // this set.
    maintenance_->setDataFileLock(lock_);
    takeInputMethod(*maintenance_);
  }
  return *maintenance_;
}

void Windows::setDataFileLock(std::unique_ptr<logic::DataFileLock>* lock) {
  // The address of the owner's unique_ptr is kept, not the lock: the lock may be created or
  // replaced later and is still found through it. Program::start passes it while the opening
  // thread may still be filling it.
  lock_ = lock;
  // Tests the member instead of calling maintenance(), which would create the set just to hand it
  // the pointer.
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
  // Stored for sets still to come; the next line serves those that already exist.
  inputMethod_ = name;
  applyInputMethodTo(all(), name);
}

// Runs in the constructor, so every action calls its accessor inside the lambda. Calling records()
// or another accessor directly here would create that set at start-up.
void Windows::link() {
  VehiclePanel* panel = main->vehiclePanel();
  panel->setPicker([this] { return records().picker(); });
  panel->setVehicleForm([this]() -> RecordForm* { return records().cldasz; });
  panel->setPhotoViewer([this] { return kit().photo; });
  panel->setCompletion([this]() -> WarningCompletion* { return kit().yjwc; });
  CommandTable& c = main->commands();
  c.setAction(QStringLiteral("车辆档案"), [this] { records().clda->openRegister(); });
  c.setAction(QStringLiteral("驾驶人员"), [this] { records().jsry->openRegister(); });
  c.setAction(QStringLiteral("公里数登记"), [this] { records().glsdj->openRegister(); });
  c.setAction(QStringLiteral("车辆预警"), [this] { warnings().clyj->openRegister(); });
  c.setAction(
      QStringLiteral("预警设置"), [this] { warnings().yjlxsz->openWindow(); }, true);
  // After login and after the daily reminders, a plate can be typed at once.
  const auto toPlateBox = [panel] { panel->plateBox()->setFocus(Qt::OtherFocusReason); };
  c.setAction(
      QStringLiteral("今日提醒"),
      [this, toPlateBox] {
        warnings().mrtx->remindFromToolBar();
        toPlateBox();
      },
      true);
  // The focus goes to the plate box before the reminder, and again after it in case the reminder
  // took the focus away.
  login->setAfterLogin([this, toPlateBox] {
    toPlateBox();
    warnings().mrtx->remindAtLogin();
    toPlateBox();
  });
  // One action per cost kind, all opening the same window; each closure keeps its own copy of the
  // code, since kind does not outlive its loop step.
  for (const auto& kind : costs::costKinds())
    c.setAction(kind.command, [this, code = kind.code] { costs().fydj->openType(code); });
  c.setAction(
      QStringLiteral("加油登记"), [this] { costs().rlfy->addFromMainWindow(); }, true);
  c.setAction(QStringLiteral("费用合计"), [this] { costs().fyhj->openWindow(); });
  c.setAction(QStringLiteral("费用图表"), [this] { costs().fytb->openWindow(); });
  c.setAction(QStringLiteral("出车登记"), [this] { operations().ccjl->openRegister(); });
  c.setAction(QStringLiteral("回车登记"), [this] { operations().hcjl->openRegister(); });
  c.setAction(QStringLiteral("维修登记"), [this] { operations().wxjl->openRegister(); });
  c.setAction(QStringLiteral("维修取车"), [this] { operations().qcjl->openRegister(); });
  c.setAction(QStringLiteral("违章登记"), [this] { operations().wzjl->openRegister(); });
  c.setAction(QStringLiteral("事故登记"), [this] { operations().sgjl->openRegister(); });
  // Two tool bar buttons open their entry forms directly.
  c.setAction(
      QStringLiteral("出车登记"),
      [this] {
        // The form is put into add mode before it is shown; both calls reach the same window, as
        // operations() creates its set only once.
        operations().ccdj->prepareAdd(CallerMode::MainWindow);
        operations().ccdj->showForm();
      },
      true);
  c.setAction(
      QStringLiteral("维修登记"),
      [this] {
        operations().wxdj->prepareAdd(CallerMode::MainWindow);
        operations().wxdj->showForm();
      },
      true);
  c.setAction(QStringLiteral("数据备份"), [this] { maintenance().databackup->openBackup(); });
  c.setAction(QStringLiteral("数据恢复"), [this] { maintenance().datarestore->openRestore(); });
  c.setAction(QStringLiteral("数据压缩"), [this] { maintenance().sjys->openCompaction(); });
  c.setAction(QStringLiteral("数据清理"), [this] { maintenance().sjql->openCleanup(); });
}

// Collects the windows of the sets that exist, without creating any: this object's own first, then
// the dialogs, then the subsystems in the order listed. The casts give the list one element type,
// and a null pointer stays null through them, so the test below skips sets not yet created.
QList<QObject*> Windows::all() const {
  QList<QObject*> out;
  for (const WindowSet* set :
       {static_cast<const WindowSet*>(this), static_cast<const WindowSet*>(dialogsIfCreated()),
        static_cast<const WindowSet*>(kit_.get()), static_cast<const WindowSet*>(records_.get()),
        static_cast<const WindowSet*>(warnings_.get()), static_cast<const WindowSet*>(costs_.get()),
        static_cast<const WindowSet*>(operations_.get()),
        static_cast<const WindowSet*>(maintenance_.get())})
    if (set)
      for (QObject* w : set->windows()) out << w;
  return out;
}
