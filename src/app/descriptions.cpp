/*
 * Builds on the first call, and then keeps, the table listing by window class the fields for
 * input-method text, with the described report layout paired to its dataset; later calls return
 * the same object.
 */
#include "app/descriptions.h"

#include "app/byjlreport.h"
#include "kit/tovikDM.h"

namespace app {

const Descriptions& descriptions() {
  static const Descriptions d = [] {
    Descriptions out;
    out.otherInputFields = {
        {"TmainForm", {QStringLiteral("输入车牌号码")}},
        {"TgzrysingleForm", {QStringLiteral("操作人员")}},
        {"TuserinfoForm",
         {QStringLiteral("用户名称"), QStringLiteral("联系地址"), QStringLiteral("联系电话"),
          QStringLiteral("邮政编码"), QStringLiteral("Email")}},
    };
    out.reports = {{TbyjlreportForm::describedLayout(), &TtovikDMForm::ADOQ_clbyjl}};
    return out;
  }();
  return d;
}

}  // namespace app
