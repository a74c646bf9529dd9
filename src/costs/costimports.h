#pragma once

#include "kit/importrows.h"

namespace costs {

// What "导入" of the cost register writes for a cost type from 1 to 10: the
// type's entry form's description, with its computed total made from its
// parts as the form's save makes it.
ImportTarget costImport(int code);

}  // namespace costs
