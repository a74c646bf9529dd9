#pragma once

#include "kit/kitwindows.h"
#include "support/fixture.h"
#include "warnings/warningswindows.h"

using Windows = testsupport::WindowsOf<KitWindows, WarningsWindows>;
namespace testsupport {
using WindowsTest = AppTestWith<::Windows>;
}  // namespace testsupport
