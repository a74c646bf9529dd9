#pragma once

#include <array>

#include "kit/context.h"
#include "kit/windowset.h"

class TfydjForm;
class TwxfyForm;
class TrlfyForm;
class TxcfyForm;
class TylfyForm;
class TltfyForm;
class TbxfyForm;
class TnsfyForm;
class TglfyForm;
class TpkfyForm;
class TqtfyForm;
class CostForm;
class TfyhjForm;
class TfyhjreportForm;
class CostListReport;
class TwxfyreportForm;
class TfytbForm;

// The windows of the cost management, created once in the program's order
// and linked among themselves: the register to the ten entry forms, each
// form to the register, the register to the printed lists and the repair
// sheet.
struct CostsWindows : WindowSet {
  explicit CostsWindows(AppContext& ctx);

  TfydjForm* fydj = nullptr;
  TwxfyForm* wxfy = nullptr;
  TrlfyForm* rlfy = nullptr;
  TxcfyForm* xcfy = nullptr;
  TylfyForm* ylfy = nullptr;
  TltfyForm* ltfy = nullptr;
  TbxfyForm* bxfy = nullptr;
  TnsfyForm* nsfy = nullptr;
  TglfyForm* glfy = nullptr;
  TpkfyForm* pkfy = nullptr;
  TqtfyForm* qtfy = nullptr;
  TfyhjForm* fyhj = nullptr;
  TfyhjreportForm* fyhjreport = nullptr;
  TwxfyreportForm* wxfyreport = nullptr;
  // The printed lists of the types 2 to 10, TrlfyreportForm first.
  std::array<CostListReport*, 9> listReports{};
  TfytbForm* fytb = nullptr;

  // The entry form of a cost type from 1 to 10.
  CostForm* form(int code) const;
};
