#pragma once

#include <QString>

namespace engine {
class Connection;
}

namespace logic {

struct SchemaDifference {
  bool missing = false;  // a declared table or column is not there
  QString text;          // in words for the user; empty: none
  bool none() const { return text.isEmpty(); }
};

// What in the open file differs from the schema of version. A file that brings statements of its
// own (a trigger, a view), lacks a declared table or column, declares a
// column with another type, another key or NOT NULL, or has an extra
// column that refuses rows written without it (NOT NULL without a
// default) differs. An extra index, table or column without such a
// constraint does not. With exactColumns each table's columns must be the
// declared ones in their order. Throws EngineError when the file cannot be
// read.
SchemaDifference schemaDifference(engine::Connection& c, int version, bool exactColumns = false);

}  // namespace logic
