#pragma once

#include <QString>

class QWidget;

namespace testsupport {

// Clicks the button with this caption inside a window; fails the test when
// there is none.
void clickButton(QWidget* window, const QString& caption);

}  // namespace testsupport
