#pragma once

#include "kit/listreport.h"

// The printed cost totals "车辆费用汇总表": every row of 费用合计 in plate
// order with the column sums, under the period and the print time.
class TfyhjreportForm : public ListReport {
  Q_OBJECT

 public:
  explicit TfyhjreportForm(AppContext& ctx);
  static reports::ReportLayout describedLayout();
  // The lines below the title: "统计时间：" + the period, and the print time.
  void setLines(const QString& period, const QString& printTime);
};
