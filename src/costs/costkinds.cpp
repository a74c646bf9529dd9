/*
 * Defines the ten cost types as data and works out their totals. build() lists one Row per type,
 * and kindOf() expands each into a register description, an entry form and a total rule; the
 * column names in fields and rules must agree, since they are matched as text. costKinds() builds
 * the list on first use and keeps it, and costKind() picks from it by position. Entry forms and
 * imports both call totalOf(), so a total is made the same way on either path.
 */
#include "costs/costkinds.h"

#include <stdexcept>

#include "costs/costforms.h"
#include "kit/tovikDM.h"

namespace costs {

namespace {

using DS = engine::Dataset TtovikDMForm::*;

// The cost datasets in the order the register closes them.
const QVector<DS>& leavingOrder() {
  // This differs from the order of the codes: ADODS_pkfy, type 9, comes fifth, and ADODS_ltfy,
  // type 5, eighth. Do not index it by code.
  static const QVector<DS> order = {&TtovikDMForm::ADODS_wxfy, &TtovikDMForm::ADODS_rlfy,
                                    &TtovikDMForm::ADODS_xcfy, &TtovikDMForm::ADODS_ylfy,
                                    &TtovikDMForm::ADODS_pkfy, &TtovikDMForm::ADODS_bxfy,
                                    &TtovikDMForm::ADODS_nsfy, &TtovikDMForm::ADODS_ltfy,
                                    &TtovikDMForm::ADODS_glfy, &TtovikDMForm::ADODS_qtfy};
  return order;
}

FieldSpec text(const char* column, const char* caption, const char* param) {
  return describeField(column, caption, param).takingInputMethod();
}
FieldSpec amount(const char* column, const char* caption, const char* param) {
  return describeField(column, caption, param, FieldKind::Money).startingAs(Initial::Zero);
}
FieldSpec count(const char* column, const char* caption, const char* param) {
  return describeField(column, caption, param, FieldKind::WholeNumber);
}
FieldSpec total(const char* column, const char* caption, const char* param) {
  return describeField(column, caption, param, FieldKind::Computed).startingAs(Initial::Zero);
}

// The raw facts of one type, from which kindOf() makes the full description. build() fills it by
// position, so a member moved or inserted here shifts values in all ten rows, and neighbouring
// strings would swap without a compile error.
struct Row {
  int code;
  const char* command;
  const char* table;
  DS dataset;
  const QMetaObject* window;
  const char* reportForm;
  const char* printTitle;
  QVector<int> widths;
  QSize size;
  std::vector<FieldSpec> fields;  // between the plate and the remark
  TotalRule total;
  const char* amountColumn;
};

CostKind kindOf(Row row) {
  CostKind k;
  k.code = row.code;
  k.command = QString::fromUtf8(row.command);
  k.reportForm = QString::fromUtf8(row.reportForm);
  k.total = row.total;
  k.amountColumn = QString::fromUtf8(row.amountColumn);

  RegisterDescriptor& d = k.reg;
  d.caption = k.command;
  d.dataset = row.dataset;
  d.widths = row.widths;
  d.dateColumn = QStringLiteral("日期");
  d.printTitle = QString::fromUtf8(row.printTitle);
  d.closedOnLeaving = leavingOrder();

  FormSpec& s = k.form;
  s.caption = k.command;
  s.size = row.size;
  s.window = row.window;
  s.table = QString::fromUtf8(row.table);
  s.dataset = row.dataset;
  s.saveCaption = QStringLiteral("确定");
  s.boxWidth = 120;  // boxes of the designed width, so that the form keeps its size
  s.fields = {
      describeField("日期", "日    期：", "rq", FieldKind::Date).startingAs(Initial::Today),
      describeField("车牌号码", "车牌号码：", "cphm", FieldKind::PlateList).requiredAs("车牌号码")};
  for (auto& f : row.fields) s.fields.push_back(std::move(f));
  s.fields.push_back(
      describeField("备注", "备    注：", "bz", FieldKind::Remark).takingInputMethod());
  return k;
}

// The repair form: ten part lines under their headings, labour and total.
std::vector<FieldSpec> repairFields() {
  std::vector<FieldSpec> f;
  for (int i = 1; i <= 10; ++i) {
    const QString n = QString::number(i);
    FieldSpec name = describeField(QString(QStringLiteral("零件名称") + n), "",
                                   QString(QStringLiteral("ljmc") + n))
                         .takingInputMethod();
    // The headings belong to the first line only. No part line has a caption, so CostForm gives
    // each box its column name as accessible name.
    if (i == 1) name = name.headedBy("零件名称", "金    额");
    f.push_back(name);
    f.push_back(describeField(QString(QStringLiteral("金额") + n), "",
                              QString(QStringLiteral("je") + n), FieldKind::Money)
                    .startingAs(Initial::Zero));
  }
  f.push_back(amount("工时费", "工 时 费：", "gsf"));
  f.push_back(total("合计", "合计金额：", "hj").inEnterChain());
  f.push_back(text("经手人", "经 手 人：", "jsr").across());
  return f;
}

// The eleven inputs of the repair total. They must spell the columns as repairFields() does, or an
// amount would be left out of the sum without notice.
QStringList repairAmounts() {
  QStringList out;
  for (int i = 1; i <= 10; ++i) out << QStringLiteral("金额%1").arg(i);
  out << QStringLiteral("工时费");
  return out;
}

// Shape A: 合计金额 = 单价金额 × the count.
TotalRule productOf(const char* count) {
  // Input order matters: totalOf() reads the first input as money and the second as a whole
  // number, and CostForm puts 1 into the second when it is empty.
  return {TotalRule::Kind::Product,
          QStringLiteral("合计金额"),
          {QStringLiteral("单价金额"), QString::fromUtf8(count)}};
}

const QSize kShapeA(438, 254), kShapeB(438, 291), kShapeC(438, 254);

std::vector<CostKind> build() {
  // 27 columns: the hidden key, then 25 of width 80 for date, plate, ten parts with their amounts,
  // labour, total and handler, then the remark.
  const QVector<int> repairWidths = [] {
    QVector<int> w{0};
    for (int i = 0; i < 25; ++i) w << 80;
    w << 120;
    return w;
  }();
  // The register's column widths, the hidden key first.
  const QVector<int> narrow = {0, 100, 100, 100, 100, 100, 150};
  const QVector<int> shapeB = {0, 100, 100, 120, 120, 100, 120};
  // Four fields of the type's own plus key, date, plate and remark make eight widths; narrow and
  // shapeB have seven, for three fields.
  const QVector<int> shapeA = {0, 100, 100, 100, 70, 90, 90, 120};
  // Shape B: two texts and an amount, each across the form.
  auto shapeBFields = [] {
    return std::vector<FieldSpec>{text("使用单位", "使用单位：", "sydw").across(),
                                  text("登记单位", "登记单位：", "djdw").across(),
                                  amount("金额", "金    额：", "je").across()};
  };
  // Shape C: a text and an amount, then the handler across the form.
  auto shapeCFields = [](const char* column, const char* caption, const char* param) {
    return std::vector<FieldSpec>{text(column, caption, param),
                                  amount("费用金额", "费用金额：", "fyje"),
                                  text("经手人", "经 手 人：", "jsr").across()};
  };
  // Shape A with an item text: item, quantity, unit price, total.
  auto itemFields = [](const char* column, const char* caption, const char* param) {
    // The last three columns are the ones productOf() names, so renaming one means changing the
    // rule as well.
    return std::vector<FieldSpec>{
        text(column, caption, param),
        count("数量", "数    量：", "sl").requiredAs("数量").zeroCountsAsEmpty(),
        amount("单价金额", "单价金额：", "djje"), total("合计金额", "合计金额：", "hjje")};
  };

  std::vector<Row> rows;
  rows.push_back(
      {1, "维修费用", "维修费用", &TtovikDMForm::ADODS_wxfy, &TwxfyForm::staticMetaObject,
       "TwxfyreportForm", "车辆维修登记表", repairWidths, QSize(456, 496), repairFields(),
       TotalRule{TotalRule::Kind::Sum, QStringLiteral("合计"), repairAmounts()}, "合计"});
  // The table is named differently from the command here, the only type where the two differ, so
  // neither can stand in for the other.
  rows.push_back(
      {2,
       "加油费用",
       "燃料费用",
       &TtovikDMForm::ADODS_rlfy,
       &TrlfyForm::staticMetaObject,
       "TrlfyreportForm",
       "加油费用统计表",
       QVector<int>{0, 100, 100, 100, 100, 200},
       QSize(438, 216),
       {amount("金额", "金    额：", "je"),
        describeField("用油量", "用 油 量：", "yyl", FieldKind::Decimal).withAtLeastDecimals(2)},
       {},
       "金额"});
  // The count is itself the item, so there are three fields and the narrower width list, though
  // the form keeps shape A's size. Its count starts at 1, unlike the one in itemFields().
  rows.push_back(
      {3,
       "洗车费用",
       "洗车费用",
       &TtovikDMForm::ADODS_xcfy,
       &TxcfyForm::staticMetaObject,
       "TxcfyreportForm",
       "洗车费用统计表",
       narrow,
       kShapeA,
       {count("洗车次数", "洗车次数：", "xccs")
            .startingAs("1")
            .requiredAs("洗车次数")
            .zeroCountsAsEmpty(),
        amount("单价金额", "单价金额：", "djje"), total("合计金额", "合计金额：", "hjje").across()},
       productOf("洗车次数"),
       "合计金额"});
  rows.push_back({4,
                  "养路费用",
                  "养路费用",
                  &TtovikDMForm::ADODS_ylfy,
                  &TylfyForm::staticMetaObject,
                  "TylfyreportForm",
                  "养路费用统计表",
                  shapeB,
                  kShapeB,
                  shapeBFields(),
                  {},
                  "金额"});
  rows.push_back({5, "轮胎费用", "轮胎费用", &TtovikDMForm::ADODS_ltfy,
                  &TltfyForm::staticMetaObject, "TltfyreportForm", "轮胎费用统计表", shapeA,
                  kShapeA, itemFields("轮胎型号", "轮胎型号：", "ltxh"), productOf("数量"),
                  "合计金额"});
  rows.push_back({6,
                  "保险费用",
                  "保险费用",
                  &TtovikDMForm::ADODS_bxfy,
                  &TbxfyForm::staticMetaObject,
                  "TbxfyreportForm",
                  "保险费用统计表",
                  narrow,
                  kShapeC,
                  shapeCFields("费用名称", "费用名称：", "fymc"),
                  {},
                  "费用金额"});
  rows.push_back({7,
                  "年审费用",
                  "年审费用",
                  &TtovikDMForm::ADODS_nsfy,
                  &TnsfyForm::staticMetaObject,
                  "TnsfyreportForm",
                  "年审费用统计表",
                  shapeB,
                  kShapeB,
                  shapeBFields(),
                  {},
                  "金额"});
  rows.push_back({8,
                  "过路费用",
                  "过路费用",
                  &TtovikDMForm::ADODS_glfy,
                  &TglfyForm::staticMetaObject,
                  "TglfyreportForm",
                  "过路费用统计表",
                  narrow,
                  kShapeC,
                  shapeCFields("交费地点", "交费地点：", "jfdd"),
                  {},
                  "费用金额"});
  rows.push_back({9, "蓬靠费用", "蓬靠费用", &TtovikDMForm::ADODS_pkfy,
                  &TpkfyForm::staticMetaObject, "TpkfyreportForm", "蓬靠费用统计表", shapeA,
                  kShapeA, itemFields("名称", "名    称：", "mc"), productOf("数量"), "合计金额"});
  rows.push_back({10,
                  "其它费用",
                  "其它费用",
                  &TtovikDMForm::ADODS_qtfy,
                  &TqtfyForm::staticMetaObject,
                  "TqtfyreportForm",
                  "其它费用统计表",
                  narrow,
                  kShapeC,
                  shapeCFields("费用名称", "费用名称：", "fymc"),
                  {},
                  "费用金额"});
  std::vector<CostKind> out;
  // Rows become kinds in the same order, so type n ends at index n - 1; costKind() and the out[1]
  // below rely on it.
  for (auto& r : rows) out.push_back(kindOf(std::move(r)));
  // From the main window's tool bar a fuel save is confirmed.
  out[1].form.savedMessage = QStringLiteral("加油费用保存成功！");
  return out;
}

}  // namespace

// The list is built once, on the first call, and lives until the program ends. CostForm and
// costImport() keep references into it, so it must not be rebuilt or resized.
const std::vector<CostKind>& costKinds() {
  static const std::vector<CostKind> kinds = build();
  return kinds;
}

const CostKind& costKind(int code) {
  if (code < 1 || code > 10) throw std::out_of_range("no such cost type");
  return costKinds()[size_t(code - 1)];
}

money::Cents totalOf(const TotalRule& rule, const Record& r) {
  // Text is parsed as money and any other value converted from a double. Text that cannot be
  // parsed counts as 0, so a half-typed box leaves the rest of the sum standing.
  auto cents = [&r](const QString& column) {
    const engine::Value v = r.value(column);
    return v.typeId() == QMetaType::QString ? money::parse(v.toString()).value_or(0)
                                            : money::fromDouble(v.toDouble());
  };
  switch (rule.kind) {
    case TotalRule::Kind::None:
      return 0;
    case TotalRule::Kind::Sum: {
      money::Cents sum = 0;
      // Adds in whole cents, so 12.50 and 30.00 give 1250 + 3000 = 4250. The checked add throws
      // instead of wrapping; CostForm's live total and the import rule catch that.
      for (const QString& c : rule.inputs)
        if (__builtin_add_overflow(sum, cents(c), &sum)) throw std::overflow_error("sum");
      return sum;
    }
    case TotalRule::Kind::Product: {
      // An empty count stands for one, the same as CostForm fills in: 25.00 with no count gives
      // 2500 cents, with 3 gives 7500. Text that is not a whole number converts to 0.
      const QString n = r.value(rule.inputs[1]).toString().trimmed();
      return money::times(cents(rule.inputs[0]), n.isEmpty() ? 1 : n.toLongLong());
    }
  }
  return 0;
}

}  // namespace costs
