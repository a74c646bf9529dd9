/*
 * Compares an open data file with the declarations of one schema version and returns the first
 * difference found, or an empty result. It looks for triggers and views first, then for absent
 * tables, then goes through each table's columns as the file itself lists them. The order matters
 * because the result's missing flag separates a table or column that is absent from one that is
 * present but declared differently, and only the first finding is reported. The database is only
 * read.
 */
#include "logic/schemacheck.h"

#include <QHash>
#include <QStringList>

#include "engine/connection.h"
#include "logic/schema.h"

namespace logic {

namespace {

QString q(const char* s) {
  return QString::fromUtf8(s);
}

bool sameType(const QString& a, const QString& b) {
  return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

}  // namespace

SchemaDifference schemaDifference(engine::Connection& c, int version, bool exactColumns) {
  // Statements the file would run by itself on the program's writes and
  // reads.
  const auto own = c.select(
      QStringLiteral("select [type], [name] from sqlite_master where [type]=:tr or [type]=:v "
                     "order by [name]"),
      {{QStringLiteral("tr"), QStringLiteral("trigger")},
       {QStringLiteral("v"), QStringLiteral("view")}});
  if (own.rowCount() > 0) {
    const bool trigger = own.at(0, 0).toString() == QLatin1String("trigger");
    return {false, (trigger ? q("数据文件含有触发器“%1”") : q("数据文件含有视图“%1”"))
                       .arg(own.at(0, 1).toString())};
  }
  // The stored CREATE statements are kept because table_info does not tell whether a key is
  // AUTOINCREMENT; only the SQL text shows it.
  QHash<QString, QString> statements;
  const auto rs =
      c.select(QStringLiteral("select [name], [sql] from sqlite_master where [type]=:t"),
               {{QStringLiteral("t"), QStringLiteral("table")}});
  for (int r = 0; r < rs.rowCount(); ++r)
    statements.insert(rs.at(r, 0).toString(), rs.at(r, 1).toString());
  const auto tables = schemaTablesAt(version);
  // Table names are settled before any columns are read: table_info on an absent table gives no
  // rows instead of an error.
  for (const auto& t : tables)
    if (!statements.contains(t.name)) return {true, q("缺少数据表“%1”").arg(t.name)};
  for (const auto& t : tables) {
    // The table name is the schema's own, bracketed; no user text.
    const auto info = c.select(QStringLiteral("PRAGMA table_info([%1])").arg(t.name));
    QStringList names;
    for (int r = 0; r < info.rowCount(); ++r) {
      const QString name = info.value(r, QStringLiteral("name")).toString();
      names << name;
      const QString type = info.value(r, QStringLiteral("type")).toString();
      const bool notNull = info.value(r, QStringLiteral("notnull")).toLongLong() != 0;
      const bool hasDefault = !info.value(r, QStringLiteral("dflt_value")).isNull();
      const bool key = info.value(r, QStringLiteral("pk")).toLongLong() != 0;
      const ColumnDef* declared = t.column(name);
      // The program's inserts do not name a column it does not know. Such a column passes when it
      // may be null or has a default, and fails when every insert would be refused.
      if (!declared) {
        if (notNull && !hasDefault)
          return {false, q("数据表“%1”多出字段“%2”，它不允许为空又没有默认值").arg(t.name, name)};
        if (key) return {false, q("数据表“%1”的主键与本程序的不同：字段“%2”").arg(t.name, name)};
        continue;
      }
      if (declared->isKey()) {
        const bool autoNumbered =
            key && sameType(type, QStringLiteral("INTEGER")) &&
            statements.value(t.name).contains(QStringLiteral("AUTOINCREMENT"), Qt::CaseInsensitive);
        if (!autoNumbered)
          return {false, q("数据表“%1”的字段“%2”不是自动编号的主键").arg(t.name, name)};
        continue;
      }
      if (key) return {false, q("数据表“%1”的主键与本程序的不同：字段“%2”").arg(t.name, name)};
      if (!sameType(type, declared->type))
        return {false, q("数据表“%1”的字段“%2”的类型是“%3”，应为“%4”")
                           .arg(t.name, name, type, declared->type)};
      if (notNull) return {false, q("数据表“%1”的字段“%2”不允许为空").arg(t.name, name)};
    }
    // The loop above sees only columns the file has, so declared ones it lacks are found here.
    for (const auto& col : t.columns)
      if (!names.contains(col.name))
        return {true, q("数据表“%1”缺少字段“%2”").arg(t.name, col.name)};
    if (exactColumns) {
      // Missing columns have returned by now, so what can still differ is a surplus column or
      // another order.
      QStringList expected;
      for (const auto& col : t.columns) expected << col.name;
      if (names != expected) return {false, q("数据表“%1”的字段不符").arg(t.name)};
    }
  }
  return {};
}

}  // namespace logic
