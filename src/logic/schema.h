#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace engine {
class Connection;
}

namespace logic {

// The one definition of the data file: every table with its columns in
// order and their declared types. The build writes a fresh data file from
// it, and so do the tests.
struct ColumnDef {
  QString name;
  QString type;  // TEXT, INTEGER, DOUBLE, MONEY, DATE, DATETIME, BOOLEAN, or the key
};

struct TableDef {
  QString name;
  std::vector<ColumnDef> columns;
  QStringList indexes;  // extra index statements
};

const std::vector<TableDef>& schemaTables();
const TableDef& tableDef(const QString& name);
QStringList createStatements();

// Schema version kept in PRAGMA user_version.
constexpr int kSchemaVersion = 1;

// One function of the permission catalogue.
struct CatalogueEntry {
  QString category;
  QString function;
};
const std::vector<CatalogueEntry>& permissionCatalogue();

// The seventeen tables of movement and cost rows that hold a plate: the
// rows a vehicle's deletion removes, and the tables cleanup empties, in
// this order.
const QStringList& movementTables();

// Creates the schema and the initial data in an empty, open connection:
// the operator 超级用户 with the given initial password (stored hashed),
// the permission catalogue, one 预警提醒 row and one 用户信息 row.
void createDataFile(engine::Connection& c, const QString& superUserPassword);

// Creates a fresh data file at path, keyed with key. Fails if it exists.
void writeFreshDataFile(const QString& path, const QString& key, const QString& superUserPassword);

}  // namespace logic
