#pragma once

#include "kit/kitwindows.h"
#include "records/recordswindows.h"
#include "support/fixture.h"

using Windows = testsupport::WindowsOf<KitWindows, RecordsWindows>;
namespace testsupport {
using WindowsTest = AppTestWith<::Windows>;
using WindowsApp = TestAppWith<::Windows>;
}  // namespace testsupport
