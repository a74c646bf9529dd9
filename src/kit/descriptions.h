#pragma once

#include <QStringList>
#include <vector>

#include "engine/dataset.h"
#include "kit/formspec.h"
#include "kit/registerwindow.h"
#include "reports/render/layout.h"

class TtovikDMForm;

// A printed list and the dataset whose rows it prints.
struct ReportDescription {
  reports::ReportLayout layout;
  engine::Dataset TtovikDMForm::*dataset = nullptr;
};

// The text fields of one window that take the configured input method,
// found by objectName (a search box is "搜索").
struct InputFieldsOfWindow {
  const char* windowClass;
  QStringList fields;
};

// Everything a subsystem describes, in one place: its entry forms, its
// registers (without their links to windows), its printed lists, and the
// input-method fields of its windows that are not described forms. The
// schema checks and the input-method wiring walk these lists.
struct Descriptions {
  std::vector<const FormSpec*> forms;
  std::vector<RegisterDescriptor> registers;
  std::vector<ReportDescription> reports;
  std::vector<InputFieldsOfWindow> otherInputFields;
};

// What is wrong with a subsystem's descriptions against the data file's
// schema (formSpecProblems, registerProblems, reportProblems); empty when
// all fit.
QStringList descriptionProblems(TtovikDMForm& dm, const Descriptions& d);

// The input-method fields of a subsystem's windows: those its forms'
// fields flag, then the listed ones.
std::vector<InputFieldsOfWindow> inputMethodFields(const Descriptions& d);
