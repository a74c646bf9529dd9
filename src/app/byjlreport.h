#pragma once

#include "kit/listreport.h"

// The printed list of what was done on a vehicle's warnings,
// "车辆保养记录表", over the panel's tab "保养记录".
class TbyjlreportForm : public ListReport {
  Q_OBJECT

 public:
  explicit TbyjlreportForm(AppContext& ctx);
  static reports::ReportLayout describedLayout();
};
