#pragma once

#include "kit/descriptions.h"

namespace app {

// What the application core describes: the input-method fields of its
// windows.
const Descriptions& descriptions();

}  // namespace app
