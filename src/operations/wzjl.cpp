/*
 * Describes the register of violations, with a query list of drivers, and passes the description
 * to RegisterWindow.
 */
#include "operations/wzjl.h"

#include "kit/choices.h"

RegisterDescriptor violationRegister() {
  RegisterDescriptor d;
  d.caption = QStringLiteral("违章登记");
  d.dataset = &TtovikDMForm::ADODS_wzjl;
  d.widths = {0, 80, 80, 80, 80, 80, 80, 100, 150};
  d.dateColumn = QStringLiteral("违章日期");
  // The names come from a function of the data module, so building the descriptor reads no data.
  d.queryLists = {{QStringLiteral("驾驶人员："), QStringLiteral("所有人员"),
                   QStringLiteral("驾驶员"), [](TtovikDMForm& dm) { return driverNames(dm); }}};
  d.printTitle = QStringLiteral("车辆违章记录");
  return d;
}

TwzjlForm::TwzjlForm(AppContext& ctx, QWidget* parent)
    : RegisterWindow(ctx, violationRegister(), parent) {}
