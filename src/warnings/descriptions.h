#pragma once

#include "kit/descriptions.h"

namespace warnings {

// Everything the warnings and reminders describe.
const Descriptions& descriptions();

}  // namespace warnings
