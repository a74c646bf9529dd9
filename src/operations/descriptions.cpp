/*
 * Gathers the forms, registers and printed lists of the vehicle operations into one object,
 * without creating a window. Forms are entered by the address of their specification, registers as
 * freshly built descriptors, and reports as a layout with its dataset. The three lists follow the
 * same order of subjects: dispatch, return, repair, pick-up, violation, accident.
 */
#include "operations/descriptions.h"

#include "kit/tovikDM.h"
#include "operations/ccdj.h"
#include "operations/ccdjreport.h"
#include "operations/ccjl.h"
#include "operations/hcdj.h"
#include "operations/hcdjreport.h"
#include "operations/hcjl.h"
#include "operations/qcjl.h"
#include "operations/sgdj.h"
#include "operations/sgjl.h"
#include "operations/sgjlreport.h"
#include "operations/wxdj.h"
#include "operations/wxdjreport.h"
#include "operations/wxjl.h"
#include "operations/wxqc.h"
#include "operations/wxqcreport.h"
#include "operations/wzdj.h"
#include "operations/wzjl.h"
#include "operations/wzjlreport.h"

namespace operations {

const Descriptions& descriptions() {
  // The lambda runs once, on the first call; later calls return the same object.
  static const Descriptions d = [] {
    Descriptions out;
    out.forms = {&TccdjForm::description(), &ThcdjForm::description(), &TwxdjForm::description(),
                 &TwxqcForm::description(), &TwzdjForm::description(), &TsgdjForm::description()};
    out.registers = {dispatchRegister(), returnRegister(),    repairRegister(),
                     pickUpRegister(),   violationRegister(), accidentRegister()};
    // The dataset is a pointer to a member of TtovikDMForm, so a layout can be tied to its data
    // before any instance exists.
    out.reports = {{TccdjreportForm::describedLayout(), &TtovikDMForm::ADODS_ccdj},
                   {ThcdjreportForm::describedLayout(), &TtovikDMForm::ADODS_hcdj},
                   {TwxdjreportForm::describedLayout(), &TtovikDMForm::ADODS_wxdj},
                   {TwxqcreportForm::describedLayout(), &TtovikDMForm::ADODS_wxqc},
                   {TwzjlreportForm::describedLayout(), &TtovikDMForm::ADODS_wzjl},
                   {TsgjlreportForm::describedLayout(), &TtovikDMForm::ADODS_sgjl}};
    return out;
  }();
  return d;
}

}  // namespace operations
