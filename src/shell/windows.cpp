#include "shell/windows.h"

#include "app/commands.h"
#include "app/mainwindow.h"
#include "kit/kitwindows.h"
#include "operations/ccdj.h"
#include "operations/ccjl.h"
#include "operations/hcjl.h"
#include "operations/operationswindows.h"
#include "operations/qcjl.h"
#include "operations/wxdj.h"
#include "operations/wxjl.h"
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
  operations_.reset();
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

OperationsWindows& Windows::operations() {
  if (!operations_) {
    operations_ = std::make_unique<OperationsWindows>(ctx);
    takeInputMethod(*operations_);
  }
  return *operations_;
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
  c.setAction(QStringLiteral("出车登记"), [this] { operations().ccjl->openRegister(); });
  c.setAction(QStringLiteral("回车登记"), [this] { operations().hcjl->openRegister(); });
  c.setAction(QStringLiteral("维修登记"), [this] { operations().wxjl->openRegister(); });
  c.setAction(QStringLiteral("维修取车"), [this] { operations().qcjl->openRegister(); });
  // Two tool bar buttons open their entry forms directly.
  c.setAction(
      QStringLiteral("出车登记"),
      [this] {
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
}

QList<QObject*> Windows::all() const {
  QList<QObject*> out;
  for (const WindowSet* set :
       {static_cast<const WindowSet*>(this), static_cast<const WindowSet*>(dialogsIfCreated()),
        static_cast<const WindowSet*>(kit_.get()), static_cast<const WindowSet*>(records_.get()),
        static_cast<const WindowSet*>(operations_.get())})
    if (set)
      for (QObject* w : set->windows()) out << w;
  return out;
}
