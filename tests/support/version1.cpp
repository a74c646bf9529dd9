/*
 * Builds old data files for upgrade tests, fills them and reads them back. writeVersion1File
 * creates a file from fixed statements and seed rows, and writeFileOfVersion runs upgrade steps on
 * top of it. fillEveryTable adds rows to an open file, taking the column lists from the file
 * itself, so it follows whatever schema is there. It also needs the catalogue rows from
 * writeVersion1File, because it derives the operator's permissions from them. everyRow turns the
 * contents into text that can be compared.
 */
#include "support/version1.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <stdexcept>

#include "logic/password.h"
#include "logic/upgrade.h"

namespace testsupport {

namespace {

QString q(const char* s) {
  return QString::fromUtf8(s);
}

// Names from the file's own catalogue, bracketed.
QString bracketed(QString name) {
  return QLatin1Char('[') + name.replace(QStringLiteral("]"), QStringLiteral("]]")) +
         QLatin1Char(']');
}

// Internal tables such as sqlite_sequence, which SQLite keeps for AUTOINCREMENT columns, are
// listed too: fillEveryTable skips them, while everyRow includes them.
QStringList userTables(engine::Connection& c) {
  QStringList out;
  const auto rs =
      c.select(QStringLiteral("select [name] from sqlite_master where [type]=:t order by [name]"),
               {{QStringLiteral("t"), QStringLiteral("table")}});
  for (int r = 0; r < rs.rowCount(); ++r) out << rs.at(r, 0).toString();
  return out;
}

}  // namespace

// The list is built on the first call and shared afterwards. Its order matters, since each table
// must be created before the indexes that name it. Files of later versions start from these
// statements too, so a change here reaches all of them.
const QStringList& version1Statements() {
  // clang-format off
  static const QStringList statements = [] {
    QStringList out;
    for (const char* s : {
    "create table [操作人员] ([操作人员] TEXT, [操作密码] TEXT)",
    "create table [用户信息] ([用户名称] TEXT, [联系地址] TEXT, [联系电话] TEXT, [邮政编码] TEXT, [Email] TEXT)",
    "create table [工作人员操作权限] ([操作人员] TEXT, [系统功能类别] TEXT, [系统功能名称] TEXT, [操作权限] BOOLEAN)",
    "create index [ix_工作人员操作权限] on [工作人员操作权限] ([操作人员])",
    "create table [操作权限集合表] ([系统功能类别] TEXT, [系统功能名称] TEXT)",
    "create table [车辆档案] ([车牌号码] TEXT, [车辆品牌] TEXT, [车辆型号] TEXT, [车辆类型] TEXT, [车辆颜色] TEXT, [载重] TEXT, [座位数] TEXT, [车辆油耗] TEXT, [初始里程] TEXT, [发动机号] TEXT, [车架号] TEXT, [供应商] TEXT, [购入价格] MONEY, [购入日期] DATE, [驾驶员] TEXT, [所属部门] TEXT, [备注] TEXT, [正面照片] TEXT, [侧面照片] TEXT)",
    "create table [车辆品牌] ([编号] INTEGER PRIMARY KEY AUTOINCREMENT, [车辆品牌] TEXT)",
    "create table [车辆型号] ([编号] INTEGER PRIMARY KEY AUTOINCREMENT, [车辆型号] TEXT)",
    "create table [车辆类型] ([编号] INTEGER PRIMARY KEY AUTOINCREMENT, [车辆类型] TEXT)",
    "create table [车辆颜色] ([编号] INTEGER PRIMARY KEY AUTOINCREMENT, [车辆颜色] TEXT)",
    "create table [部门名称] ([编号] INTEGER PRIMARY KEY AUTOINCREMENT, [部门名称] TEXT)",
    "create table [驾驶人员] ([编号] INTEGER PRIMARY KEY AUTOINCREMENT, [姓名] TEXT, [性别] TEXT, [出生日期] DATE, [民族] TEXT, [籍贯] TEXT, [身份证号] TEXT, [学历] TEXT, [毕业院校] TEXT, [联系电话] TEXT, [手机] TEXT, [家庭住址] TEXT, [入职时间] DATE, [驾驶证号] TEXT, [领证日期] DATE, [有效期限] TEXT, [准驾车型] TEXT, [发证机关] TEXT, [驾龄] TEXT, [备注] TEXT, [照片] TEXT)",
    "create table [公里数登记] ([编号] INTEGER PRIMARY KEY AUTOINCREMENT, [登记日期] DATE, [车牌号码] TEXT, [月初里程数] INTEGER, [月末里程数] INTEGER, [本月里程] INTEGER, [备注] TEXT)",
    "create index [ix_公里数登记_plate] on [公里数登记] ([车牌号码], [登记日期])",
    "create index [ix_公里数登记_date] on [公里数登记] ([登记日期])",
    "create table [预警类型] ([编号] INTEGER PRIMARY KEY AUTOINCREMENT, [预警类型] TEXT)",
    "create table [预警提醒] ([提前提醒] INTEGER, [每日提醒] BOOLEAN)",
    "create table [车辆预警] ([编号] INTEGER PRIMARY KEY AUTOINCREMENT, [车牌号码] TEXT, [驾驶员] TEXT, [联系电话] TEXT, [提醒时间] DATE, [预警类型] TEXT, [备注] TEXT)",
    "create index [ix_车辆预警_plate] on [车辆预警] ([车牌号码], [提醒时间])",
    "create index [ix_车辆预警_date] on [车辆预警] ([提醒时间])",
    "create table [每日提醒] ([车牌号码] TEXT, [驾驶员] TEXT, [联系电话] TEXT, [提醒时间] DATE, [预警类型] TEXT)",
    "create table [车辆今日提醒] ([车牌号码] TEXT, [驾驶员] TEXT, [联系电话] TEXT, [提醒时间] DATE, [预警类型] TEXT)",
    "create table [维修费用] ([编号] INTEGER PRIMARY KEY AUTOINCREMENT, [日期] DATE, [车牌号码] TEXT, [零件名称1] TEXT, [金额1] MONEY, [零件名称2] TEXT, [金额2] MONEY, [零件名称3] TEXT, [金额3] MONEY, [零件名称4] TEXT, [金额4] MONEY, [零件名称5] TEXT, [金额5] MONEY, [零件名称6] TEXT, [金额6] MONEY, [零件名称7] TEXT, [金额7] MONEY, [零件名称8] TEXT, [金额8] MONEY, [零件名称9] TEXT, [金额9] MONEY, [零件名称10] TEXT, [金额10] MONEY, [工时费] MONEY, [合计] MONEY, [经手人] TEXT, [备注] TEXT)",
    "create index [ix_维修费用_plate] on [维修费用] ([车牌号码], [日期])",
    "create index [ix_维修费用_date] on [维修费用] ([日期])",
    "create table [燃料费用] ([编号] INTEGER PRIMARY KEY AUTOINCREMENT, [日期] DATE, [车牌号码] TEXT, [金额] MONEY, [用油量] DOUBLE, [备注] TEXT)",
    "create index [ix_燃料费用_plate] on [燃料费用] ([车牌号码], [日期])",
    "create index [ix_燃料费用_date] on [燃料费用] ([日期])",
    "create table [洗车费用] ([编号] INTEGER PRIMARY KEY AUTOINCREMENT, [日期] DATE, [车牌号码] TEXT, [洗车次数] INTEGER, [单价金额] MONEY, [合计金额] MONEY, [备注] TEXT)",
    "create index [ix_洗车费用_plate] on [洗车费用] ([车牌号码], [日期])",
    "create index [ix_洗车费用_date] on [洗车费用] ([日期])",
    "create table [养路费用] ([编号] INTEGER PRIMARY KEY AUTOINCREMENT, [日期] DATE, [车牌号码] TEXT, [使用单位] TEXT, [登记单位] TEXT, [金额] MONEY, [备注] TEXT)",
    "create index [ix_养路费用_plate] on [养路费用] ([车牌号码], [日期])",
    "create index [ix_养路费用_date] on [养路费用] ([日期])",
    "create table [轮胎费用] ([编号] INTEGER PRIMARY KEY AUTOINCREMENT, [日期] DATE, [车牌号码] TEXT, [轮胎型号] TEXT, [数量] INTEGER, [单价金额] MONEY, [合计金额] MONEY, [备注] TEXT)",
    "create index [ix_轮胎费用_plate] on [轮胎费用] ([车牌号码], [日期])",
    "create index [ix_轮胎费用_date] on [轮胎费用] ([日期])",
    "create table [保险费用] ([编号] INTEGER PRIMARY KEY AUTOINCREMENT, [日期] DATE, [车牌号码] TEXT, [费用名称] TEXT, [费用金额] MONEY, [经手人] TEXT, [备注] TEXT)",
    "create index [ix_保险费用_plate] on [保险费用] ([车牌号码], [日期])",
    "create index [ix_保险费用_date] on [保险费用] ([日期])",
    "create table [年审费用] ([编号] INTEGER PRIMARY KEY AUTOINCREMENT, [日期] DATE, [车牌号码] TEXT, [使用单位] TEXT, [登记单位] TEXT, [金额] MONEY, [备注] TEXT)",
    "create index [ix_年审费用_plate] on [年审费用] ([车牌号码], [日期])",
    "create index [ix_年审费用_date] on [年审费用] ([日期])",
    "create table [过路费用] ([编号] INTEGER PRIMARY KEY AUTOINCREMENT, [日期] DATE, [车牌号码] TEXT, [交费地点] TEXT, [费用金额] MONEY, [经手人] TEXT, [备注] TEXT)",
    "create index [ix_过路费用_plate] on [过路费用] ([车牌号码], [日期])",
    "create index [ix_过路费用_date] on [过路费用] ([日期])",
    "create table [蓬靠费用] ([编号] INTEGER PRIMARY KEY AUTOINCREMENT, [日期] DATE, [车牌号码] TEXT, [名称] TEXT, [数量] INTEGER, [单价金额] MONEY, [合计金额] MONEY, [备注] TEXT)",
    "create index [ix_蓬靠费用_plate] on [蓬靠费用] ([车牌号码], [日期])",
    "create index [ix_蓬靠费用_date] on [蓬靠费用] ([日期])",
    "create table [其它费用] ([编号] INTEGER PRIMARY KEY AUTOINCREMENT, [日期] DATE, [车牌号码] TEXT, [费用名称] TEXT, [费用金额] MONEY, [经手人] TEXT, [备注] TEXT)",
    "create index [ix_其它费用_plate] on [其它费用] ([车牌号码], [日期])",
    "create index [ix_其它费用_date] on [其它费用] ([日期])",
    "create table [费用合计] ([车牌号码] TEXT, [维修费用] MONEY, [加油费用] MONEY, [洗车费用] MONEY, [养路费用] MONEY, [轮胎费用] MONEY, [保险费用] MONEY, [年审费用] MONEY, [过路费用] MONEY, [蓬靠费用] MONEY, [其它费用] MONEY, [费用合计] MONEY, [百公里油耗] TEXT)",
    "create table [出车登记] ([编号] INTEGER PRIMARY KEY AUTOINCREMENT, [车牌号码] TEXT, [派车单号] TEXT, [用车部门] TEXT, [出车时间] DATETIME, [用车人] TEXT, [随行人员] TEXT, [驾驶员] TEXT, [目的地] TEXT, [出车原因] TEXT, [出车里程] INTEGER, [预计回车] DATETIME, [出车备注] TEXT)",
    "create index [ix_出车登记_plate] on [出车登记] ([车牌号码], [出车时间])",
    "create index [ix_出车登记_slip] on [出车登记] ([派车单号])",
    "create table [回车登记] ([编号] INTEGER PRIMARY KEY AUTOINCREMENT, [派车单号] TEXT, [车牌号码] TEXT, [驾驶员] TEXT, [回车时间] DATETIME, [回车里程] INTEGER, [本次行程] INTEGER, [出车天数] TEXT, [费用总额] MONEY, [停放位置] TEXT, [回车备注] TEXT)",
    "create index [ix_回车登记_plate] on [回车登记] ([车牌号码], [回车时间])",
    "create index [ix_回车登记_date] on [回车登记] ([回车时间])",
    "create table [维修登记] ([编号] INTEGER PRIMARY KEY AUTOINCREMENT, [车牌号码] TEXT, [例行保养] TEXT, [修理厂] TEXT, [联系电话] TEXT, [送修日期] DATE, [经手人] TEXT, [预计取车] DATE, [预计费用] MONEY, [送修原因] TEXT, [送修备注] TEXT)",
    "create index [ix_维修登记_plate] on [维修登记] ([车牌号码], [送修日期])",
    "create index [ix_维修登记_date] on [维修登记] ([送修日期])",
    "create table [维修取车] ([编号] INTEGER PRIMARY KEY AUTOINCREMENT, [车牌号码] TEXT, [经手人] TEXT, [取车日期] DATE, [维保费用] MONEY, [维保里程] TEXT, [维保项目] TEXT, [使用材料] TEXT, [取车备注] TEXT)",
    "create index [ix_维修取车_plate] on [维修取车] ([车牌号码], [取车日期])",
    "create index [ix_维修取车_date] on [维修取车] ([取车日期])",
    "create table [违章记录] ([编号] INTEGER PRIMARY KEY AUTOINCREMENT, [车牌号码] TEXT, [驾驶员] TEXT, [违章项目] TEXT, [违章日期] DATE, [罚款] MONEY, [扣分] TEXT, [违章地点] TEXT, [备注] TEXT)",
    "create index [ix_违章记录_plate] on [违章记录] ([车牌号码], [违章日期])",
    "create index [ix_违章记录_date] on [违章记录] ([违章日期])",
    "create table [事故记录] ([编号] INTEGER PRIMARY KEY AUTOINCREMENT, [事故编号] TEXT, [车牌号码] TEXT, [驾驶员] TEXT, [事故日期] DATE, [发生地点] TEXT, [事故说明] TEXT, [处理情况] TEXT, [处理结果] TEXT, [定损人] TEXT, [修理地点] TEXT, [责任认定] TEXT, [保险赔偿金额] MONEY, [备注] TEXT, [照片] TEXT)",
    "create index [ix_事故记录_plate] on [事故记录] ([车牌号码], [事故日期])",
    "create index [ix_事故记录_date] on [事故记录] ([事故日期])",

         })
      out << QString::fromUtf8(s);
    return out;
  }();
  // clang-format on
  return statements;
}

// Replaces any file at path. createFile and connect take the same key, and the file must be
// created before it is opened. Tables, seed rows and version number share one transaction, so they
// are committed together.
void writeVersion1File(const QString& path, const QString& key) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile::remove(path);
  engine::Connection::createFile(path, key);
  engine::Connection c;
  c.connect(path, key);
  c.transaction([&] {
    for (const QString& sql : version1Statements()) c.execute(sql);
    c.execute(q("insert into [操作人员] ([操作人员],[操作密码]) values(:czry,:czmm)"),
              {{QStringLiteral("czry"), q("超级用户")},
               {QStringLiteral("czmm"), logic::hashPassword(QStringLiteral("9735"))}});
    // Each group pairs a category with its function names, and each name becomes one row. The
    // groups hold 4, 11, 6, 5 and 5 names, which makes 31 rows.
    const struct {
      const char* category;
      std::initializer_list<const char*> names;
    } catalogue[] = {
        {"基础档案", {"车辆档案", "驾驶人员", "公里数登记", "车辆预警"}},
        {"费用管理",
         {"维修费用", "加油费用", "洗车费用", "养路费用", "轮胎费用", "保险费用", "年审费用",
          "过路费用", "蓬靠费用", "其它费用", "费用合计"}},
        {"车辆管理", {"出车登记", "回车登记", "维修登记", "维修取车", "违章登记", "事故登记"}},
        {"系统维护", {"操作权限", "数据备份", "数据恢复", "数据压缩", "数据清理"}},
        {"车辆信息", {"浏览车辆", "添加车辆", "修改车辆", "清除信息", "车辆照片"}},
    };
    for (const auto& group : catalogue)
      for (const char* name : group.names)
        c.execute(q("insert into [操作权限集合表] ([系统功能类别],[系统功能名称]) values(:lb,:mc)"),
                  {{QStringLiteral("lb"), q(group.category)}, {QStringLiteral("mc"), q(name)}});
    c.execute(q("insert into [预警提醒] ([提前提醒],[每日提醒]) values(3,1)"));
    c.execute(
        q("insert into [用户信息] ([用户名称],[联系地址],[联系电话],[邮政编码],[Email]) "
          "values('','','','','')"));
    // SQLite stores user_version in the database file and changes it within the transaction, so
    // the number is committed together with the schema it describes.
    c.execute(QStringLiteral("PRAGMA user_version = 1"));
  });
  c.disconnect();
}

// For version 1 or lower, the version-1 file is the result. Otherwise the file is opened again,
// and a step runs when its starting version is below the target: for version 3, steps from 1 and 2
// run and a step from 3 does not. They run in the order upgradeSteps gives them, each on the
// result of the one before.
void writeFileOfVersion(const QString& path, const QString& key, int version) {
  writeVersion1File(path, key);
  if (version <= 1) return;
  engine::Connection c;
  c.connect(path, key);
  c.transaction([&] {
    for (const auto& step : logic::upgradeSteps())
      if (step.from < version) step.run(c);
    c.execute(QStringLiteral("PRAGMA user_version = ") + QString::number(version));
  });
  c.disconnect();
}

// Takes the steps that writeFileOfVersion leaves out: with from 2, steps starting at 2 or later
// add their done text, and one starting at 1 does not. There is no trailing newline, and the
// result is empty when no step remains.
QString upgradeLines(int from) {
  QStringList lines;
  for (const auto& step : logic::upgradeSteps())
    if (step.from >= from) lines << step.done;
  return lines.join(QLatin1Char('\n'));
}

// The file must already have its schema and catalogue. Values depend only on the table, the column
// and the row number, never on chance or the clock, so files with the same schema receive the same
// values.
void fillEveryTable(engine::Connection& c) {
  const QString plate = q("京A12345");
  c.transaction([&] {
    for (const QString& table : userTables(c)) {
      if (table.startsWith(QLatin1String("sqlite_"))) continue;
      // These three need rows that agree with each other. The operator and the permissions are
      // inserted after the loop, and the catalogue keeps the rows it has, so no generated text
      // turns up as a function name.
      if (table == q("操作人员") || table == q("工作人员操作权限") || table == q("操作权限集合表"))
        continue;
      // table_info gives the columns present in this file, so columns added by an upgrade step are
      // filled without a change here.
      const auto info =
          c.select(QStringLiteral("PRAGMA table_info(") + bracketed(table) + QLatin1Char(')'));
      for (int n = 1; n <= 2; ++n) {
        QStringList cols, marks;
        engine::Params params;
        for (int r = 0; r < info.rowCount(); ++r) {
          const QString name = info.value(r, QStringLiteral("name")).toString();
          const QString type = info.value(r, QStringLiteral("type")).toString().toUpper();
          // SQLite numbers the 编号 key columns itself when they are left out of the insert. A
          // skipped column still uses up its r, so the parameter names can start at p1.
          if (info.value(r, QStringLiteral("pk")).toLongLong() != 0) continue;
          const QString p = QStringLiteral("p%1").arg(r);
          cols << bracketed(name);
          marks << QLatin1Char(':') + p;
          // The column position r goes into numbers and dates so that neighbouring columns differ.
          // For row 2 and column 3, INTEGER gives 203, MONEY or DOUBLE gives 28, and DATE gives
          // 2024-02-13. The r % 10 keeps the day between 10 and 19, which exists in either month.
          // A type not listed gets text naming its table, row and column.
          engine::Value v;
          // The plate is tested before the types, so the first row of each table with a 车牌号码
          // column shares 京A12345 and the second has 沪B2. Rows of different tables therefore refer
          // to the same vehicles.
          if (name == q("车牌号码"))
            v = n == 1 ? plate : q("沪B%1").arg(n);
          else if (type == QLatin1String("INTEGER"))
            v = qint64(100 * n + r);
          else if (type == QLatin1String("MONEY") || type == QLatin1String("DOUBLE"))
            v = 12.5 * n + r;
          else if (type == QLatin1String("DATE"))
            v = QStringLiteral("2024-0%1-1%2").arg(n).arg(r % 10);
          else if (type == QLatin1String("DATETIME"))
            v = QStringLiteral("2024-0%1-1%2 08:30:00").arg(n).arg(r % 10);
          else if (type == QLatin1String("BOOLEAN"))
            v = n == 1;
          else
            v = q("%1第%2行的%3").arg(table).arg(n).arg(name);
          params.append({p, v});
        }
        // Names cannot be bound, so they go in as bracketed text, while the values travel as
        // parameters. The three lists grow together in the loop above and so agree in number and
        // order.
        c.execute(QStringLiteral("insert into ") + bracketed(table) + QStringLiteral(" (") +
                      cols.join(QLatin1Char(',')) + QStringLiteral(") values(") +
                      marks.join(QLatin1Char(',')) + QLatin1Char(')'),
                  params);
      }
    }
    c.execute(q("insert into [操作人员] ([操作人员],[操作密码]) values(:czry,:czmm)"),
              {{QStringLiteral("czry"), q("张三")}, {QStringLiteral("czmm"), q("plain")}});
    const auto cat = c.select(q("select [系统功能类别],[系统功能名称] from [操作权限集合表]"));
    // Even positions are allowed and odd ones refused. With 31 catalogue rows, r runs from 0 to
    // 30, which gives 16 allowed and 15 refused.
    for (int r = 0; r < cat.rowCount(); ++r)
      c.execute(
          q("insert into [工作人员操作权限] "
            "([操作人员],[系统功能类别],[系统功能名称],[操作权限]) values(:czry,:lb,:mc,:qx)"),
          {{QStringLiteral("czry"), q("张三")},
           {QStringLiteral("lb"), cat.at(r, 0)},
           {QStringLiteral("mc"), cat.at(r, 1)},
           {QStringLiteral("qx"), r % 2 == 0}});
  });
}

// Without the order by rowid, SQLite would promise no row order, and two readings of the same data
// might differ. A table without rows still gets an entry with an empty list, so a dropped table
// can be told from an emptied one.
QMap<QString, QList<QStringList>> everyRow(engine::Connection& c) {
  QMap<QString, QList<QStringList>> out;
  for (const QString& table : userTables(c)) {
    const auto rs = c.select(QStringLiteral("select * from ") + bracketed(table) +
                             QStringLiteral(" order by rowid"));
    QList<QStringList> rows;
    for (int r = 0; r < rs.rowCount(); ++r) {
      QStringList row;
      for (int col = 0; col < rs.columns.size(); ++col) {
        const engine::Value& v = rs.at(r, col);
        // Null gets a marker of its own, so that a null and an empty string do not compare equal.
        row << (v.isNull() ? QStringLiteral("<null>") : v.toString());
      }
      rows << row;
    }
    out.insert(table, rows);
  }
  return out;
}

}  // namespace testsupport
