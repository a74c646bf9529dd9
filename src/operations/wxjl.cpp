/*
 * Describes the register of repair registrations and passes the description to RegisterWindow.
 */
#include "operations/wxjl.h"

RegisterDescriptor repairRegister() {
  RegisterDescriptor d;
  d.caption = QStringLiteral("维修登记");
  d.dataset = &TtovikDMForm::ADODS_wxdj;
  // A leading 0, then ten widths, as many as repairForm() has fields.
  d.widths = {0, 80, 60, 100, 100, 80, 80, 80, 80, 150, 150};
  d.dateColumn = QStringLiteral("送修日期");
  d.printTitle = QStringLiteral("车辆送修统计表");
  return d;
}

TwxjlForm::TwxjlForm(AppContext& ctx, QWidget* parent)
    : RegisterWindow(ctx, repairRegister(), parent) {}
