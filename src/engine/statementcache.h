#pragma once

// Internal to the engine: the prepared statements a connection keeps by
// their text, and what it resolved once about each text.

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine::detail {

// Resolved once per statement text and schema.
struct StatementInfo {
  std::vector<QString> names;  // parameter i + 1's name, without its colon
  std::vector<bool> dates;     // parameter i + 1 is compared with or written into a DATE column
  bool changesSchema = false;  // a create, drop or alter: kept statements are stale after it
};

class StatementCache {
 public:
  explicit StatementCache(int capacity = 64) : capacity_(capacity) {}
  ~StatementCache() { clear(); }
  StatementCache(const StatementCache&) = delete;
  StatementCache& operator=(const StatementCache&) = delete;

  // The kept statement of sql, taken out of the cache (null when there is
  // none, or when it is in use); info is what is known of the text.
  sqlite3_stmt* take(const QString& sql, std::shared_ptr<StatementInfo>* info);
  // Keeps a statement that is done with (reset, bindings cleared), or
  // finalises it when one of its text is kept already.
  void keep(const QString& sql, sqlite3_stmt* st, std::shared_ptr<StatementInfo> info);
  // Finalises every kept statement and forgets every text.
  void clear();
  int size() const { return int(entries_.size()); }

  // Installs the authorizer that tells a statement changing the schema
  // while it is prepared: schemaAction is set then.
  void watch(sqlite3* db);
  bool schemaAction = false;

 private:
  struct Entry {
    sqlite3_stmt* st = nullptr;  // null while in use
    std::shared_ptr<StatementInfo> info;
    quint64 used = 0;
  };
  QHash<QString, Entry> entries_;
  quint64 clock_ = 0;
  int capacity_;
};

}  // namespace engine::detail
