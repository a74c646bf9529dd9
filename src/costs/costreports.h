#pragma once

#include "kit/listreport.h"

namespace costs {

// The printed list of a cost type from 2 to 10: its columns in
// millimetres, its margins and its "合计" row; the designed title is the
// kind's print title.
reports::ReportLayout listReportLayout(int code);

}  // namespace costs

// The printed lists of the cost types 2 to 10 over the cost register's
// dataset as it is filtered; the register sets the title before each
// preview.
class CostListReport : public ListReport {
  Q_OBJECT

 public:
  CostListReport(AppContext& ctx, int code);
};

class TrlfyreportForm final : public CostListReport {
  Q_OBJECT

 public:
  explicit TrlfyreportForm(AppContext& ctx) : CostListReport(ctx, 2) {}
};
class TxcfyreportForm final : public CostListReport {
  Q_OBJECT

 public:
  explicit TxcfyreportForm(AppContext& ctx) : CostListReport(ctx, 3) {}
};
class TylfyreportForm final : public CostListReport {
  Q_OBJECT

 public:
  explicit TylfyreportForm(AppContext& ctx) : CostListReport(ctx, 4) {}
};
class TltfyreportForm final : public CostListReport {
  Q_OBJECT

 public:
  explicit TltfyreportForm(AppContext& ctx) : CostListReport(ctx, 5) {}
};
class TbxfyreportForm final : public CostListReport {
  Q_OBJECT

 public:
  explicit TbxfyreportForm(AppContext& ctx) : CostListReport(ctx, 6) {}
};
class TnsfyreportForm final : public CostListReport {
  Q_OBJECT

 public:
  explicit TnsfyreportForm(AppContext& ctx) : CostListReport(ctx, 7) {}
};
class TglfyreportForm final : public CostListReport {
  Q_OBJECT

 public:
  explicit TglfyreportForm(AppContext& ctx) : CostListReport(ctx, 8) {}
};
class TpkfyreportForm final : public CostListReport {
  Q_OBJECT

 public:
  explicit TpkfyreportForm(AppContext& ctx) : CostListReport(ctx, 9) {}
};
class TqtfyreportForm final : public CostListReport {
  Q_OBJECT

 public:
  explicit TqtfyreportForm(AppContext& ctx) : CostListReport(ctx, 10) {}
};
