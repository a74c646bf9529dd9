#include "engine/connection.h"

#include <sqlcipher/sqlite3.h>

#include <QFileInfo>

#include "engine/cell.h"
#include "engine/error.h"
#include "engine/paramcolumns.h"
#include "engine/statement.h"
#include "engine/statementcache.h"

namespace engine {

Value ResultSet::value(int row, const QString& column) const {
  const int c = int(columns.indexOf(column));
  if (c < 0) throw EngineError(QStringLiteral("字段“%1”不存在").arg(column));
  return at(row, c);
}

Connection::Connection() : statements_(std::make_unique<detail::StatementCache>()) {}

Connection::~Connection() {
  statements_->clear();
  if (db_) sqlite3_close_v2(db_);
}

namespace {

QString sqliteMessage(sqlite3* db) {
  return QString::fromUtf8(sqlite3_errmsg(db));
}

void pragma(sqlite3* db, const char* sql) {
  char* err = nullptr;
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
  if (rc != SQLITE_OK) {
    const QString msg = QString::fromUtf8(err ? err : "pragma failed");
    sqlite3_free(err);
    throw EngineError(msg, errorKindOf(rc));
  }
}

}  // namespace

void applyKey(sqlite3* db, const QString& key) {
  const QByteArray k = key.toUtf8();
  if (sqlite3_key(db, k.constData(), int(k.size())) != SQLITE_OK)
    throw EngineError(sqliteMessage(db));
  // The cipher settings are not stored in the file: every open sets them.
  pragma(db, "PRAGMA cipher_page_size = 4096");
  pragma(db, "PRAGMA cache_size = -65536");
  // Refuse to run on a library without encryption (plain SQLite answers
  // nothing here and would write the file in the clear).
  sqlite3_stmt* st = nullptr;
  bool hasCipher = false;
  if (sqlite3_prepare_v2(db, "PRAGMA cipher_version", -1, &st, nullptr) == SQLITE_OK) {
    hasCipher = sqlite3_step(st) == SQLITE_ROW;
  }
  sqlite3_finalize(st);
  if (!hasCipher) throw EngineError(QStringLiteral("数据库引擎不支持加密"));
}

void Connection::openHandle(const QString& path, const QString& key, bool create) {
  sqlite3* db = nullptr;
  // One connection on the one user-interface thread: no per-call locking.
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
  const QByteArray p = path.toUtf8();
  const int rc = sqlite3_open_v2(p.constData(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    const QString msg = db ? sqliteMessage(db) : QStringLiteral("out of memory");
    sqlite3_close_v2(db);
    throw EngineError(QStringLiteral("无法打开数据文件 %1：%2").arg(path, msg), errorKindOf(rc),
                      msg);
  }
  // Before the first read: a file locked by another program is waited for.
  sqlite3_busy_timeout(db, busyMs_);
  try {
    applyKey(db, key);
    // A wrong key or a file that is not a database shows at the first read.
    pragma(db, "select count(*) from sqlite_master");
  } catch (const EngineError& e) {
    sqlite3_close_v2(db);
    throw EngineError(QStringLiteral("无法打开数据文件 %1：%2").arg(path, e.message()), e.kind(),
                      e.message());
  }
  sqlite3_extended_result_codes(db, 1);
  detail::registerFunctions(db);
  statements_->watch(db);
  db_ = db;
  schemaChanged();
}

void Connection::connect(const QString& path, const QString& key) {
  disconnect();
  if (!QFileInfo(path).isFile()) throw EngineError(QStringLiteral("数据文件不存在：%1").arg(path));
  openHandle(path, key, false);
  path_ = path;
  key_ = key;
}

void Connection::disconnect() {
  if (!db_) return;
  emit aboutToDisconnect();
  dropStatements();
  sqlite3_close_v2(db_);
  db_ = nullptr;
  txDepth_ = 0;
  afterCommit_.clear();
}

ColumnType Connection::declaredType(const QString& table, const QString& column) {
  auto it = columnTypes_.find(table);
  if (it == columnTypes_.end()) {
    QHash<QString, ColumnType> types;
    sqlite3_stmt* st = nullptr;
    // The table name is the statement's own bracketed name, not a value.
    const QByteArray q =
        (QStringLiteral("PRAGMA table_info([") + table + QStringLiteral("])")).toUtf8();
    if (sqlite3_prepare_v2(db_, q.constData(), int(q.size()), &st, nullptr) == SQLITE_OK)
      while (sqlite3_step(st) == SQLITE_ROW)
        types.insert(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))),
                     columnTypeFromDecl(QString::fromUtf8(
                         reinterpret_cast<const char*>(sqlite3_column_text(st, 2)))));
    sqlite3_finalize(st);
    it = columnTypes_.insert(table, types);
  }
  return it->value(column, ColumnType::Unknown);
}

const QHash<QString, bool>& Connection::dateParams(const QString& sql) {
  auto it = dateParams_.find(sql);
  if (it == dateParams_.end()) {
    QHash<QString, bool> dates;
    const ParamColumns pc = paramColumns(sql);
    for (auto c = pc.columnOf.begin(); c != pc.columnOf.end(); ++c)
      if (declaredType(pc.table, c.value()) == ColumnType::Date) dates.insert(c.key(), true);
    it = dateParams_.insert(sql, dates);
  }
  return *it;
}

void Connection::setBusyTimeout(int ms) {
  busyMs_ = ms;
  if (db_) sqlite3_busy_timeout(db_, ms);
}

void Connection::reconnect() {
  connect(path_, key_);
}

void Connection::createFile(const QString& path, const QString& key) {
  if (QFileInfo::exists(path)) throw EngineError(QStringLiteral("文件已存在：%1").arg(path));
  Connection c;
  c.openHandle(path, key, true);
}

void Connection::fail(const QString& context) const {
  const QString engineText = db_ ? sqliteMessage(db_) : QStringLiteral("数据库未连接");
  const QString shown = explainedEngineText(engineText);
  const QString msg = context.isEmpty() ? shown : context + QStringLiteral("：") + shown;
  throw EngineError(msg, db_ ? errorKindOf(sqlite3_extended_errcode(db_)) : ErrorKind::Other,
                    engineText);
}

int Connection::execute(const QString& sql, const Params& params) {
  Statement st(*this, sql);
  st.bind(params);
  st.run();
  return sqlite3_changes(db_);
}

ResultSet Connection::select(const QString& sql, const Params& params) {
  Statement st(*this, sql);
  st.bind(params);
  return st.readAll();
}

ResultSet Connection::selectWithRowIds(const QString& sql, const Params& params) {
  Statement st(*this, sql);
  st.bind(params);
  return st.readAll(true);
}

ResultSet Connection::describe(const QString& sql, bool rowidFirst) {
  // Prepared anew: a kept statement knows its columns only once stepped
  // after a change of the schema by another connection.
  Statement st(*this, sql, Statement::Uncached{});
  return st.columns(rowidFirst);
}

Value Connection::scalar(const QString& sql, const Params& params) {
  const ResultSet rs = select(sql, params);
  if (rs.rowCount() == 0 || rs.columns.isEmpty()) return Value();
  return rs.at(0, 0);
}

qint64 Connection::lastInsertRowId() const {
  return db_ ? sqlite3_last_insert_rowid(db_) : 0;
}

void Connection::transaction(const std::function<void()>& fn) {
  if (!db_) fail();
  const bool outer = txDepth_ == 0;
  if (outer) execute(QStringLiteral("BEGIN IMMEDIATE"));
  ++txDepth_;
  try {
    fn();
  } catch (...) {
    --txDepth_;
    if (outer) {
      afterCommit_.clear();
      if (db_) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        // A rollback also takes back what the transaction did to the schema.
        checkSchema();
      }
    }
    throw;
  }
  --txDepth_;
  if (!outer) return;
  try {
    execute(QStringLiteral("COMMIT"));
  } catch (...) {
    afterCommit_.clear();
    // A commit that fails must not leave the transaction open: later
    // statements would join it and be lost with it.
    if (db_ && !sqlite3_get_autocommit(db_)) {
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      checkSchema();
    }
    throw;
  }
  const auto actions = std::move(afterCommit_);
  afterCommit_.clear();
  for (const auto& a : actions) a();
}

void Connection::afterCommit(std::function<void()> fn) {
  if (txDepth_ > 0)
    afterCommit_.push_back(std::move(fn));
  else
    fn();
}

}  // namespace engine
