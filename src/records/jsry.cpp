/*
 * Describes the drivers' register as data and leaves the behaviour to the shared register window.
 * The constructor builds the descriptor, has withImport add the driver import, and passes the
 * result to RegisterWindow.
 */
#include "records/jsry.h"

#include "kit/sjdr.h"
#include "records/imports.h"

RegisterDescriptor driverRegister() {
  RegisterDescriptor d;
  d.caption = QStringLiteral("驾驶人员");
  d.addCaption = QStringLiteral("增加人员");
  d.dataset = &TtovikDMForm::ADODS_jsry;
  // Widths go by column position, so a column added or moved needs its width at the same place;
  // the first and last are 0.
  d.widths = {0,   80, 50,  80, 80, 120, 120, 80, 120, 80, 80,
              120, 80, 100, 80, 80, 80,  100, 80, 150, 0};
  d.query = RegisterDescriptor::Query::FreeText;
  d.searchPrompt = QStringLiteral("输入驾驶人员或其它信息：");
  d.searchColumns = {
      QStringLiteral("姓名"),     QStringLiteral("性别"),     QStringLiteral("籍贯"),
      QStringLiteral("身份证号"), QStringLiteral("学历"),     QStringLiteral("联系电话"),
      QStringLiteral("手机"),     QStringLiteral("家庭住址"), QStringLiteral("备注")};
  return d;
}

TjsryForm::TjsryForm(AppContext& ctx, QWidget* parent)
    : RegisterWindow(ctx, withImport(ctx, driverRegister(), driverImport()), parent) {}
