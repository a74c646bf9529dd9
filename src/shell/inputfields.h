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

// Attaches the input method name to every listed field of these windows;
// an empty name attaches nothing.
class QObject;
void applyInputMethodTo(const QList<QObject*>& windows, const QString& name);
// The same for every window of the program, those created later included.
void applyInputMethodToFields(Windows& windows, const QString& name);
