/*
 * Gathers the forms, registers and report layouts of the cost kinds into one list, built on the
 * first call and kept.
 */
#include "costs/descriptions.h"

#include "costs/costkinds.h"
#include "costs/costreports.h"
#include "costs/fyhjreport.h"
#include "kit/tovikDM.h"

namespace costs {

const Descriptions& descriptions() {
  static const Descriptions d = [] {
    Descriptions out;
    for (const auto& k : costKinds()) {
      out.forms.push_back(&k.form);
      out.registers.push_back(k.reg);
      // Code 1 has no list layout; listReportLayout would throw.
      if (k.code >= 2) out.reports.push_back({listReportLayout(k.code), k.reg.dataset});
    }
    out.reports.push_back({TfyhjreportForm::describedLayout(), &TtovikDMForm::ADODS_fyhj});
    return out;
  }();
  return d;
}

}  // namespace costs
