#pragma once

#include "kit/descriptions.h"

namespace costs {

// Everything the cost management describes.
const Descriptions& descriptions();

}  // namespace costs
