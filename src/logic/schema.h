#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace engine {
class Connection;
}

namespace logic {

// The one definition of the data file: every table declared once, with
// its columns in order and their declared types, its indexes, whether its
// rows belong to a vehicle, and the permission functions that come with
// it. The schema of a new file, the data-file checks, the lists of what a
// vehicle's deletion and the cleanup remove, the permission catalogue and
// the upgrade steps of older files all follow from these declarations.
//
// Every item carries the schema version that brought it (`since`). The
// schema of version v is the items of a version up to v; the upgrade from
// v-1 to v adds the items of version v (logic/upgrade). A column added
// after version 1 goes at the end of its table and has a default that
// keeps every old row meaning what it meant.

// The version that brought warnings due by distance and recurring ones,
// the advance distance and the record of what was done (保养记录).
constexpr int kDistanceRemindersVersion = 4;

// Schema version kept in PRAGMA user_version.
constexpr int kSchemaVersion = 4;

struct ColumnDef {
  QString name;
  QString type;  // TEXT, INTEGER, DOUBLE, MONEY, DATE, DATETIME, BOOLEAN, or the key
  int since = 1;
  QString defaultValue;  // an SQL literal; empty: none
  bool isKey() const;    // the auto-numbered key 编号
};

struct IndexDef {
  QString name;
  QStringList columns;
  int since = 1;
  QString statement(const QString& table) const;
};

// One function of the permission catalogue.
struct CatalogueEntry {
  QString category;
  QString function;
  int since = 1;
};

struct TableDef {
  QString name;
  std::vector<ColumnDef> columns;
  std::vector<IndexDef> indexes;
  // > 0: the rows belong to a vehicle by 车牌号码; they are removed with
  // the vehicle and by the cleanup, in the order of these numbers.
  int vehicleOrder = 0;
  // The permission functions of the windows that keep this table.
  std::vector<CatalogueEntry> functions;
  int since = 1;

  bool belongsToVehicle() const { return vehicleOrder > 0; }
  // The auto-numbered key column, or empty when rows have none.
  QString rowKey() const;
  const ColumnDef* column(const QString& columnName) const;
  // The statement that creates the table with the columns of version.
  QString createStatement(int version = kSchemaVersion) const;
};

// The declarations as of the program's version.
const std::vector<TableDef>& schemaTables();
// The declarations as of an earlier version: the tables, columns, indexes
// and functions of a version up to it.
std::vector<TableDef> schemaTablesAt(int version);
const TableDef& tableDef(const QString& name);
// The tables and indexes of a new file of version.
QStringList createStatements(int version = kSchemaVersion);

// The permission functions that belong to no table (maintenance and the
// vehicle panel's functions).
const std::vector<CatalogueEntry>& functionsWithoutTable();
// The catalogue as a file of version holds it, in its order: the
// functions of version 1 grouped by category, then those of each later
// version in the order their upgrade appends them.
std::vector<CatalogueEntry> permissionCatalogueAt(int version);
const std::vector<CatalogueEntry>& permissionCatalogue();

// The tables whose rows belong to a vehicle: the rows a vehicle's
// deletion removes, and the tables cleanup empties, in this order.
const QStringList& movementTables();

// Creates the schema and the initial data of version in an empty, open
// connection: the operator 超级用户 with the given initial password
// (stored hashed), the permission catalogue, one 预警提醒 row and one 用户信息
// row.
void createDataFile(engine::Connection& c, const QString& superUserPassword,
                    int version = kSchemaVersion);

// Creates a fresh data file of version at path, keyed with key. Fails if
// it exists.
void writeFreshDataFile(const QString& path, const QString& key, const QString& superUserPassword,
                        int version = kSchemaVersion);

}  // namespace logic
