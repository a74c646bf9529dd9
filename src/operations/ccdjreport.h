#pragma once

#include "kit/listreport.h"

// The printed dispatch list "出车统计表"; "打印" titles it with the organisation name.
class TccdjreportForm : public ListReport {
  Q_OBJECT

 public:
  explicit TccdjreportForm(AppContext& ctx);
  static reports::ReportLayout describedLayout();
};
