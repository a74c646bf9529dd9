#include "costs/descriptions.h"

#include "costs/costkinds.h"

namespace costs {

const Descriptions& descriptions() {
  static const Descriptions d = [] {
    Descriptions out;
    for (const auto& k : costKinds()) {
      out.forms.push_back(&k.form);
      out.registers.push_back(k.reg);
    }
    return out;
  }();
  return d;
}

}  // namespace costs
