#pragma once

#include "kit/descriptions.h"

namespace records {

// Everything the vehicle and driver records describe.
const Descriptions& descriptions();

}  // namespace records
