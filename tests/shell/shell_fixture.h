#pragma once

#include "shell/windows.h"
#include "support/fixture.h"

namespace testsupport {
using WindowsTest = AppTestWith<::Windows>;
using WindowsApp = TestAppWith<::Windows>;
}  // namespace testsupport
