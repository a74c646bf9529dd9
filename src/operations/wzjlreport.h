#pragma once

#include "kit/listreport.h"

// The printed violations list, with the fines summed "车辆违章记录"; "打印" titles it with the
// organisation name.
class TwzjlreportForm : public ListReport {
  Q_OBJECT

 public:
  explicit TwzjlreportForm(AppContext& ctx);
  static reports::ReportLayout describedLayout();
};
