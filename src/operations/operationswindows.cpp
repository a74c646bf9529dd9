#include "operations/operationswindows.h"

#include "operations/ccdj.h"
#include "operations/ccjl.h"
#include "operations/hcdj.h"
#include "operations/hcjl.h"
#include "operations/pcdreport.h"
#include "operations/qcjl.h"
#include "operations/wxdj.h"
#include "operations/wxjl.h"
#include "operations/wxqc.h"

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

  ccjl->setEntryForm(ccdj);
  ccdj->setRegister(ccjl);
  ccdj->setSlipReport(pcdreport);
  hcjl->setEntryForm(hcdj);
  hcdj->setRegister(hcjl);
  wxjl->setEntryForm(wxdj);
  wxdj->setRegister(wxjl);
  qcjl->setEntryForm(wxqc);
  wxqc->setRegister(qcjl);
}
