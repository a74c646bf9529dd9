#pragma once

#include "kit/kitwindows.h"
#include "records/recordswindows.h"
#include "shell/windows.h"
#include "support/fixture.h"

namespace testsupport {
using WindowsTest = AppTestWith<::Windows>;
using WindowsApp = TestAppWith<::Windows>;
}  // namespace testsupport
