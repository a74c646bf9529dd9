/*
 * Creates the windows first and links them afterwards, because a link needs both ends to exist.
 * setCompletion() later gives the register and the daily reminder the same completion source.
 */
#include "warnings/warningswindows.h"

#include "kit/jbxxszs.h"
#include "warnings/clyj.h"
#include "warnings/clyjreport.h"
#include "warnings/clyjsz.h"
#include "warnings/mrtx.h"
#include "warnings/yjlxsz.h"

WarningsWindows::WarningsWindows(AppContext& ctx) {
  jbxxszs = keep(new TjbxxszsForm(ctx));
  yjlxsz = keep(new TyjlxszForm(ctx));
  clyj = keep(new TclyjForm(ctx));
  clyjsz = keep(new TclyjszForm(ctx));
  clyjreport = keep(new TclyjreportForm(ctx));
  mrtx = keep(new TmrtxForm(ctx));

  yjlxsz->setNameDialog(jbxxszs);
  clyj->setEntryForm(clyjsz);
  clyj->setReport(clyjreport);
  clyj->setTypesWindow(yjlxsz);
  // The register and its entry form now point at each other.
  clyjsz->setRegister(clyj);
}

void WarningsWindows::setCompletion(const std::function<WarningCompletion*()>& completion) {
  clyj->setCompletion(completion);
  mrtx->setCompletion(completion);
}
