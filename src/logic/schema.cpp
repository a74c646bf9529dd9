/*
 * Declares the tables of the data file once, as data, and derives from that list the SQL, the
 * permission catalogue and the order in which a vehicle's rows are removed. Tables, columns,
 * indexes and catalogue entries each carry the version that brought them in. buildSchema() makes
 * the list, schemaTables() keeps the single copy, and schemaTablesAt() cuts it down to what an
 * older version had. createDataFile() runs the resulting statements and inserts the first rows on
 * an open connection, and writeFreshDataFile() wraps that in a temporary file which takes its real
 * name at the end.
 */
#include "logic/schema.h"

#include <QFile>
#include <algorithm>

#include "engine/connection.h"
#include "engine/error.h"
#include "logic/password.h"

namespace logic {

namespace {

// isKey() compares a column's type with this exact text, so a key column has to be declared with
// this constant. With AUTOINCREMENT, SQLite does not give the number of a deleted row to a new
// one.
const QString kKey = QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
const QString T = QStringLiteral("TEXT");
const QString I = QStringLiteral("INTEGER");
const QString D = QStringLiteral("DOUBLE");
// SQLite has no storage class called MONEY, DATE, DATETIME or BOOLEAN. Such columns get numeric
// affinity, which still accepts text that does not look like a number.
const QString M = QStringLiteral("MONEY");
const QString DT = QStringLiteral("DATE");
const QString DTT = QStringLiteral("DATETIME");
const QString B = QStringLiteral("BOOLEAN");

// A column present since version 1, without a default clause.
ColumnDef c(const char* name, const QString& type) {
  return {QString::fromUtf8(name), type, 1, QString()};
}

// A column of a later version, with the value the rows already there take
// (none for a table of that version).
ColumnDef added(const char* name, const QString& type, int since, const char* defaultValue) {
  // The default is SQL text that createStatement() pastes in as it stands: "500" and "null" are
  // complete literals, and "" leaves the clause out. A text default would have to bring its own
  // SQL quotes.
  return {QString::fromUtf8(name), type, since, QString::fromUtf8(defaultValue)};
}

// A table given no vehicleOrder keeps 0, as 车辆预警 does, whose rows outlive the vehicle.
TableDef table(const QString& name, std::vector<ColumnDef> columns,
               std::vector<IndexDef> indexes = {}, int vehicleOrder = 0,
               std::vector<CatalogueEntry> functions = {}, int since = 1) {
  return {name, std::move(columns), std::move(indexes), vehicleOrder, std::move(functions), since};
}

CatalogueEntry fn(const char* category, const char* function, int since = 1) {
  return {QString::fromUtf8(category), QString::fromUtf8(function), since};
}

// Indexes on plate and date serve the per-vehicle look-ups and the totals.
// No index covers a plain list column (plates, driver names, operators):
// those lists come in table order, which an index scan would sort.
std::vector<IndexDef> plateDateIndex(const char* table, const char* dateColumn) {
  // The plate index has the date as its second column, so one vehicle's rows can be read by date
  // range. It cannot serve a search by date alone, hence the second index. Index names share one
  // namespace in an SQLite database, so the table's name is part of each: 维修登记 with 送修日期 gives
  // ix_维修登记_plate on (车牌号码, 送修日期) and ix_维修登记_date on (送修日期).
  const QString t = QString::fromUtf8(table);
  const QString d = QString::fromUtf8(dateColumn);
  return {{QStringLiteral("ix_%1_plate").arg(t), {QStringLiteral("车牌号码"), d}, 1},
          {QStringLiteral("ix_%1_date").arg(t), {d}, 1}};
}

// The value column has the same name as its table: "车辆品牌" gives a table 车辆品牌 with the columns 编号
// and 车辆品牌.
TableDef lookupTable(const char* name) {
  return table(QString::fromUtf8(name), {c("编号", kKey), c(name, T)});
}

// A cost table of the cost register: its rows belong to a vehicle.
TableDef costTable(const char* name, std::vector<ColumnDef> middle, int vehicleOrder,
                   const char* function) {
  // The caller's columns go between a fixed head and a closing 备注, so 燃料费用 becomes 编号, 日期, 车牌号码,
  // 金额, 用油量, 备注. The index below relies on the date column being called 日期.
  std::vector<ColumnDef> cols{c("编号", kKey), c("日期", DT), c("车牌号码", T)};
  for (auto& m : middle) cols.push_back(std::move(m));
  cols.push_back(c("备注", T));
  return table(QString::fromUtf8(name), std::move(cols), plateDateIndex(name, "日期"), vehicleOrder,
               {fn("费用管理", function)});
}

// The declarations. The vehicle orders give the order in which a
// vehicle's rows are removed and the cleanup empties the tables.
std::vector<TableDef> buildSchema() {
  // The order of the push_back calls matters too: tables are created in it, and the permission
  // catalogue takes its categories and functions in it. The vehicle orders run from 1 to 17, each
  // used once.
  std::vector<TableDef> t;
  t.push_back(table(QStringLiteral("操作人员"), {c("操作人员", T), c("操作密码", T)}, {}));
  t.push_back(table(
      QStringLiteral("用户信息"),
      {c("用户名称", T), c("联系地址", T), c("联系电话", T), c("邮政编码", T), c("Email", T)}, {}));
  t.push_back(
      table(QStringLiteral("工作人员操作权限"),
            {c("操作人员", T), c("系统功能类别", T), c("系统功能名称", T), c("操作权限", B)},
            {{QStringLiteral("ix_工作人员操作权限"), {QStringLiteral("操作人员")}, 1}}));
  t.push_back(
      table(QStringLiteral("操作权限集合表"), {c("系统功能类别", T), c("系统功能名称", T)}, {}));
  // There is no 编号 here, so rowKey() returns an empty name for this table. 载重, 座位数 and 初始里程 are
  // TEXT and compare as text, where "9" sorts after "10"; convert them before doing sums or
  // sorting.
  t.push_back(
      table(QStringLiteral("车辆档案"),
            {c("车牌号码", T), c("车辆品牌", T), c("车辆型号", T), c("车辆类型", T),
             c("车辆颜色", T), c("载重", T), c("座位数", T), c("车辆油耗", T), c("初始里程", T),
             c("发动机号", T), c("车架号", T), c("供应商", T), c("购入价格", M), c("购入日期", DT),
             c("驾驶员", T), c("所属部门", T), c("备注", T), c("正面照片", T), c("侧面照片", T)},
            {}, 0, {fn("基础档案", "车辆档案")}));
  for (const char* n : {"车辆品牌", "车辆型号", "车辆类型", "车辆颜色", "部门名称"})
    t.push_back(lookupTable(n));
  t.push_back(table(
      QStringLiteral("驾驶人员"),
      {c("编号", kKey),  c("姓名", T),     c("性别", T),      c("出生日期", DT), c("民族", T),
       c("籍贯", T),     c("身份证号", T), c("学历", T),      c("毕业院校", T),  c("联系电话", T),
       c("手机", T),     c("家庭住址", T), c("入职时间", DT), c("驾驶证号", T),  c("领证日期", DT),
       c("有效期限", T), c("准驾车型", T), c("发证机关", T),  c("驾龄", T),      c("备注", T),
       c("照片", T)},
      {}, 0, {fn("基础档案", "驾驶人员")}));
  t.push_back(table(QStringLiteral("公里数登记"),
                    {c("编号", kKey), c("登记日期", DT), c("车牌号码", T), c("月初里程数", I),
                     c("月末里程数", I), c("本月里程", I), c("备注", T)},
                    plateDateIndex("公里数登记", "登记日期"), 3, {fn("基础档案", "公里数登记")}));
  t.push_back(lookupTable("预警类型"));
  // Everything that came with these reminders carries this one version, so below it
  // schemaTablesAt() drops the columns, their indexes, 保养记录 and its catalogue entry together.
  const int V = kDistanceRemindersVersion;
  // 提前里程: how far ahead of its reading a warning is reminded.
  t.push_back(table(QStringLiteral("预警提醒"),
                    {c("提前提醒", I), c("每日提醒", B), added("提前里程", I, V, "500")}, {}));
  // A vehicle's warnings stay when the vehicle goes. A reading (提醒里程)
  // or an interval makes a warning one that stays due until it is done;
  // 完成日期 closes a one-off warning that was done. Old warnings have
  // none of them: a date, once.
  {
    std::vector<IndexDef> ix = plateDateIndex("车辆预警", "提醒时间");
    // The few warnings with a reading or an interval, found without a walk.
    ix.push_back({QStringLiteral("ix_车辆预警_reading"), {QStringLiteral("提醒里程")}, V});
    // An index must not be older than its column. With 1 in place of V, a version 1 file would be
    // asked to index a column its table lacks, and SQLite would refuse the statement.
    ix.push_back({QStringLiteral("ix_车辆预警_months"), {QStringLiteral("间隔月数")}, V});
    ix.push_back({QStringLiteral("ix_车辆预警_distance"), {QStringLiteral("间隔里程")}, V});
    // The later columns stand last, which is also where SQLite's "alter table ... add column" puts
    // a new one.
    t.push_back(table(QStringLiteral("车辆预警"),
                      {c("编号", kKey), c("车牌号码", T), c("驾驶员", T), c("联系电话", T),
                       c("提醒时间", DT), c("预警类型", T), c("备注", T),
                       added("提醒里程", I, V, "null"), added("间隔月数", I, V, "null"),
                       added("间隔里程", I, V, "null"), added("完成日期", DT, V, "null")},
                      std::move(ix), 0, {fn("基础档案", "车辆预警")}));
  }
  // 状态 says why a warning with a reading or an interval is due, 排序
  // orders the list, 预警编号 names the warning; a warning of a date alone
  // leaves the three as their defaults.
  for (const char* n : {"每日提醒", "车辆今日提醒"})
    t.push_back(table(
        QString::fromUtf8(n),
        {c("车牌号码", T), c("驾驶员", T), c("联系电话", T), c("提醒时间", DT), c("预警类型", T),
         added("状态", T, V, "null"), added("排序", I, V, "0"), added("预警编号", I, V, "null")},
        {}));
  // What was done on a warning, by whom; it stays when the vehicle goes.
  t.push_back(
      table(QStringLiteral("保养记录"),
            {added("编号", kKey, V, ""), added("预警编号", I, V, ""), added("车牌号码", T, V, ""),
             added("预警类型", T, V, ""), added("完成日期", DT, V, ""), added("完成里程", I, V, ""),
             added("备注", T, V, ""), added("操作人员", T, V, "")},
            {{QStringLiteral("ix_保养记录_plate"),
              {QStringLiteral("车牌号码"), QStringLiteral("完成日期")},
              V}},
            0, {fn("基础档案", "预警完成", V)}, V));
  {
    // Ten pairs, 零件名称1, 金额1 up to 零件名称10, 金额10, and three closing columns make 23; costTable()
    // adds its four for 27 in all.
    std::vector<ColumnDef> repair;
    for (int i = 1; i <= 10; ++i) {
      repair.push_back({QStringLiteral("零件名称%1").arg(i), T, 1, QString()});
      repair.push_back({QStringLiteral("金额%1").arg(i), M, 1, QString()});
    }
    repair.push_back(c("工时费", M));
    repair.push_back(c("合计", M));
    repair.push_back(c("经手人", T));
    t.push_back(costTable("维修费用", std::move(repair), 14, "维修费用"));
  }
  // The table is 燃料费用, but its catalogue function and its column in 费用合计 are called 加油费用, so
  // neither name can be derived from the other.
  t.push_back(costTable("燃料费用", {c("金额", M), c("用油量", D)}, 10, "加油费用"));
  t.push_back(costTable("洗车费用", {c("洗车次数", I), c("单价金额", M), c("合计金额", M)}, 16,
                        "洗车费用"));
  // The column holding a row's cost differs by table: 合计 in 维修费用; 金额 in 燃料费用, 养路费用 and 年审费用; 合计金额
  // in 洗车费用, 轮胎费用 and 蓬靠费用; 费用金额 in 保险费用, 过路费用 and 其它费用.
  t.push_back(
      costTable("养路费用", {c("使用单位", T), c("登记单位", T), c("金额", M)}, 17, "养路费用"));
  t.push_back(costTable("轮胎费用",
                        {c("轮胎型号", T), c("数量", I), c("单价金额", M), c("合计金额", M)}, 6,
                        "轮胎费用"));
  t.push_back(
      costTable("保险费用", {c("费用名称", T), c("费用金额", M), c("经手人", T)}, 1, "保险费用"));
  t.push_back(
      costTable("年审费用", {c("使用单位", T), c("登记单位", T), c("金额", M)}, 7, "年审费用"));
  t.push_back(
      costTable("过路费用", {c("交费地点", T), c("费用金额", M), c("经手人", T)}, 4, "过路费用"));
  t.push_back(costTable(
      "蓬靠费用", {c("名称", T), c("数量", I), c("单价金额", M), c("合计金额", M)}, 8, "蓬靠费用"));
  t.push_back(
      costTable("其它费用", {c("费用名称", T), c("费用金额", M), c("经手人", T)}, 9, "其它费用"));
  // The totals are computed again from the cost tables; a vehicle's row
  // stays when the vehicle goes.
  t.push_back(table(
      QStringLiteral("费用合计"),
      {c("车牌号码", T), c("维修费用", M), c("加油费用", M), c("洗车费用", M), c("养路费用", M),
       c("轮胎费用", M), c("保险费用", M), c("年审费用", M), c("过路费用", M), c("蓬靠费用", M),
       c("其它费用", M), c("费用合计", M), c("百公里油耗", T)},
      {}, 0, {fn("费用管理", "费用合计")}));
  // The indexes are written out because plateDateIndex() marks both of its own as version 1, while
  // the date index here came with version 2.
  t.push_back(
      table(QStringLiteral("出车登记"),
            {c("编号", kKey), c("车牌号码", T), c("派车单号", T), c("用车部门", T),
             c("出车时间", DTT), c("用车人", T), c("随行人员", T), c("驾驶员", T), c("目的地", T),
             c("出车原因", T), c("出车里程", I), c("预计回车", DTT), c("出车备注", T)},
            {{QStringLiteral("ix_出车登记_plate"),
              {QStringLiteral("车牌号码"), QStringLiteral("出车时间")},
              1},
             {QStringLiteral("ix_出车登记_slip"), {QStringLiteral("派车单号")}, 1},
             // The register's order and date range.
             {QStringLiteral("ix_出车登记_date"), {QStringLiteral("出车时间")}, 2}},
            2, {fn("车辆管理", "出车登记")}));
  t.push_back(table(QStringLiteral("回车登记"),
                    {c("编号", kKey), c("派车单号", T), c("车牌号码", T), c("驾驶员", T),
                     c("回车时间", DTT), c("回车里程", I), c("本次行程", I), c("出车天数", T),
                     c("费用总额", M), c("停放位置", T), c("回车备注", T)},
                    plateDateIndex("回车登记", "回车时间"), 5, {fn("车辆管理", "回车登记")}));
  t.push_back(table(QStringLiteral("维修登记"),
                    {c("编号", kKey), c("车牌号码", T), c("例行保养", T), c("修理厂", T),
                     c("联系电话", T), c("送修日期", DT), c("经手人", T), c("预计取车", DT),
                     c("预计费用", M), c("送修原因", T), c("送修备注", T)},
                    plateDateIndex("维修登记", "送修日期"), 13, {fn("车辆管理", "维修登记")}));
  t.push_back(
      table(QStringLiteral("维修取车"),
            {c("编号", kKey), c("车牌号码", T), c("经手人", T), c("取车日期", DT), c("维保费用", M),
             c("维保里程", T), c("维保项目", T), c("使用材料", T), c("取车备注", T)},
            plateDateIndex("维修取车", "取车日期"), 15, {fn("车辆管理", "维修取车")}));
  // The table name ends in 记录 but the permission in 登记; the same holds for 事故记录 below.
  t.push_back(table(QStringLiteral("违章记录"),
                    {c("编号", kKey), c("车牌号码", T), c("驾驶员", T), c("违章项目", T),
                     c("违章日期", DT), c("罚款", M), c("扣分", T), c("违章地点", T), c("备注", T)},
                    plateDateIndex("违章记录", "违章日期"), 12, {fn("车辆管理", "违章登记")}));
  t.push_back(
      table(QStringLiteral("事故记录"),
            {c("编号", kKey), c("事故编号", T), c("车牌号码", T), c("驾驶员", T), c("事故日期", DT),
             c("发生地点", T), c("事故说明", T), c("处理情况", T), c("处理结果", T), c("定损人", T),
             c("修理地点", T), c("责任认定", T), c("保险赔偿金额", M), c("备注", T), c("照片", T)},
            plateDateIndex("事故记录", "事故日期"), 11, {fn("车辆管理", "事故登记")}));
  return t;
}

// Permissions for actions that are not tied to one table's declaration. permissionCatalogueAt()
// appends them after the tables' own functions.
std::vector<CatalogueEntry> buildFreeFunctions() {
  std::vector<CatalogueEntry> out;
  for (const char* n : {"操作权限", "数据备份", "数据恢复", "数据压缩", "数据清理"})
    out.push_back(fn("系统维护", n));
  for (const char* n : {"浏览车辆", "添加车辆", "修改车辆", "清除信息", "车辆照片"})
    out.push_back(fn("车辆信息", n));
  // Version 3: "导入" of the registers.
  out.push_back(fn("系统维护", "数据导入", 3));
  return out;
}

// SQLite has no escape for a closing bracket inside a bracketed name, so a declared name must not
// contain one.
QString bracketed(const QString& name) {
  return QLatin1Char('[') + name + QLatin1Char(']');
}

}  // namespace

bool ColumnDef::isKey() const {
  return type == kKey;
}

// For example: create index [ix_维修登记_plate] on [维修登记] ([车牌号码], [送修日期]). There is no "if not
// exists", so running it twice on one file fails.
QString IndexDef::statement(const QString& table) const {
  QStringList cols;
  for (const QString& col : columns) cols << bracketed(col);
  return QStringLiteral("create index ") + bracketed(name) + QStringLiteral(" on ") +
         bracketed(table) + QStringLiteral(" (") + cols.join(QStringLiteral(", ")) +
         QLatin1Char(')');
}

// Empty for a table without a numbered key, such as 车辆档案 or 操作人员; callers have to allow for that.
QString TableDef::rowKey() const {
  for (const auto& col : columns)
    if (col.isKey()) return col.name;
  return QString();
}

// The result points into this definition's own vector, so it lasts only as long as that vector is
// unchanged; nullptr means no such column.
const ColumnDef* TableDef::column(const QString& columnName) const {
  for (const auto& col : columns)
    if (col.name == columnName) return &col;
  return nullptr;
}

// Filters columns but does not look at the table's own version. 保养记录 asked for at a version before
// its own would yield an empty column list, which is not valid SQL, so go through schemaTablesAt()
// first.
QString TableDef::createStatement(int version) const {
  QStringList cols;
  for (const auto& col : columns) {
    if (col.since > version) continue;
    QString def = bracketed(col.name) + QLatin1Char(' ') + col.type;
    // 提前里程 in 预警提醒 comes out as: [提前里程] INTEGER default 500.
    if (!col.defaultValue.isEmpty()) def += QStringLiteral(" default ") + col.defaultValue;
    cols << def;
  }
  return QStringLiteral("create table ") + bracketed(name) + QStringLiteral(" (") +
         cols.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// Built on the first call and then kept to the end of the program, so references and pointers into
// it stay valid.
const std::vector<TableDef>& schemaTables() {
  static const std::vector<TableDef> tables = buildSchema();
  return tables;
}

std::vector<TableDef> schemaTablesAt(int version) {
  std::vector<TableDef> out;
  for (const auto& t : schemaTables()) {
    if (t.since > version) continue;
    // A copy, since the shared list must stay whole for other versions. At version 1 the copy of
    // 出车登记 loses ix_出车登记_date and keeps its other two indexes.
    TableDef v = t;
    std::erase_if(v.columns, [&](const ColumnDef& col) { return col.since > version; });
    std::erase_if(v.indexes, [&](const IndexDef& ix) { return ix.since > version; });
    std::erase_if(v.functions, [&](const CatalogueEntry& e) { return e.since > version; });
    out.push_back(std::move(v));
  }
  return out;
}

// The name must match exactly. An unknown one throws, so the reference is always to a real entry
// of the shared list.
const TableDef& tableDef(const QString& name) {
  for (const auto& t : schemaTables())
    if (t.name == name) return t;
  throw engine::EngineError(QStringLiteral("表“%1”不存在").arg(name));
}

// Each table is followed at once by its indexes, as an index can only be created on a table that
// exists.
QStringList createStatements(int version) {
  QStringList out;
  for (const auto& t : schemaTablesAt(version)) {
    out << t.createStatement(version);
    for (const auto& ix : t.indexes) out << ix.statement(t.name);
  }
  return out;
}

const std::vector<CatalogueEntry>& functionsWithoutTable() {
  static const std::vector<CatalogueEntry> free = buildFreeFunctions();
  return free;
}

// Sorted by version first and by category within it, so the catalogue of an older version is an
// unchanged beginning of a newer one. 数据导入 of version 3 therefore comes after all entries of
// versions 1 and 2, not beside 数据备份 in the same category.
std::vector<CatalogueEntry> permissionCatalogueAt(int version) {
  std::vector<CatalogueEntry> all;
  for (const auto& t : schemaTables())
    for (const auto& e : t.functions) all.push_back(e);
  for (const auto& e : functionsWithoutTable()) all.push_back(e);
  std::vector<CatalogueEntry> out;
  for (int v = 1; v <= version; ++v) {
    // Grouped by category, in the order the categories first appear.
    QStringList categories;
    for (const auto& e : all)
      if (e.since == v && !categories.contains(e.category)) categories << e.category;
    for (const QString& category : categories)
      for (const auto& e : all)
        if (e.since == v && e.category == category) out.push_back(e);
  }
  return out;
}

const std::vector<CatalogueEntry>& permissionCatalogue() {
  static const std::vector<CatalogueEntry> cat = permissionCatalogueAt(kSchemaVersion);
  return cat;
}

// Names in ascending vehicle order, not in declaration order: 保险费用 (1) comes before 出车登记 (2) and
// 公里数登记 (3), though 公里数登记 is declared first.
const QStringList& movementTables() {
  static const QStringList tables = [] {
    std::vector<const TableDef*> owned;
    for (const auto& t : schemaTables())
      if (t.belongsToVehicle()) owned.push_back(&t);
    // Should two tables ever share an order, the stable sort leaves them in declaration order.
    std::stable_sort(owned.begin(), owned.end(), [](const TableDef* a, const TableDef* b) {
      return a->vehicleOrder < b->vehicleOrder;
    });
    QStringList names;
    for (const TableDef* t : owned) names << t->name;
    return names;
  }();
  return tables;
}

// Expects an open connection to a file without these tables, as the create statements fail on a
// name already taken. The version is checked before any SQL runs.
void createDataFile(engine::Connection& c, const QString& superUserPassword, int version) {
  if (version < 1 || version > kSchemaVersion)
    throw engine::EngineError(QStringLiteral("未知的数据文件版本：%1").arg(version));
  c.transaction([&] {
    for (const auto& sql : createStatements(version)) c.execute(sql);
    // Stores the result of hashPassword(), not the password as given.
    c.execute(QStringLiteral("insert into [操作人员] ([操作人员],[操作密码]) values(:czry,:czmm)"),
              {{QStringLiteral("czry"), QStringLiteral("超级用户")},
               {QStringLiteral("czmm"), hashPassword(superUserPassword)}});
    for (const auto& e : permissionCatalogueAt(version))
      c.execute(QStringLiteral("insert into [操作权限集合表] ([系统功能类别],[系统功能名称]) "
                               "values(:lb,:mc)"),
                {{QStringLiteral("lb"), e.category}, {QStringLiteral("mc"), e.function}});
    // 提前里程 is not named, so one statement fits every version: an older table lacks the column, a
    // newer one fills in its default of 500.
    c.execute(QStringLiteral("insert into [预警提醒] ([提前提醒],[每日提醒]) values(:tqtx,:mrtx)"),
              {{QStringLiteral("tqtx"), qint64(3)}, {QStringLiteral("mrtx"), true}});
    // Gives the table a single blank row, so that there is one to update.
    c.execute(
        QStringLiteral("insert into [用户信息] ([用户名称],[联系地址],[联系电话],[邮政编码],"
                       "[Email]) values('','','','','')"));
    c.execute(QStringLiteral("PRAGMA user_version = ") + QString::number(version));
  });
}

void writeFreshDataFile(const QString& path, const QString& key, const QString& superUserPassword,
                        int version) {
  // Written under a temporary name and renamed, so that a failure never
  // leaves a half-made data file under the real name.
  const QString tmp = path + QStringLiteral(".new");
  // Clears what an interrupted run may have left. The result is ignored because usually there is
  // nothing to remove.
  QFile::remove(tmp);
  try {
    engine::Connection::createFile(tmp, key);
    // Declared inside the try block so that, on an exception, it is destroyed before the handler
    // removes the file.
    engine::Connection c;
    c.connect(tmp, key);
    createDataFile(c, superUserPassword, version);
    // Must come before the rename: Windows generally refuses to rename a file that is still open.
    c.disconnect();
  } catch (...) {
    QFile::remove(tmp);
    throw;
  }
  // QFile::rename() does not overwrite. If a file already exists at the path it returns false, the
  // existing file stays as it was, and the new one is discarded.
  if (!QFile::rename(tmp, path)) {
    QFile::remove(tmp);
    throw engine::EngineError(QStringLiteral("无法写入数据文件：%1").arg(path));
  }
}

}  // namespace logic
