#pragma once

#include "kit/context.h"
#include "kit/windowset.h"

class TcldaForm;
class TcldaszForm;
class TjbxxszForm;
class TjbxxszsForm;
class TcldareportForm;
class TjsryForm;
class TjsryszForm;
class TjsryreportForm;
class TxzclForm;
class TglsdjForm;
class TglsdjszForm;
class TglsdjreportForm;
class VehiclePicker;

// The windows of the vehicle and driver records, created once in the
// program's order and linked among themselves: each register to its entry
// form and report, the vehicle entry form to its lookup window.
struct RecordsWindows : WindowSet {
  explicit RecordsWindows(AppContext& ctx);

  TcldaForm* clda = nullptr;
  TcldaszForm* cldasz = nullptr;
  TjbxxszForm* jbxxsz = nullptr;
  TjbxxszsForm* jbxxszs = nullptr;
  TcldareportForm* cldareport = nullptr;
  TjsryForm* jsry = nullptr;
  TjsryszForm* jsrysz = nullptr;
  TjsryreportForm* jsryreport = nullptr;
  TxzclForm* xzcl = nullptr;
  TglsdjForm* glsdj = nullptr;
  TglsdjszForm* glsdjsz = nullptr;
  TglsdjreportForm* glsdjreport = nullptr;

  // The picker as other subsystems see it.
  VehiclePicker* picker() const;
};
