#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "engine/value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

namespace detail {
struct StatementInfo;
class StatementCache;
}  // namespace detail

// The rows of one select, as read from the engine.
struct ResultSet {
  QStringList columns;
  std::vector<ColumnType> types;
  std::vector<Value> cells;    // row-major, columns.size() values per row
  std::vector<qint64> rowids;  // when read with the rowid first: one per row
  int rowCount() const {
    return columns.isEmpty() ? int(rowids.size()) : int(cells.size() / columns.size());
  }
  const Value& at(int row, int col) const { return cells[size_t(row) * columns.size() + col]; }
  Value value(int row, const QString& column) const;
};

// One connection to an encrypted data file. Every dataset of the program
// uses the one connection of the data module.
class Connection : public QObject {
  Q_OBJECT

 public:
  Connection();
  ~Connection() override;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Opens an existing data file with the key. Never creates a file. Throws
  // EngineError for a missing file, a wrong key or a file that is not a
  // database; the connection then stays closed.
  void connect(const QString& path, const QString& key);
  void disconnect();
  void reconnect();  // same path and key as the last connect
  bool isConnected() const { return db_ != nullptr; }
  QString path() const { return path_; }

  // Runs a statement that returns no rows; returns the number of changed rows.
  int execute(const QString& sql, const Params& params = {});
  // Runs a select and reads all of its rows.
  ResultSet select(const QString& sql, const Params& params = {});
  // The same, for a select whose first column is the rowid: it goes to
  // ResultSet::rowids instead of the cells.
  ResultSet selectWithRowIds(const QString& sql, const Params& params);
  // The column names and types that sql would give, without running it.
  ResultSet describe(const QString& sql, bool rowidFirst = false);
  // First value of the first row, or null.
  Value scalar(const QString& sql, const Params& params = {});
  qint64 lastInsertRowId() const;

  // Runs fn inside one transaction: all of its statements or none.
  void transaction(const std::function<void()>& fn);
  bool inTransaction() const { return txDepth_ > 0; }
  // Runs fn once the current transaction has committed, or at once outside
  // a transaction; dropped when the transaction rolls back. Datasets change
  // their rows in memory this way, so that memory follows the file.
  void afterCommit(std::function<void()> fn);

  // How long a statement waits for another connection's lock (default 2 s).
  void setBusyTimeout(int ms);

  // Creates a new, empty data file keyed with key (used by the build and by
  // tests); fails if the file exists.
  static void createFile(const QString& path, const QString& key);

  sqlite3* handle() const { return db_; }

  // How many statements the connection has prepared since it was made: a
  // statement run again from its kept text is not prepared again.
  quint64 statementsPrepared() const { return prepared_; }

 signals:
  // Emitted before the connection closes; datasets close themselves.
  void aboutToDisconnect();

 private:
  friend class Statement;
  void openHandle(const QString& path, const QString& key, bool create);
  [[noreturn]] void fail(const QString& context = QString()) const;

  sqlite3* db_ = nullptr;
  QString path_;
  QString key_;
  int txDepth_ = 0;
  int busyMs_ = 2000;
  // Declared column types by table, and the parameters of each statement
  // text that go to a DATE column; read once per connection.
  ColumnType declaredType(const QString& table, const QString& column);
  const QHash<QString, bool>& dateParams(const QString& sql);
  QHash<QString, QHash<QString, ColumnType>> columnTypes_;
  QHash<QString, QHash<QString, bool>> dateParams_;
  std::vector<std::function<void()>> afterCommit_;

  // The prepared statements kept by text (statementcache.cpp). A change of
  // the schema or of the handle moves generation_ on: statements in use
  // then are finalised when given back.
  sqlite3_stmt* acquire(const QString& sql, std::shared_ptr<detail::StatementInfo>* info,
                        quint64* generation);
  sqlite3_stmt* prepareNew(const QString& sql);
  std::shared_ptr<detail::StatementInfo> statementInfo(const QString& sql, sqlite3_stmt* st);
  void release(const QString& sql, sqlite3_stmt* st, std::shared_ptr<detail::StatementInfo> info,
               quint64 generation);
  void schemaChanged();
  void checkSchema();  // schemaChanged when the file's schema is not the one last seen
  void dropStatements();
  std::unique_ptr<detail::StatementCache> statements_;
  quint64 generation_ = 0;
  qint64 schemaVersion_ = -1;
  quint64 prepared_ = 0;
};

// Applies the key and the cipher settings that every open must use.
void applyKey(sqlite3* db, const QString& key);

}  // namespace engine
