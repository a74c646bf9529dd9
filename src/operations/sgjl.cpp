/*
 * Describes the accident register as data, including a driver filter, and builds its window on
 * RegisterWindow.
 */
#include "operations/sgjl.h"

#include "kit/choices.h"

RegisterDescriptor accidentRegister() {
  RegisterDescriptor d;
  d.caption = QStringLiteral("事故登记");
  d.dataset = &TtovikDMForm::ADODS_sgjl;
  d.widths = {0, 80, 80, 80, 80, 120, 150, 150, 120, 80, 100, 100, 100, 150, 0};
  d.dateColumn = QStringLiteral("事故日期");
  // The names come from a function taking the data module, so describing the register reads no
  // data.
  d.queryLists = {{QStringLiteral("驾驶人员："), QStringLiteral("所有人员"),
                   QStringLiteral("驾驶员"), [](TtovikDMForm& dm) { return driverNames(dm); }}};
  d.printTitle = QStringLiteral("车辆事故记录");
  return d;
}

TsgjlForm::TsgjlForm(AppContext& ctx, QWidget* parent)
    : RegisterWindow(ctx, accidentRegister(), parent) {}
