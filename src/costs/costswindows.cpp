#include "costs/costswindows.h"

#include "costs/costforms.h"
#include "costs/fydj.h"
#include "costs/fyhj.h"
#include "costs/fyhjreport.h"
#include "costs/fytb.h"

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
  for (int code = 1; code <= 10; ++code) {
    fydj->setEntryForm(code, form(code));
    form(code)->setRegister(fydj);
  }
}

CostForm* CostsWindows::form(int code) const {
  const std::array<CostForm*, 10> forms = {wxfy, rlfy, xcfy, ylfy, ltfy,
                                           bxfy, nsfy, glfy, pkfy, qtfy};
  return forms.at(size_t(code - 1));
}
