#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "engine/value.h"

namespace engine {

// A client-side filter on a dataset: conditions on columns joined by and /
// or. Values are compared as values of the column's type, never pasted into
// an expression, so quotes and wildcards in a value mean nothing.
class Filter {
 public:
  enum class Op { Ge, Le, Eq, Contains };

  Filter() = default;  // the empty filter keeps every row
  static Filter cond(const QString& column, Op op, const Value& value);
  static Filter all(std::vector<Filter> parts);  // and
  static Filter any(std::vector<Filter> parts);  // or
  // Rows whose column lies from..to, both inclusive.
  static Filter range(const QString& column, const Value& from, const Value& to);
  // Rows in which at least one of the columns contains text.
  static Filter containsAny(const QStringList& columns, const QString& text);

  bool isEmpty() const { return kind_ == Kind::None; }

  // Resolves column names and converts the values to the columns' types;
  // throws EngineError for an unknown column or a value that does not fit.
  struct Bound;
  std::shared_ptr<const Bound> bind(const QStringList& columns,
                                    const std::vector<ColumnType>& types) const;

 private:
  enum class Kind { None, Cond, And, Or };
  Kind kind_ = Kind::None;
  QString column_;
  Op op_ = Op::Eq;
  Value value_;
  std::vector<Filter> parts_;
  friend struct FilterBinder;
};

// A filter bound to the columns of one result: evaluates a row.
//
// Meaning of the conditions, the same in memory and in SQL:
// - a null never matches;
// - text "=" ignores the case of the ASCII letters only; text ">=" / "<="
//   compare exactly;
// - "contains" matches the value's display text literally, ignoring case;
// - a DATE column compares whole days, whatever time a bound carries;
// - on a DATETIME column a bound given as a date alone ("yyyy-mm-dd" or a
//   QDate) takes its whole day: ">=" from 00:00:00, "<=" to 23:59:59;
// - numbers compare as numbers; a text in a number or date column matches
//   no comparison.
struct Filter::Bound {
  virtual ~Bound() = default;
  virtual bool matches(const Value* row) const = 0;
  // Appends the condition as an SQL expression over the columns by name,
  // its values as parameters (":__fN"); false when some part has no SQL
  // form of exactly the same meaning.
  virtual bool toSql(QString* sql, Params* params) const = 0;
};

// The text match of Op::Contains on one stored value.
bool containsText(const Value& v, ColumnType type, const QString& text);
// Text equality of Op::Eq and wherever the program matches a plate or a
// name: whole values, the Latin letters A-Z without case, every other
// character as it is.
bool equalsText(const QString& a, const QString& b);
// The key of a text under that equality: equalsText(a, b) exactly when
// textKey(a) == textKey(b) (for hashing and grouping).
QString textKey(const QString& text);

}  // namespace engine
