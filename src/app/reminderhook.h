#pragma once

#include "app/context.h"

// The login step of the daily reminders, run after a successful login once
// the main window is shown. Does nothing until the reminder window exists.
void runDailyRemindersAtLogin(AppContext& ctx);
