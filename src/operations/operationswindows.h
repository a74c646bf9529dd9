#pragma once

#include "kit/context.h"
#include "kit/windowset.h"

class TccjlForm;
class TccdjForm;
class TpcdreportForm;
class ThcjlForm;
class ThcdjForm;
class TwxjlForm;
class TwxdjForm;
class TqcjlForm;
class TwxqcForm;
class TwzjlForm;
class TwzdjForm;
class TsgjlForm;
class TsgdjForm;
class TccdjreportForm;
class ThcdjreportForm;
class TwxdjreportForm;
class TwxqcreportForm;
class TwzjlreportForm;
class TsgjlreportForm;

// The windows of the vehicle operations, created once and linked among
// themselves: each register to its entry form, each form to its register,
// the dispatch form to its slip, each register to its printed list.
struct OperationsWindows : WindowSet {
  explicit OperationsWindows(AppContext& ctx);

  TccjlForm* ccjl = nullptr;
  TccdjForm* ccdj = nullptr;
  TpcdreportForm* pcdreport = nullptr;
  ThcjlForm* hcjl = nullptr;
  ThcdjForm* hcdj = nullptr;
  TwxjlForm* wxjl = nullptr;
  TwxdjForm* wxdj = nullptr;
  TqcjlForm* qcjl = nullptr;
  TwxqcForm* wxqc = nullptr;
  TwzjlForm* wzjl = nullptr;
  TwzdjForm* wzdj = nullptr;
  TsgjlForm* sgjl = nullptr;
  TsgdjForm* sgdj = nullptr;
  TccdjreportForm* ccdjreport = nullptr;
  ThcdjreportForm* hcdjreport = nullptr;
  TwxdjreportForm* wxdjreport = nullptr;
  TwxqcreportForm* wxqcreport = nullptr;
  TwzjlreportForm* wzjlreport = nullptr;
  TsgjlreportForm* sgjlreport = nullptr;
};
