#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "engine/connection.h"

namespace engine {

namespace detail {
struct StatementInfo;
}

// A prepared statement on a connection. The connection keeps the
// statements of the texts it ran last: a statement taken again is the same
// one, reset, its bindings cleared; one whose text is in use already (a
// statement of that text still being stepped) gets a statement of its own.
// A statement given back after the connection closed or the schema changed
// is finalised instead of kept.
class Statement {
 public:
  Statement(Connection& c, const QString& sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Binds every ":name" of the statement. A parameter of the statement that
  // is not given is an error, so that a misspelt name cannot pass silently.
  void bind(const Params& params);
  // The parameters by position, in the order the statement text names them
  // first: parameterIndex resolves a name once for a loop of binds. A
  // parameter left unbound is null.
  int parameterCount() const;
  int parameterIndex(const QString& name) const;  // -1 when the text has no such name
  void bind(int index, const Value& v);
  // Binds what bind(index, from.value(column)) binds, from the current row
  // of another statement; a stored value already in the form it would be
  // bound in (a clean text, a plain date, a number) is copied as it is. A
  // text is read from from's row when this statement runs: run it before
  // from steps again.
  void bindCopy(int index, const Statement& from, int column);

  // Runs the statement to its end. After run, readAll and the last next the
  // statement is reset and its bindings are cleared, ready to be bound and
  // run again.
  void run();
  ResultSet readAll(bool rowidFirst = false);
  // Steps to the next row; false at the end. value reads a column of the
  // current row as readAll would.
  bool next();
  Value value(int column) const;
  // The result's column names and types, without running the statement.
  ResultSet columns(bool rowidFirst = false) const;

 private:
  friend class Connection;
  // Prepared for this use alone, not taken from nor given to the cache.
  struct Uncached {};
  Statement(Connection& c, const QString& sql, Uncached);
  void finish();

  Connection& c_;
  QString sql_;
  sqlite3_stmt* st_ = nullptr;
  std::shared_ptr<detail::StatementInfo> info_;
  quint64 generation_ = 0;
  bool cached_ = true;
  bool stepping_ = false;
  std::vector<ColumnType> types_;  // of the current result, for next
};

}  // namespace engine
