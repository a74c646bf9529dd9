/*
 * Describes the repair pick-up register as data and builds its window on RegisterWindow.
 */
#include "operations/qcjl.h"

RegisterDescriptor pickUpRegister() {
  RegisterDescriptor d;
  d.caption = QStringLiteral("维修取车");
  d.dataset = &TtovikDMForm::ADODS_wxqc;
  d.widths = {0, 80, 80, 80, 80, 80, 100, 150, 150};
  // dateTime keeps its default here, unlike in the dispatch and return registers.
  d.dateColumn = QStringLiteral("取车日期");
  d.printTitle = QStringLiteral("维修取车统计表");
  return d;
}

TqcjlForm::TqcjlForm(AppContext& ctx, QWidget* parent)
    : RegisterWindow(ctx, pickUpRegister(), parent) {}
