#pragma once

#include <QString>

#include "engine/connection.h"

namespace engine {

// A prepared statement on a connection; finalised when it goes out of scope.
class Statement {
 public:
  Statement(Connection& c, const QString& sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Binds every ":name" of the statement. A parameter of the statement that
  // is not given is an error, so that a misspelt name cannot pass silently.
  // A statement that ran may be bound and run again.
  void bind(const Params& params);
  void run();
  ResultSet readAll(bool rowidFirst = false);
  // The result's column names and types, without running the statement.
  ResultSet columns(bool rowidFirst = false) const;

 private:
  Connection& c_;
  sqlite3_stmt* st_ = nullptr;
  QString sql_;
};

}  // namespace engine
