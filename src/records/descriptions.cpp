#include "records/descriptions.h"

#include "kit/tovikDM.h"
#include "records/clda.h"
#include "records/cldareport.h"
#include "records/cldasz.h"
#include "records/jsry.h"
#include "records/jsryreport.h"
#include "records/jsrysz.h"

namespace records {

const Descriptions& descriptions() {
  static const Descriptions d = [] {
    const QString search = QStringLiteral("搜索");
    Descriptions out;
    out.forms = {&TcldaszForm::description(), &TjsryszForm::description()};
    out.registers = {vehicleRegister(), driverRegister()};
    out.reports = {{TcldareportForm::describedLayout(), &TtovikDMForm::ADODS_clda},
                   {TjsryreportForm::describedLayout(), &TtovikDMForm::ADODS_jsry}};
    out.otherInputFields = {{"TcldaForm", {search}},
                            {"TjbxxszsForm", {QStringLiteral("名称")}},
                            {"TxzclForm", {search}},
                            {"TjsryForm", {search}}};
    return out;
  }();
  return d;
}

}  // namespace records
