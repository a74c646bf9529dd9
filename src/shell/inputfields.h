#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

#include "kit/descriptions.h"

class QWidget;
struct Windows;

// What every subsystem describes, in start-up order.
const std::vector<const Descriptions*>& subsystemDescriptions();

// The text fields that take the configured input method, per window: what
// the subsystems' descriptions give, and a list for the windows still to
// be built. A field is found by its objectName, which is the text of its
// caption (a search box is "搜索").
const std::vector<InputFieldsOfWindow>& inputMethodFields();

// Attaches the input method name to every listed field of these windows;
// an empty name attaches nothing.
class QObject;
void applyInputMethodTo(const QList<QObject*>& windows, const QString& name);
// The same for every window of the program, those created later included.
void applyInputMethodToFields(Windows& windows, const QString& name);
