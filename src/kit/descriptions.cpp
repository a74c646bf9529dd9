#include "kit/descriptions.h"

#include <QMetaObject>

#include "kit/descriptioncheck.h"
#include "kit/tovikDM.h"

QStringList descriptionProblems(TtovikDMForm& dm, const Descriptions& d) {
  QStringList out = formSpecProblems(d.forms, &dm);
  for (const RegisterDescriptor& r : d.registers) out << registerProblems(dm, r);
  for (const ReportDescription& r : d.reports) {
    if (!r.dataset) {
      out << r.layout.name + QStringLiteral(": no dataset");
      continue;
    }
    engine::Dataset& ds = dm.*(r.dataset);
    const bool wasOpen = ds.isOpen();
    if (!wasOpen) ds.open();
    const QStringList columns = ds.fieldNames();
    if (!wasOpen) ds.close();
    out << reportProblems(r.layout, columns);
  }
  return out;
}

std::vector<InputFieldsOfWindow> inputMethodFields(const Descriptions& d) {
  std::vector<InputFieldsOfWindow> out;
  for (const FormSpec* form : d.forms) {
    QStringList fields;
    for (const auto& f : form->fields)
      if (f.inputMethod) fields << f.name();
    if (!fields.isEmpty() && form->window) out.push_back({form->window->className(), fields});
  }
  out.insert(out.end(), d.otherInputFields.begin(), d.otherInputFields.end());
  return out;
}
