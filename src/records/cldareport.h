#pragma once

#include "kit/listreport.h"

// The printed vehicle list "车辆档案列表"; keeps its designed title.
class TcldareportForm : public ListReport {
  Q_OBJECT

 public:
  explicit TcldareportForm(AppContext& ctx);
  static reports::ReportLayout describedLayout();
};
