/*
 * Gathers from the subsystems' descriptions which fields take an input method and attaches it to
 * those fields in live windows. The table pairs a window's class name with field object names; it
 * is built on first use and then shared by every call. A change of method goes through Windows,
 * which hands the windows it has created back to applyInputMethodTo.
 */
#include "shell/inputfields.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

#include "app/descriptions.h"
#include "costs/descriptions.h"
#include "kit/formspec.h"
#include "operations/descriptions.h"
#include "platform/inputmethods.h"
#include "records/descriptions.h"
#include "shell/windows.h"
#include "warnings/descriptions.h"

namespace {

[[maybe_unused]] QStringList names(std::initializer_list<const char*> list) {
  QStringList out;
  for (const char* n : list) out << QString::fromUtf8(n);
  return out;
}

// The entry forms still to be built; each subsystem lists its own windows
// in its descriptions.
std::vector<InputFieldsOfWindow> windowsToBuild() {
  const QString remark = QStringLiteral("备注");
  return {};
}

}  // namespace

const std::vector<const Descriptions*>& subsystemDescriptions() {
  static const std::vector<const Descriptions*> all = {
      &app::descriptions(), &records::descriptions(), &warnings::descriptions(),
      &costs::descriptions(), &operations::descriptions()};
  return all;
}

const std::vector<InputFieldsOfWindow>& inputMethodFields() {
  // The lambda runs once, on the first call; entries are copied in subsystem order, so later calls
  // cost nothing.
  static const std::vector<InputFieldsOfWindow> table = [] {
    std::vector<InputFieldsOfWindow> t;
    for (const Descriptions* d : subsystemDescriptions())
      for (auto& entry : inputMethodFields(*d)) t.push_back(entry);
    for (auto& entry : windowsToBuild()) t.push_back(entry);
    return t;
  }();
  return table;
}

// Windows are found here by class name, so this table needs none of their
// headers.
void applyInputMethodTo(const QList<QObject*>& all, const QString& name) {
  if (name.trimmed().isEmpty()) return;
  for (const auto& entry : inputMethodFields()) {
    for (QObject* window : all) {
      // The class name must match exactly: a subclass with its own Q_OBJECT reports another name
      // and is passed over.
      if (qstrcmp(window->metaObject()->className(), entry.windowClass) != 0) continue;
      // findChild searches nested children as well and gives the first widget of that name, or
      // null when there is none.
      for (const QString& field : entry.fields)
        platform::attachInputMethod(window->findChild<QWidget*>(field), name);
    }
  }
}

void applyInputMethodToFields(Windows& windows, const QString& name) {
  // Windows keeps the name, so sets created after this call get it as well.
  windows.setInputMethod(name);
}
