#include "operations/descriptions.h"

#include "operations/ccdj.h"
#include "operations/ccjl.h"
#include "operations/hcdj.h"
#include "operations/hcjl.h"
#include "operations/qcjl.h"
#include "operations/wxdj.h"
#include "operations/wxjl.h"
#include "operations/wxqc.h"

namespace operations {

const Descriptions& descriptions() {
  static const Descriptions d = [] {
    Descriptions out;
    out.forms = {&TccdjForm::description(), &ThcdjForm::description(), &TwxdjForm::description(),
                 &TwxqcForm::description()};
    out.registers = {dispatchRegister(), returnRegister(), repairRegister(), pickUpRegister()};
    return out;
  }();
  return d;
}

}  // namespace operations
