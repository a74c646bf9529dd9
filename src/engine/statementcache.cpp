/*
 * Hands out prepared statements by their text and takes them back, compiling only when none is
 * free. Connection::acquire asks the cache first and prepares on a miss; release resets the
 * statement and returns it to the cache, or finalises it when it is stale or changed the schema. A
 * generation number goes out with the statement and is raised by dropStatements, which is how
 * release recognises one that outlived a clearing.
 */
#include "engine/statementcache.h"

#include <sqlcipher/sqlite3.h>

#include "engine/connection.h"
#include "engine/error.h"

namespace engine {

namespace detail {

// The entry stays behind with a null statement, so a second user of the text gets null yet still
// receives info, and acquire need not resolve it again. For an unknown text *info is left
// untouched.
sqlite3_stmt* StatementCache::take(const QString& sql, std::shared_ptr<StatementInfo>* info) {
  auto it = entries_.find(sql);
  if (it == entries_.end()) return nullptr;
  *info = it->info;
  it->used = ++clock_;
  sqlite3_stmt* st = it->st;
  it->st = nullptr;
  return st;
}

void StatementCache::keep(const QString& sql, sqlite3_stmt* st,
                          std::shared_ptr<StatementInfo> info) {
  auto it = entries_.find(sql);
  if (it != entries_.end()) {
    if (it->st) {
      // A second user of the text had its own statement: one is enough.
      sqlite3_finalize(st);
      return;
    }
    it->st = st;
    it->info = std::move(info);
    it->used = ++clock_;
    return;
  }
  // The least recently used entry makes room. It may be one whose statement is out; finalising its
  // null is a no-op, and that statement gets a new entry when it comes back.
  if (entries_.size() >= capacity_) {
    auto oldest = entries_.begin();
    for (auto e = entries_.begin(); e != entries_.end(); ++e)
      if (e->used < oldest->used) oldest = e;
    sqlite3_finalize(oldest->st);
    entries_.erase(oldest);
  }
  entries_.insert(sql, Entry{st, std::move(info), ++clock_});
}

void StatementCache::clear() {
  for (const Entry& e : entries_) sqlite3_finalize(e.st);
  entries_.clear();
}

namespace {

// SQLite calls this while it compiles a statement. It permits every action and only records; the
// flag is never lowered here, so prepareNew clears it before each prepare and statementInfo must
// read it before the next one.
int authorize(void* cache, int action, const char*, const char*, const char*, const char*) {
  switch (action) {
    case SQLITE_CREATE_INDEX:
    case SQLITE_CREATE_TABLE:
    case SQLITE_CREATE_TEMP_INDEX:
    case SQLITE_CREATE_TEMP_TABLE:
    case SQLITE_CREATE_TEMP_TRIGGER:
    case SQLITE_CREATE_TEMP_VIEW:
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_CREATE_VIEW:
    case SQLITE_DROP_INDEX:
    case SQLITE_DROP_TABLE:
    case SQLITE_DROP_TEMP_INDEX:
    case SQLITE_DROP_TEMP_TABLE:
    case SQLITE_DROP_TEMP_TRIGGER:
    case SQLITE_DROP_TEMP_VIEW:
    case SQLITE_DROP_TRIGGER:
    case SQLITE_DROP_VIEW:
    case SQLITE_ALTER_TABLE:
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
    case SQLITE_CREATE_VTABLE:
    case SQLITE_DROP_VTABLE:
      static_cast<StatementCache*>(cache)->schemaAction = true;
      break;
    default:
      break;
  }
  return SQLITE_OK;
}

}  // namespace

void StatementCache::watch(sqlite3* db) {
  sqlite3_set_authorizer(db, authorize, this);
}

}  // namespace detail

namespace {

qint64 schemaVersionOf(sqlite3* db) {
  sqlite3_stmt* st = nullptr;
  qint64 v = -1;
  if (sqlite3_prepare_v2(db, "PRAGMA schema_version", -1, &st, nullptr) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW)
    v = sqlite3_column_int64(st, 0);
  sqlite3_finalize(st);
  return v;
}

}  // namespace

sqlite3_stmt* Connection::acquire(const QString& sql, std::shared_ptr<detail::StatementInfo>* info,
                                  quint64* generation) {
  if (!db_) throw EngineError(QStringLiteral("数据库未连接"));
  *generation = generation_;
  if (sqlite3_stmt* st = statements_->take(sql, info)) return st;
  sqlite3_stmt* st = prepareNew(sql);
  if (!*info) *info = statementInfo(sql, st);
  return st;
}

std::shared_ptr<detail::StatementInfo> Connection::statementInfo(const QString& sql,
                                                                 sqlite3_stmt* st) {
  auto info = std::make_shared<detail::StatementInfo>();
  info->changesSchema = statements_->schemaAction;
  const int n = sqlite3_bind_parameter_count(st);
  const QHash<QString, bool>& dates = n > 0 ? dateParams(sql) : QHash<QString, bool>();
  for (int i = 1; i <= n; ++i) {
    const char* raw = sqlite3_bind_parameter_name(st, i);
    // SQLite counts parameters from 1, so parameter 1 lands in names[0]. A nameless "?" has a null
    // name and is stored as an empty one.
    info->names.push_back(QString::fromUtf8(raw ? raw + 1 : ""));
    info->dates.push_back(dates.contains(info->names.back().toLower()));
  }
  return info;
}

sqlite3_stmt* Connection::prepareNew(const QString& sql) {
  sqlite3_stmt* st = nullptr;
  const QByteArray s = sql.toUtf8();
  statements_->schemaAction = false;
  if (sqlite3_prepare_v2(db_, s.constData(), int(s.size()), &st, nullptr) != SQLITE_OK) fail();
  ++prepared_;
  return st;
}

void Connection::release(const QString& sql, sqlite3_stmt* st,
                         std::shared_ptr<detail::StatementInfo> info, quint64 generation) {
  // A reset alone keeps the bindings, so they are cleared separately.
  sqlite3_reset(st);
  sqlite3_clear_bindings(st);
  // A statement taken at generation 3 and given back at 4 is finalised: the cache was emptied
  // while it was out. The clearing below runs only for a current generation.
  if (generation != generation_ || !db_ || info->changesSchema) {
    sqlite3_finalize(st);
    if (generation == generation_ && db_) schemaChanged();
    return;
  }
  statements_->keep(sql, st, std::move(info));
}

void Connection::schemaChanged() {
  dropStatements();
  if (db_) schemaVersion_ = schemaVersionOf(db_);
}

// The version is stored in the database file, so this also notices a schema change made through
// another connection.
void Connection::checkSchema() {
  if (db_ && schemaVersionOf(db_) != schemaVersion_) schemaChanged();
}

void Connection::dropStatements() {
  ++generation_;
  statements_->clear();
  columnTypes_.clear();
  dateParams_.clear();
}

}  // namespace engine
