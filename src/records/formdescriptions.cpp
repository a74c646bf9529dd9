#include "records/formdescriptions.h"

#include "records/cldasz.h"
#include "records/jsrysz.h"

namespace records {

std::vector<const FormSpec*> formDescriptions() {
  return {&TcldaszForm::description(), &TjsryszForm::description()};
}

}  // namespace records
