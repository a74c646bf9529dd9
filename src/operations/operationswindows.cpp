/*
 * Creates the windows of the vehicle operations and then connects them through plain pointers.
 * Creation and linking are two separate passes, because a register and its entry form point at
 * each other and both must exist first. A new window therefore has to be created through keep()
 * above the first link that uses it.
 */
#include "operations/operationswindows.h"

#include "operations/ccdj.h"
#include "operations/ccdjreport.h"
#include "operations/ccjl.h"
#include "operations/hcdj.h"
#include "operations/hcdjreport.h"
#include "operations/hcjl.h"
#include "operations/pcdreport.h"
#include "operations/qcjl.h"
#include "operations/sgdj.h"
#include "operations/sgjl.h"
#include "operations/sgjlreport.h"
#include "operations/wxdj.h"
#include "operations/wxdjreport.h"
#include "operations/wxjl.h"
#include "operations/wxqc.h"
#include "operations/wxqcreport.h"
#include "operations/wzdj.h"
#include "operations/wzjl.h"
#include "operations/wzjlreport.h"

OperationsWindows::OperationsWindows(AppContext& ctx) {
  ccjl = keep(new TccjlForm(ctx));
  ccdj = keep(new TccdjForm(ctx));
  pcdreport = keep(new TpcdreportForm(ctx));
  hcjl = keep(new ThcjlForm(ctx));
  hcdj = keep(new ThcdjForm(ctx));
  wxjl = keep(new TwxjlForm(ctx));
  wxdj = keep(new TwxdjForm(ctx));
  qcjl = keep(new TqcjlForm(ctx));
  wxqc = keep(new TwxqcForm(ctx));
  wzjl = keep(new TwzjlForm(ctx));
  wzdj = keep(new TwzdjForm(ctx));
  sgjl = keep(new TsgjlForm(ctx));
  sgdj = keep(new TsgdjForm(ctx));
  ccdjreport = keep(new TccdjreportForm(ctx));
  hcdjreport = keep(new ThcdjreportForm(ctx));
  wxdjreport = keep(new TwxdjreportForm(ctx));
  wxqcreport = keep(new TwxqcreportForm(ctx));
  wzjlreport = keep(new TwzjlreportForm(ctx));
  sgjlreport = keep(new TsgjlreportForm(ctx));

  ccjl->setEntryForm(ccdj);
  ccdj->setRegister(ccjl);
  // Without this link the "打单" button of the dispatch form has no report to open and does nothing.
  ccdj->setSlipReport(pcdreport);
  hcjl->setEntryForm(hcdj);
  hcdj->setRegister(hcjl);
  wxjl->setEntryForm(wxdj);
  wxdj->setRegister(wxjl);
  // The pick-up pair breaks the naming pattern of the others: the register is qcjl, while its
  // entry form and printed list are wxqc and wxqcreport.
  qcjl->setEntryForm(wxqc);
  wxqc->setRegister(qcjl);
  wzjl->setEntryForm(wzdj);
  wzdj->setRegister(wzjl);
  sgjl->setEntryForm(sgdj);
  sgdj->setRegister(sgjl);
  // Only registers receive a printed list; the entry forms are not linked to one.
  ccjl->setReport(ccdjreport);
  hcjl->setReport(hcdjreport);
  wxjl->setReport(wxdjreport);
  qcjl->setReport(wxqcreport);
  wzjl->setReport(wzjlreport);
  sgjl->setReport(sgjlreport);
}
