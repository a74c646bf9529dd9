#pragma once

#include <memory>
#include <vector>

#include <QObject>

#include "kit/context.h"

class TcldaForm;
class TcldaszForm;
class TjbxxszForm;
class TjbxxszsForm;
class TcldareportForm;
class TjsryForm;
class TjsryszForm;
class TjsryreportForm;
class TxzclForm;
class VehiclePicker;

// The windows of the vehicle and driver records, created once in the
// program's order and linked among themselves: each register to its entry
// form and report, the vehicle entry form to its lookup window.
struct RecordsWindows {
  explicit RecordsWindows(AppContext& ctx);
  ~RecordsWindows();
  RecordsWindows(const RecordsWindows&) = delete;
  RecordsWindows& operator=(const RecordsWindows&) = delete;

  TcldaForm* clda = nullptr;
  TcldaszForm* cldasz = nullptr;
  TjbxxszForm* jbxxsz = nullptr;
  TjbxxszsForm* jbxxszs = nullptr;
  TcldareportForm* cldareport = nullptr;
  TjsryForm* jsry = nullptr;
  TjsryszForm* jsrysz = nullptr;
  TjsryreportForm* jsryreport = nullptr;
  TxzclForm* xzcl = nullptr;

  // The picker as other subsystems see it.
  VehiclePicker* picker() const;
  // Every window, in creation order.
  std::vector<QObject*> all() const;

 private:
  std::vector<std::unique_ptr<QObject>> owned_;
};
