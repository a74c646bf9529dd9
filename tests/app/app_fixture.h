#pragma once

#include "app/appwindows.h"
#include "kit/kitwindows.h"
#include "support/fixture.h"

using Windows = testsupport::WindowsOf<AppWindows, KitWindows>;
namespace testsupport {
using WindowsTest = AppTestWith<::Windows>;
using WindowsApp = TestAppWith<::Windows>;
}  // namespace testsupport
