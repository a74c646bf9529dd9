#pragma once

#include "kit/listreport.h"

// The printed drivers' list "驾驶人员档案"; keeps its designed title.
class TjsryreportForm : public ListReport {
  Q_OBJECT

 public:
  explicit TjsryreportForm(AppContext& ctx);
  static reports::ReportLayout describedLayout();
};
