#pragma once

#include <functional>

#include "kit/context.h"
#include "kit/windowset.h"

class TjbxxszsForm;
class TyjlxszForm;
class TclyjForm;
class TclyjszForm;
class TclyjreportForm;
class TmrtxForm;
class WarningCompletion;

// The windows of the warnings and reminders, created once and linked among
// themselves: the register to its entry form, report and types window,
// the types window to its name dialog.
struct WarningsWindows : WindowSet {
  explicit WarningsWindows(AppContext& ctx);
  // The done step of "已完成" in the register and the daily window.
  void setCompletion(const std::function<WarningCompletion*()>& completion);

  TjbxxszsForm* jbxxszs = nullptr;
  TyjlxszForm* yjlxsz = nullptr;
  TclyjForm* clyj = nullptr;
  TclyjszForm* clyjsz = nullptr;
  TclyjreportForm* clyjreport = nullptr;
  TmrtxForm* mrtx = nullptr;
};
