/*
 * Pairs a cost type's entry form description with a row rule that fills in the computed total, or
 * refuses the row when that total overflows.
 */
#include "costs/costimports.h"

#include <stdexcept>

#include "costs/costkinds.h"

namespace costs {

ImportTarget costImport(int code) {
  const CostKind& kind = costKind(code);
  ImportTarget t;
  t.caption = kind.command;
  t.form = &kind.form;
  if (kind.total.kind == TotalRule::Kind::None) return t;
  // The captured reference stays valid because costKinds() holds its list in a static.
  t.rule = [&kind](TtovikDMForm&, Record& r) -> RowRefusal {
    try {
      r[kind.total.column] = money::toDouble(totalOf(kind.total, r));
    } catch (const std::overflow_error&) {
      const FieldSpec* f = kind.form.field(kind.total.column);
      return {f->messageName(),
              QStringLiteral("%1超出金额范围（最多11位整数）！").arg(f->messageName())};
    }
    return {};
  };
  return t;
}

}  // namespace costs
