#include "warnings/descriptions.h"

#include "kit/tovikDM.h"
#include "warnings/clyj.h"
#include "warnings/clyjreport.h"
#include "warnings/clyjsz.h"

namespace warnings {

const Descriptions& descriptions() {
  static const Descriptions d = [] {
    Descriptions out;
    out.forms = {&TclyjszForm::description()};
    out.registers = {warningRegister()};
    out.reports = {{TclyjreportForm::describedLayout(), &TtovikDMForm::ADODS_clyj}};
    // The name dialog's box is listed with the records' (matched by class).
    return out;
  }();
  return d;
}

}  // namespace warnings
