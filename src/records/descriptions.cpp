/*
 * Collects the entry forms, registers, report layouts and further input fields of the vehicle,
 * driver and mileage records into one object. Forms are held by address, registers and layouts by
 * value.
 */
#include "records/descriptions.h"

#include "kit/tovikDM.h"
#include "records/clda.h"
#include "records/cldareport.h"
#include "records/cldasz.h"
#include "records/glsdj.h"
#include "records/glsdjreport.h"
#include "records/glsdjsz.h"
#include "records/jsry.h"
#include "records/jsryreport.h"
#include "records/jsrysz.h"

namespace records {

const Descriptions& descriptions() {
  // Filled once at the first call and then shared. The form addresses stay valid because the
  // vehicle and mileage descriptions shown here are function statics themselves.
  static const Descriptions d = [] {
    const QString search = QStringLiteral("搜索");
    Descriptions out;
    out.forms = {&TcldaszForm::description(), &TjsryszForm::description(),
                 &TglsdjszForm::description()};
    out.registers = {vehicleRegister(), driverRegister(), mileageRegister()};
    // A layout is paired with the dataset it prints, so the two must be changed together.
    out.reports = {{TcldareportForm::describedLayout(), &TtovikDMForm::ADODS_clda},
                   {TjsryreportForm::describedLayout(), &TtovikDMForm::ADODS_jsry},
                   {TglsdjreportForm::describedLayout(), &TtovikDMForm::ADODS_glsdj}};
    out.otherInputFields = {{"TcldaForm", {search}},
                            {"TjbxxszsForm", {QStringLiteral("名称")}},
                            {"TxzclForm", {search}},
                            {"TjsryForm", {search}}};
    return out;
  }();
  return d;
}

}  // namespace records
