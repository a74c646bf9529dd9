#pragma once

#include "kit/listreport.h"

// The printed pick-up list, with the maintenance costs summed "维修取车统计表"; "打印" titles it
// with the organisation name.
class TwxqcreportForm : public ListReport {
  Q_OBJECT

 public:
  explicit TwxqcreportForm(AppContext& ctx);
  static reports::ReportLayout describedLayout();
};
