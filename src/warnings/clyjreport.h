#pragma once

#include "kit/listreport.h"

// The printed list of vehicle warnings "车辆预警列表"; keeps its designed
// title.
class TclyjreportForm : public ListReport {
  Q_OBJECT

 public:
  explicit TclyjreportForm(AppContext& ctx);
  static reports::ReportLayout describedLayout();
};
