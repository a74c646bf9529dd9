#include "records/recordswindows.h"

#include "records/clda.h"
#include "records/cldareport.h"
#include "records/cldasz.h"
#include "records/jbxxsz.h"
#include "records/jbxxszs.h"
#include "records/jsry.h"
#include "records/jsryreport.h"
#include "records/jsrysz.h"
#include "records/xzcl.h"

namespace {

template <class W>
W* keep(std::vector<std::unique_ptr<QObject>>& owned, W* w) {
  owned.emplace_back(w);
  return w;
}

}  // namespace

RecordsWindows::RecordsWindows(AppContext& ctx) {
  clda = keep(owned_, new TcldaForm(ctx));
  cldasz = keep(owned_, new TcldaszForm(ctx));
  jbxxsz = keep(owned_, new TjbxxszForm(ctx));
  jbxxszs = keep(owned_, new TjbxxszsForm(ctx));
  cldareport = keep(owned_, new TcldareportForm(ctx));
  jsry = keep(owned_, new TjsryForm(ctx));
  jsrysz = keep(owned_, new TjsryszForm(ctx));
  jsryreport = keep(owned_, new TjsryreportForm(ctx));
  xzcl = keep(owned_, new TxzclForm(ctx));

  clda->setEntryForm(cldasz);
  clda->setReport(cldareport);
  cldasz->setRegister(clda);
  cldasz->setLookupWindow(jbxxsz);
  jbxxsz->setNameDialog(jbxxszs);
  jbxxsz->setEntryForm(cldasz);
  jsry->setEntryForm(jsrysz);
  jsry->setReport(jsryreport);
  jsrysz->setRegister(jsry);
}

RecordsWindows::~RecordsWindows() {
  // Destroy in reverse creation order.
  while (!owned_.empty()) owned_.pop_back();
}

VehiclePicker* RecordsWindows::picker() const {
  return xzcl;
}

std::vector<QObject*> RecordsWindows::all() const {
  std::vector<QObject*> out;
  for (const auto& w : owned_) out.push_back(w.get());
  return out;
}
