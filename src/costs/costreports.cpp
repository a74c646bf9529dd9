#include "costs/costreports.h"

#include <stdexcept>

#include "costs/costkinds.h"

namespace costs {

namespace {

using reports::SummaryCell;

// A printed column: heading, width in millimetres and, when it differs
// from the heading, the field.
struct Col {
  const char* heading;
  double mm;
  const char* field = nullptr;
};

// A cell of the "合计" row: the caption, hyphens across span columns, or
// the sum of the column it stands under.
struct Cell {
  enum Kind { Caption, Hyphens, Sum };
  Kind kind;
  int span = 1;
};

struct ListRow {
  int code;
  reports::Margins margins;
  std::vector<Col> columns;
  std::vector<Cell> summary;
};

const std::vector<ListRow>& listRows() {
  static const std::vector<ListRow> rows = [] {
    const Cell caption{Cell::Caption}, hyphens{Cell::Hyphens}, sum{Cell::Sum};
    // Using and registering organisation and an amount.
    const std::vector<Col> organisations = {{"日期", 23.8},     {"车牌号码", 26.5},
                                            {"使用单位", 39.7}, {"登记单位", 39.7},
                                            {"金额", 26.5},     {"备注", 33.1}};
    const std::vector<Cell> organisationsSum = {caption, {Cell::Hyphens, 3}, sum, hyphens};
    // A text, an amount and the handler.
    auto handled = [](const char* text) {
      return std::vector<Col>{{"日期", 23.8},     {"车牌号码", 26.5}, {text, 39.7},
                              {"费用金额", 26.5}, {"经手人", 21.2},   {"备注", 31.8}};
    };
    const std::vector<Cell> handledSum = {caption, {Cell::Hyphens, 2}, sum, {Cell::Hyphens, 2}};
    // An item, its quantity, unit price and total.
    auto items = [](const char* item, const char* quantity) {
      return std::vector<Col>{
          {"日期", 23.8},     {"车牌号码", 23.8}, {item, 26.5},  {quantity, 23.8, "数量"},
          {"单价金额", 23.8}, {"合计金额", 23.8}, {"备注", 31.8}};
    };
    const std::vector<Cell> itemsSum = {caption, hyphens, hyphens, sum, hyphens, sum, hyphens};
    return std::vector<ListRow>{
        {2,
         {10, 10, 28.5, 30},
         {{"日期", 23.8}, {"车牌号码", 31.8}, {"金额", 31.8}, {"用油量", 31.8}, {"备注", 31.8}},
         {caption, hyphens, sum, sum, hyphens}},
        {3,
         {10, 10, 21, 21},
         {{"日期", 23.8},
          {"车牌号码", 26.5},
          {"洗车次数", 26.5},
          {"单价金额", 26.5},
          {"合计金额", 31.8},
          {"备注", 32.5}},
         {caption, hyphens, sum, hyphens, sum, hyphens}},
        {4, {10, 10, 10, 10}, organisations, organisationsSum},
        {5, {10, 10, 15, 15}, items("轮胎型号", "更换数量"), itemsSum},
        {6, {10, 10, 20, 20}, handled("费用名称"), handledSum},
        {7, {10, 10, 10, 10}, organisations, organisationsSum},
        {8, {10, 10, 20, 20}, handled("交费地点"), handledSum},
        {9, {10, 10, 15, 15}, items("名称", "数量"), itemsSum},
        {10, {10, 10, 20, 20}, handled("费用名称"), handledSum},
    };
  }();
  return rows;
}

// The one layout of the nine lists: A4 portrait, the designed title, the
// columns and the "合计" row.
reports::ReportLayout layoutOf(const ListRow& row) {
  reports::ReportLayout l;
  l.name = costKind(row.code).reg.printTitle;
  l.margins = row.margins;
  l.title.text = l.name;
  for (const Col& c : row.columns)
    l.columns.push_back(
        {QString::fromUtf8(c.heading), QString::fromUtf8(c.field ? c.field : c.heading), c.mm});
  l.summary.kind = reports::Summary::Kind::Row;
  size_t col = 0;
  for (const Cell& c : row.summary) {
    switch (c.kind) {
      case Cell::Caption:
        l.summary.cells.push_back(SummaryCell::fixed(QStringLiteral("合计"), c.span));
        break;
      case Cell::Hyphens:
        l.summary.cells.push_back(SummaryCell::hyphens(c.span));
        break;
      case Cell::Sum:
        l.summary.cells.push_back(SummaryCell::sum(l.columns.at(col).field, QString(), c.span));
        break;
    }
    col += size_t(c.span);
  }
  return l;
}

}  // namespace

reports::ReportLayout listReportLayout(int code) {
  for (const ListRow& r : listRows())
    if (r.code == code) return layoutOf(r);
  throw std::out_of_range("no printed list for this cost type");
}

}  // namespace costs

CostListReport::CostListReport(AppContext& ctx, int code)
    : ListReport(ctx, costs::listReportLayout(code)) {
  setObjectName(costs::costKind(code).reportForm);
}
