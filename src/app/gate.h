#pragma once

// The command gate lives in the kit, where the registers' own guarded
// buttons reach it too.
#include "kit/gate.h"
