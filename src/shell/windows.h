#pragma once

#include <QList>

#include "app/appwindows.h"
#include "kit/context.h"
#include "kit/kitwindows.h"
#include "records/recordswindows.h"

// Every window of the program, created once at start-up subsystem by
// subsystem (the login window first, then the main window) and kept until
// the process ends; the links between subsystems are made here.
struct Windows : AppWindows, KitWindows, RecordsWindows {
  explicit Windows(AppContext& ctx);

  AppContext& ctx;
  // Every window created, in creation order.
  QList<QObject*> all() const;

 private:
  void link();
};
