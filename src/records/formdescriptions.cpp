/*
 * Returns the vehicle and driver descriptions as lists, the forms by the address of their shared
 * objects and the registers as fresh copies.
 */
#include "records/formdescriptions.h"

#include "kit/registerwindow.h"
#include "records/clda.h"
#include "records/cldasz.h"
#include "records/jsry.h"
#include "records/jsrysz.h"

namespace records {

std::vector<const FormSpec*> formDescriptions() {
  return {&TcldaszForm::description(), &TjsryszForm::description()};
}

std::vector<RegisterDescriptor> registerDescriptions() {
  return {vehicleRegister(), driverRegister()};
}

}  // namespace records
