#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

class QWidget;
struct Windows;

// The text fields that take the configured input method, per window: the
// fields that the entry forms' descriptions flag, and a list for the other
// windows. A field is found by its objectName, which is the text of its
// caption (a search box is "搜索").
struct InputFieldsOfWindow {
  const char* windowClass;
  QStringList fields;
};
const std::vector<InputFieldsOfWindow>& inputMethodFields();

// Attaches the input method name to every listed field of every window
// that exists; an empty name attaches nothing.
void applyInputMethodToFields(Windows& windows, const QString& name);
