#pragma once

#include "kit/descriptions.h"

namespace operations {

// Everything the vehicle operations describe.
const Descriptions& descriptions();

}  // namespace operations
