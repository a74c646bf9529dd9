/*
 * Describes the return register as data, shared by operations::descriptions() and the window,
 * which adds nothing of its own to RegisterWindow.
 */
#include "operations/hcjl.h"

RegisterDescriptor returnRegister() {
  RegisterDescriptor d;
  d.caption = QStringLiteral("回车记录");
  d.dataset = &TtovikDMForm::ADODS_hcdj;
  d.widths = {0, 80, 80, 80, 120, 80, 80, 80, 80, 100, 120};
  d.dateColumn = QStringLiteral("回车时间");
  d.dateTime = true;
  d.printTitle = QStringLiteral("回车统计表");
  return d;
}

ThcjlForm::ThcjlForm(AppContext& ctx, QWidget* parent)
    : RegisterWindow(ctx, returnRegister(), parent) {}
