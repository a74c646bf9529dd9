#pragma once

#include "kit/registerwindow.h"

// The fuel cost register as the benchmarks open it: the month filter on
// 日期 over "select * from [燃料费用] order by [日期]".
inline RegisterDescriptor fuelRegister() {
  RegisterDescriptor d;
  d.caption = QStringLiteral("加油费用");
  d.dataset = &TtovikDMForm::ADODS_rlfy;
  d.widths = {0, 100, 100, 100, 100, 200};
  d.dateColumn = QStringLiteral("日期");
  return d;
}
