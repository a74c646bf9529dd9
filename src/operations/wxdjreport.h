#pragma once

#include "kit/listreport.h"

// The printed repair registration list "车辆送修统计表"; "打印" titles it with the organisation
// name.
class TwxdjreportForm : public ListReport {
  Q_OBJECT

 public:
  explicit TwxdjreportForm(AppContext& ctx);
  static reports::ReportLayout describedLayout();
};
