#pragma once

#include "kit/listreport.h"

// The printed return list, with the distance and the costs summed "回车统计表"; "打印" titles it
// with the organisation name.
class ThcdjreportForm : public ListReport {
  Q_OBJECT

 public:
  explicit ThcdjreportForm(AppContext& ctx);
  static reports::ReportLayout describedLayout();
};
