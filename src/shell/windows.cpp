#include "shell/windows.h"

#include "app/commands.h"
#include "app/mainwindow.h"
#include "costs/costforms.h"
#include "costs/costkinds.h"
#include "costs/costswindows.h"
#include "costs/fydj.h"
#include "kit/kitwindows.h"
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
  costs_.reset();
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

CostsWindows& Windows::costs() {
  if (!costs_) {
    costs_ = std::make_unique<CostsWindows>(ctx);
    takeInputMethod(*costs_);
  }
  return *costs_;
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
  for (const auto& kind : costs::costKinds())
    c.setAction(kind.command, [this, code = kind.code] { costs().fydj->openType(code); });
  c.setAction(
      QStringLiteral("加油登记"), [this] { costs().rlfy->addFromMainWindow(); }, true);
}

QList<QObject*> Windows::all() const {
  QList<QObject*> out;
  for (const WindowSet* set :
       {static_cast<const WindowSet*>(this), static_cast<const WindowSet*>(dialogsIfCreated()),
        static_cast<const WindowSet*>(kit_.get()), static_cast<const WindowSet*>(records_.get()),
        static_cast<const WindowSet*>(costs_.get())})
    if (set)
      for (QObject* w : set->windows()) out << w;
  return out;
}
