/*
 * Creates the record windows and links them in two passes. All twelve are built first, because the
 * links run both ways: a register points to its entry form and the entry form points back. The
 * setters then receive finished windows and no constructor needs another window.
 */
#include "records/recordswindows.h"

#include "kit/jbxxszs.h"
#include "records/clda.h"
#include "records/cldareport.h"
#include "records/cldasz.h"
#include "records/glsdj.h"
#include "records/glsdjreport.h"
#include "records/glsdjsz.h"
#include "records/jbxxsz.h"
#include "records/jsry.h"
#include "records/jsryreport.h"
#include "records/jsrysz.h"
#include "records/xzcl.h"

RecordsWindows::RecordsWindows(AppContext& ctx) {
  clda = keep(new TcldaForm(ctx));
  cldasz = keep(new TcldaszForm(ctx));
  jbxxsz = keep(new TjbxxszForm(ctx));
  jbxxszs = keep(new TjbxxszsForm(ctx));
  cldareport = keep(new TcldareportForm(ctx));
  jsry = keep(new TjsryForm(ctx));
  jsrysz = keep(new TjsryszForm(ctx));
  jsryreport = keep(new TjsryreportForm(ctx));
  xzcl = keep(new TxzclForm(ctx));
  glsdj = keep(new TglsdjForm(ctx));
  glsdjsz = keep(new TglsdjszForm(ctx));
  glsdjreport = keep(new TglsdjreportForm(ctx));

  clda->setEntryForm(cldasz);
  clda->setReport(cldareport);
  cldasz->setRegister(clda);
  cldasz->setLookupWindow(jbxxsz);
  jbxxsz->setNameDialog(jbxxszs);
  jbxxsz->setEntryForm(cldasz);
  jsry->setEntryForm(jsrysz);
  jsry->setReport(jsryreport);
  jsrysz->setRegister(jsry);
  glsdj->setEntryForm(glsdjsz);
  glsdj->setReport(glsdjreport);
  glsdjsz->setRegister(glsdj);
}

VehiclePicker* RecordsWindows::picker() const {
  // The conversion to the VehiclePicker base needs the full class, so xzcl.h must be included
  // here; the header's forward declaration is not enough.
  return xzcl;
}
