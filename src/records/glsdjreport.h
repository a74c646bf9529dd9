#pragma once

#include "kit/listreport.h"

// The printed mileage list "车辆里程登记表" with the total distance; keeps
// its designed title.
class TglsdjreportForm : public ListReport {
  Q_OBJECT

 public:
  explicit TglsdjreportForm(AppContext& ctx);
  static reports::ReportLayout describedLayout();
};
