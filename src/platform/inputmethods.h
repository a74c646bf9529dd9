#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "platform/services.h"

namespace platform {

// The desktop's input methods: IBus engines where the ibus command answers,
// else none.
InputMethodService& systemInputMethods();

// Attaches an input method name to a field: when the field takes the
// focus, the named input method is switched on. An empty name does nothing.
void attachInputMethod(QWidget* field, const QString& name);

}  // namespace platform
