/*
 * Builds the windows of the cost management and links them. Entry forms, register and reports are
 * all created first, then loops over the cost codes join register and forms in both directions and
 * hand the register its printed lists. The form() lookup serves those loops as well as outside
 * callers.
 */
#include "costs/costswindows.h"

#include "costs/costforms.h"
#include "costs/costreports.h"
#include "costs/fydj.h"
#include "costs/fyhj.h"
#include "costs/fyhjreport.h"
#include "costs/fytb.h"
#include "costs/wxfyreport.h"

CostsWindows::CostsWindows(AppContext& ctx) {
  fydj = keep(new TfydjForm(ctx));
  wxfy = keep(new TwxfyForm(ctx));
  rlfy = keep(new TrlfyForm(ctx));
  xcfy = keep(new TxcfyForm(ctx));
  ylfy = keep(new TylfyForm(ctx));
  ltfy = keep(new TltfyForm(ctx));
  bxfy = keep(new TbxfyForm(ctx));
  nsfy = keep(new TnsfyForm(ctx));
  glfy = keep(new TglfyForm(ctx));
  pkfy = keep(new TpkfyForm(ctx));
  qtfy = keep(new TqtfyForm(ctx));
  fyhj = keep(new TfyhjForm(ctx));
  fyhjreport = keep(new TfyhjreportForm(ctx));
  fytb = keep(new TfytbForm(ctx));
  fyhj->setReport(fyhjreport);
  wxfyreport = keep(new TwxfyreportForm(ctx));
  listReports = {keep(new TrlfyreportForm(ctx)), keep(new TxcfyreportForm(ctx)),
                 keep(new TylfyreportForm(ctx)), keep(new TltfyreportForm(ctx)),
                 keep(new TbxfyreportForm(ctx)), keep(new TnsfyreportForm(ctx)),
                 keep(new TglfyreportForm(ctx)), keep(new TpkfyreportForm(ctx)),
                 keep(new TqtfyreportForm(ctx))};
  // form() reads the members assigned above, so this loop must follow the creation of all ten
  // entry forms.
  for (int code = 1; code <= 10; ++code) {
    fydj->setEntryForm(code, form(code));
    form(code)->setRegister(fydj);
  }
  fydj->setRepairSheet(wxfyreport);
  // Code 2 takes index 0 and code 10 index 8.
  for (int code = 2; code <= 10; ++code) fydj->setReport(code, listReports.at(size_t(code - 2)));
}

CostForm* CostsWindows::form(int code) const {
  const std::array<CostForm*, 10> forms = {wxfy, rlfy, xcfy, ylfy, ltfy,
                                           bxfy, nsfy, glfy, pkfy, qtfy};
  // Code 1 gives wxfy; 0 or 11 makes at() throw std::out_of_range.
  return forms.at(size_t(code - 1));
}
