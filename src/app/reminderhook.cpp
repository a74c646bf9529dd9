/*
 * Defines the login step as a call that leaves ctx untouched.
 */
#include "app/reminderhook.h"

void runDailyRemindersAtLogin(AppContext& ctx) {
  (void)ctx;
}
