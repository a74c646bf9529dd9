#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "kit/formspec.h"
#include "kit/money.h"
#include "kit/registerwindow.h"

namespace costs {

// How a cost kind's computed total follows its inputs.
struct TotalRule {
  enum class Kind {
    None,     // no computed total
    Sum,      // the money fields of inputs added up
    Product,  // inputs[0] (unit price) × inputs[1] (count; empty counts as 1)
  };
  Kind kind = Kind::None;
  QString column;  // the computed total
  QStringList inputs;
};

// One kind of running cost: everything the register, its entry form and
// later the totals and the printed lists read about it.
struct CostKind {
  int code = 0;            // 1 to 10
  QString command;         // command text, function name and window caption
  RegisterDescriptor reg;  // without its links to windows
  FormSpec form;
  QString reportForm;  // the printed list's window
  TotalRule total;
  QString amountColumn;  // the column the cost totals add up
};

// The ten kinds by code, 1 first.
const std::vector<CostKind>& costKinds();
// The kind of a code from 1 to 10.
const CostKind& costKind(int code);

// A total of the rule from a record's values, in cents; the product of a
// count that is empty counts 1. Throws std::overflow_error beyond what
// cents hold.
money::Cents totalOf(const TotalRule& rule, const Record& r);

}  // namespace costs
