/*
 * Describes the dispatch register as data, for operations::descriptions() as well as for the
 * window, whose behaviour comes from RegisterWindow.
 */
#include "operations/ccjl.h"

RegisterDescriptor dispatchRegister() {
  RegisterDescriptor d;
  d.caption = QStringLiteral("出车记录");
  d.dataset = &TtovikDMForm::ADODS_ccdj;
  d.widths = {0, 80, 80, 80, 120, 80, 120, 80, 100, 120, 80, 120, 150};
  d.dateColumn = QStringLiteral("出车时间");
  d.dateTime = true;
  d.printTitle = QStringLiteral("出车统计表");
  return d;
}

TccjlForm::TccjlForm(AppContext& ctx, QWidget* parent)
    : RegisterWindow(ctx, dispatchRegister(), parent) {}
