#pragma once

// Internal to the engine: turns one stored SQLite value into a Value of the
// column's type. Used by the row reader and by the SQL functions that the
// engine registers, so that both see a cell alike.

#include <sqlcipher/sqlite3.h>

#include "engine/value.h"

namespace engine::detail {

// Src gives type(), int64(), real() and text(int* bytes) of one value.
template <class Src>
Value decodeCell(const Src& s, ColumnType t) {
  switch (s.type()) {
    case SQLITE_NULL:
      return Value();
    case SQLITE_INTEGER: {
      const qint64 v = s.int64();
      if (t == ColumnType::Bool) return Value(v != 0);
      if (t == ColumnType::Money || t == ColumnType::Decimal) return Value(double(v));
      return Value(v);
    }
    case SQLITE_FLOAT:
      return Value(s.real());
    default: {
      int bytes = 0;
      const char* p = s.text(&bytes);
      const QString text = QString::fromUtf8(p, bytes);
      if (t != ColumnType::Date && t != ColumnType::DateTime) return Value(text);
      // Dates are the bulk of most tables: read them digit by digit, and
      // keep a plain date as QDate, which needs no time zone.
      QDate d;
      QTime tm;
      if (!parseStoredDate(text, &d, &tm)) return Value(text);
      if (t == ColumnType::Date && (!tm.isValid() || tm == QTime(0, 0))) return Value(d);
      return Value(storedDateTime(d, tm.isValid() ? tm : QTime(0, 0)));
    }
  }
}

struct ColumnSource {
  sqlite3_stmt* st;
  int i;
  int type() const { return sqlite3_column_type(st, i); }
  qint64 int64() const { return sqlite3_column_int64(st, i); }
  double real() const { return sqlite3_column_double(st, i); }
  const char* text(int* bytes) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
    *bytes = sqlite3_column_bytes(st, i);
    return p;
  }
};

struct ArgSource {
  sqlite3_value* v;
  int type() const { return sqlite3_value_type(v); }
  qint64 int64() const { return sqlite3_value_int64(v); }
  double real() const { return sqlite3_value_double(v); }
  const char* text(int* bytes) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    *bytes = sqlite3_value_bytes(v);
    return p;
  }
};

// Registers the engine's SQL functions (the filter's text match) on a new
// connection.
void registerFunctions(sqlite3* db);

}  // namespace engine::detail
