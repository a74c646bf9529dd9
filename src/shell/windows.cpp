#include "shell/windows.h"

#include "app/commands.h"
#include "app/mainwindow.h"
#include "records/clda.h"
#include "records/jsry.h"

Windows::Windows(AppContext& c) : AppWindows(c), KitWindows(c), RecordsWindows(c), ctx(c) {
  link();
}

void Windows::link() {
  CommandTable& c = main->commands();
  c.setAction(QStringLiteral("车辆档案"), [w = clda] { w->openRegister(); });
  c.setAction(QStringLiteral("驾驶人员"), [w = jsry] { w->openRegister(); });
}

QList<QObject*> Windows::all() const {
  QList<QObject*> out;
  for (const WindowSet* set :
       {static_cast<const WindowSet*>(static_cast<const AppWindows*>(this)),
        static_cast<const WindowSet*>(static_cast<const KitWindows*>(this)),
        static_cast<const WindowSet*>(static_cast<const RecordsWindows*>(this))})
    for (QObject* w : set->windows()) out << w;
  return out;
}
