#pragma once

#include "kit/kitwindows.h"
#include "support/fixture.h"

using Windows = testsupport::WindowsOf<KitWindows>;
namespace testsupport {
using WindowsTest = AppTestWith<::Windows>;
using WindowsApp = TestAppWith<::Windows>;
}  // namespace testsupport
