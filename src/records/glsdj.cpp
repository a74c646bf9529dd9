/*
 * Describes the mileage register, queried by plate and then by registration date, and opens it in
 * the generic register window with the mileage import added.
 */
#include "records/glsdj.h"

#include "kit/sjdr.h"
#include "records/imports.h"

RegisterDescriptor mileageRegister() {
  RegisterDescriptor d;
  d.caption = QStringLiteral("公里数登记");
  d.dataset = &TtovikDMForm::ADODS_glsdj;
  d.widths = {0, 100, 100, 100, 100, 100, 150};
  d.dateColumn = QStringLiteral("登记日期");
  d.queryOrder = {RegisterDescriptor::QueryPart::Plate, RegisterDescriptor::QueryPart::Dates};
  return d;
}

TglsdjForm::TglsdjForm(AppContext& ctx, QWidget* parent)
    : RegisterWindow(ctx, withImport(ctx, mileageRegister(), mileageImport()), parent) {}
