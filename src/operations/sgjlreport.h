#pragma once

#include "kit/listreport.h"

// The printed accidents list, with the insurance compensation summed "车辆事故记录"; "打印" titles
// it with the organisation name.
class TsgjlreportForm : public ListReport {
  Q_OBJECT

 public:
  explicit TsgjlreportForm(AppContext& ctx);
  static reports::ReportLayout describedLayout();
};
