/*
 * Builds trees of row conditions and turns them into a form that tests a row in memory or writes
 * itself as SQL. cond, all and any make the tree; bind walks it against a result's columns and
 * converts the values to the column types. The bound tree then offers matches and toSql, which
 * have to select the same rows, so a change to one needs its counterpart in the other. The
 * contains test is shared: the SQL calls back into containsText through a function that must be
 * registered on the connection first.
 */
#include "engine/filter.h"

#include <sqlcipher/sqlite3.h>

#include <utility>

#include "engine/cell.h"
#include "engine/error.h"

namespace engine {

Filter Filter::cond(const QString& column, Op op, const Value& value) {
  Filter f;
  f.kind_ = Kind::Cond;
  f.column_ = column;
  f.op_ = op;
  f.value_ = value;
  return f;
}

// Empty parts are dropped and a single remaining part is returned without a group around it. With
// nothing left the result is the empty filter, which keeps every row.
Filter Filter::all(std::vector<Filter> parts) {
  Filter f;
  f.kind_ = Kind::And;
  for (auto& p : parts)
    if (!p.isEmpty()) f.parts_.push_back(std::move(p));
  if (f.parts_.empty()) return Filter();
  if (f.parts_.size() == 1) return f.parts_.front();
  return f;
}

// An empty part is dropped here too, although alone it would keep every row: any of an empty
// filter and X is just X. With no parts left the result keeps every row, not none.
Filter Filter::any(std::vector<Filter> parts) {
  Filter f;
  f.kind_ = Kind::Or;
  for (auto& p : parts)
    if (!p.isEmpty()) f.parts_.push_back(std::move(p));
  if (f.parts_.empty()) return Filter();
  if (f.parts_.size() == 1) return f.parts_.front();
  return f;
}

// A null end does not leave the range open on a number or date column: that condition matches
// nothing, and so the whole range matches nothing.
Filter Filter::range(const QString& column, const Value& from, const Value& to) {
  return all({cond(column, Op::Ge, from), cond(column, Op::Le, to)});
}

// With no columns this is the empty filter, so every row stays.
Filter Filter::containsAny(const QStringList& columns, const QString& text) {
  std::vector<Filter> parts;
  for (const auto& c : columns) parts.push_back(cond(c, Op::Contains, text));
  return any(std::move(parts));
}

// The search runs over the text as displayed for the column's type, not the raw value. An empty
// search text is contained in every value that is not null.
bool containsText(const Value& v, ColumnType type, const QString& text) {
  if (v.isNull() || !v.isValid()) return false;
  return displayText(v, type).contains(text, Qt::CaseInsensitive);
}

namespace {

// The one letter fold of text equality: A-Z to a-z.
char16_t foldLatin(char16_t c) {
  // Works on one UTF-16 unit: 'A' (65) becomes 97, 'a', while an accented or full-width letter
  // stays as it is.
  return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
}

}  // namespace

// The fold maps one unit to one unit, so texts of different length can never be equal and the loop
// may index both with i.
bool equalsText(const QString& a, const QString& b) {
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i)
    if (foldLatin(a[i].unicode()) != foldLatin(b[i].unicode())) return false;
  return true;
}

// Uses the same fold as equalsText; the two must change together, or equal texts would get
// different keys.
QString textKey(const QString& text) {
  QString k = text;
  for (QChar& ch : k) ch = QChar(foldLatin(ch.unicode()));
  return k;
}

namespace {

// A point in time as (Julian day, seconds of the day).
using DayTime = std::pair<qint64, int>;

// Writes *out before it knows whether the date is valid, so the result counts only when this
// returns true. Milliseconds are cut off: 10:00:00.900 gives 36000 seconds.
bool dayTimeOf(const Value& v, DayTime* out) {
  if (v.typeId() == QMetaType::QDate) {
    *out = {v.toDate().toJulianDay(), 0};
    return v.toDate().isValid();
  }
  if (v.typeId() == QMetaType::QDateTime) {
    const QDateTime dt = v.toDateTime();
    *out = {dt.date().toJulianDay(), dt.time().msecsSinceStartOfDay() / 1000};
    return dt.isValid();
  }
  return false;  // a text that is no date
}

// Tells a bound that names a whole day from one that names a moment. A QDateTime is always a
// moment, even at midnight.
bool isDateOnly(const Value& v) {
  if (v.typeId() == QMetaType::QDate) return true;
  if (v.typeId() != QMetaType::QString) return false;
  QDate d;
  QTime t;
  return parseStoredDate(v.toString().trimmed(), &d, &t) && !t.isValid();
}

QString dateText(qint64 jd) {
  return QDate::fromJulianDay(jd).toString(kDateFormat);
}

QString dateTimeText(const DayTime& k) {
  return dateText(k.first) + QLatin1Char(' ') +
         QTime::fromMSecsSinceStartOfDay(k.second * 1000).toString(QStringLiteral("hh:mm:ss"));
}

// Bool counts as a number, so yes/no columns go through the same double comparison as amounts.
bool isNumeric(ColumnType t) {
  return t == ColumnType::Integer || t == ColumnType::Decimal || t == ColumnType::Money ||
         t == ColumnType::Bool;
}

// One condition tied to a column position. The binder fills only the members that its operator and
// column type use: text for Contains, lo and hi for dates, value for numbers.
struct CondBound : Filter::Bound {
  int col = 0;
  QString name;
  Filter::Op op = Filter::Op::Eq;
  ColumnType type = ColumnType::Unknown;
  QString text;  // Contains, and "=" on text
  Value value;   // numbers
  bool hasLo = false, hasHi = false;
  DayTime lo, hi;     // dates: inclusive bounds (days alone on a DATE column)
  bool none = false;  // a null bound for a number or a date: nothing matches

  bool isDate() const { return type == ColumnType::Date || type == ColumnType::DateTime; }

  bool matches(const Value* row) const override {
    const Value& v = row[col];
    // Comes before every comparison, so neither a null cell nor a null bound can match, whatever
    // the operator.
    if (none || v.isNull() || !v.isValid()) return false;
    if (op == Filter::Op::Contains) return containsText(v, type, text);
    if (isDate()) {
      DayTime k;
      if (!dayTimeOf(v, &k)) return false;
      // The bounds of a DATE column also have 0 seconds, so the comparison is by day alone.
      if (type == ColumnType::Date) k.second = 0;
      // A missing side passes. The bounds are inclusive, written with < alone: k is at least lo
      // when it is not less than lo.
      return (!hasLo || !(k < lo)) && (!hasHi || !(hi < k));
    }
    if (isNumeric(type)) {
      // A text in a number column is rejected even when it looks like a number; the typeof test in
      // toSql does the same.
      if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray) return false;
      const double x = v.toDouble(), y = value.toDouble();
      return op == Filter::Op::Eq ? x == y : op == Filter::Op::Ge ? x >= y : x <= y;
    }
    if (op == Filter::Op::Eq) return equalsText(v.toString(), text);
    const int c = QString::compare(v.toString(), value.toString(), Qt::CaseSensitive);
    return op == Filter::Op::Ge ? c >= 0 : c <= 0;
  }

  bool toSql(QString* sql, Params* params) const override {
    const QString column = QLatin1Char('[') + name + QLatin1Char(']');
    // The name comes from the current length of the list, so it is unique as long as the whole
    // tree appends to one list: with two parameters already there, the next is __f2.
    const auto param = [&](const Value& v) -> QString {
      const QString n = QStringLiteral("__f") + QString::number(params->size());
      params->append({n, v});
      return QLatin1Char(':') + n;
    };
    // The constant 0 is false in SQL, so it also behaves correctly inside an "or" group.
    if (none) {
      *sql += QStringLiteral("0");
      return true;
    }
    if (op == Filter::Op::Contains) {
      *sql += QStringLiteral("lumora_contains(") + column + QLatin1Char(',') + param(text) +
              QLatin1Char(',') + param(qint64(type)) + QLatin1Char(')');
      return true;
    }
    if (isDate()) {
      // Dates are stored as text, so text order is time order. A stored
      // date alone sorts before the same day with a time: bounds at
      // midnight are written as the date alone. A number sorts before any
      // text: the lower bound is at least the empty text.
      QStringList parts;
      if (!hasLo)
        parts << column + QStringLiteral(">=''");
      else if (type == ColumnType::Date || lo.second == 0)
        parts << column + QStringLiteral(">=") + param(dateText(lo.first));
      else
        parts << column + QStringLiteral(">=") + param(dateTimeText(lo));
      if (hasHi) {
        // On a DATE column the upper bound is written as before the next day, so a stored text
        // that carries a time on the last day is still included: up to day 5 becomes "< day 6".
        if (type == ColumnType::Date)
          parts << column + QStringLiteral("<") + param(dateText(hi.first + 1));
        else
          parts << column + QStringLiteral("<=") + param(dateTimeText(hi));
      }
      *sql += QLatin1Char('(') + parts.join(QStringLiteral(" and ")) + QLatin1Char(')');
      return true;
    }
    const QString cmp = op == Filter::Op::Eq   ? QStringLiteral("=")
                        : op == Filter::Op::Ge ? QStringLiteral(">=")
                                               : QStringLiteral("<=");
    // SQLite sorts every text and blob after every number, so ">=" alone would accept them; the
    // typeof test keeps them out.
    if (isNumeric(type)) {
      *sql += QStringLiteral("(") + column + cmp + param(value) + QStringLiteral(" and typeof(") +
              column + QStringLiteral(") in ('integer','real'))");
      return true;
    }
    // SQLite's NOCASE folds exactly the ASCII letters. Text order differs
    // between UTF-16 and SQLite's UTF-8 bytes: ">=" / "<=" stay in memory.
    if (type == ColumnType::Text && op == Filter::Op::Eq) {
      *sql += column + QStringLiteral("=") + param(text) + QStringLiteral(" COLLATE NOCASE");
      return true;
    }
    // Left over are text ranges and comparisons on a column of unknown type; the caller has to
    // test those rows with matches.
    return false;
  }
};

// Turns one value into the inclusive bounds lo and hi. The raw value is needed beside the
// converted one because only it shows whether a time was given.
void bindDate(CondBound* b, const Value& raw) {
  const Value v = toColumnType(raw, b->type);
  DayTime k{0, 0};
  if (!dayTimeOf(v, &k)) return;  // null: see CondBound::none
  DayTime from = k, to = k;
  if (b->type == ColumnType::Date) {
    from.second = to.second = 0;
  } else if (isDateOnly(raw)) {
    from.second = 0;
    // The last second of the day, 86399 or 23:59:59. "=" with a day alone on a DATETIME column
    // thus covers 0 to 86399, while a bound at 10:30:00 has 37800 at both ends.
    to.second = 24 * 3600 - 1;
  }
  // Ge sets only the lower bound, Le only the upper one, and Eq sets both.
  if (b->op != Filter::Op::Le) {
    b->hasLo = true;
    b->lo = from;
  }
  if (b->op != Filter::Op::Ge) {
    b->hasHi = true;
    b->hi = to;
  }
}

// Joins bound parts by one operator. isAnd has no default, so it must be set before the group is
// used.
struct GroupBound : Filter::Bound {
  bool isAnd;
  std::vector<std::shared_ptr<const Filter::Bound>> parts;
  bool matches(const Value* row) const override {
    for (const auto& p : parts) {
      const bool m = p->matches(row);
      if (isAnd && !m) return false;
      if (!isAnd && m) return true;
    }
    // No part decided the result: for "and" all of them matched, for "or" none did.
    return isAnd;
  }
  // The parentheses keep an "or" group whole inside an "and". When a part returns false, the text
  // and parameters of the earlier parts have already been appended, so the caller must discard
  // both.
  bool toSql(QString* sql, Params* params) const override {
    *sql += QLatin1Char('(');
    for (size_t i = 0; i < parts.size(); ++i) {
      if (i) *sql += isAnd ? QStringLiteral(" and ") : QStringLiteral(" or ");
      if (!parts[i]->toSql(sql, params)) return false;
    }
    *sql += QLatin1Char(')');
    return true;
  }
};

// Stands for the empty filter. Its toSql appends nothing, so a caller has to expect an empty
// expression. It does not end up inside a group, because all and any drop empty parts.
struct AllBound : Filter::Bound {
  bool matches(const Value*) const override { return true; }
  bool toSql(QString*, Params*) const override { return true; }  // no condition
};

}  // namespace

struct FilterBinder {
  static std::shared_ptr<const Filter::Bound> bind(const Filter& f, const QStringList& columns,
                                                   const std::vector<ColumnType>& types) {
    switch (f.kind_) {
      case Filter::Kind::None:
        return std::make_shared<AllBound>();
      case Filter::Kind::Cond: {
        auto b = std::make_shared<CondBound>();
        // Names must match exactly, case included. The position indexes both types and the row
        // given to matches, so all three need the same column order.
        b->col = int(columns.indexOf(f.column_));
        if (b->col < 0) throw EngineError(QStringLiteral("字段“%1”不存在").arg(f.column_));
        b->name = f.column_;
        b->op = f.op_;
        b->type = types[size_t(b->col)];
        // Texts are compared in the form the file holds them.
        if (f.op_ == Filter::Op::Contains)
          b->text = storedText(f.value_.toString());
        else if (b->isDate())
          bindDate(b.get(), f.value_);
        else if (isNumeric(b->type))
          b->value = toColumnType(f.value_, b->type);
        else
          b->value = b->text = toColumnType(f.value_, ColumnType::Text).toString();
        // A null value for a number or date column is flagged here, since its conversion leaves
        // nothing to compare with. Contains and text columns work on the text instead.
        b->none = f.op_ != Filter::Op::Contains && b->type != ColumnType::Text &&
                  b->type != ColumnType::Unknown && (f.value_.isNull() || !f.value_.isValid());
        return b;
      }
      case Filter::Kind::And:
      case Filter::Kind::Or: {
        auto g = std::make_shared<GroupBound>();
        g->isAnd = f.kind_ == Filter::Kind::And;
        for (const auto& p : f.parts_) g->parts.push_back(bind(p, columns, types));
        return g;
      }
    }
    return std::make_shared<AllBound>();
  }
};

// The bound tree holds its own copies of names and values, so it may outlive this filter and both
// arguments.
std::shared_ptr<const Filter::Bound> Filter::bind(const QStringList& columns,
                                                  const std::vector<ColumnType>& types) const {
  return FilterBinder::bind(*this, columns, types);
}

namespace detail {

namespace {

// lumora_contains(value, text, column type): Op::Contains in SQL, running
// the same comparison as the in-memory filter.
void sqlContains(sqlite3_context* ctx, int, sqlite3_value** argv) {
  // SQLite can keep data attached to an argument that is constant for the statement, such as a
  // bound parameter, so the search text need not be decoded again for each row.
  auto* needle = static_cast<QString*>(sqlite3_get_auxdata(ctx, 1));
  if (!needle) {
    int bytes = 0;
    const char* p = ArgSource{argv[1]}.text(&bytes);
    needle = new QString(QString::fromUtf8(p, bytes));
    // From here SQLite owns the string and frees it through the lambda; it must not be deleted in
    // this function.
    sqlite3_set_auxdata(ctx, 1, needle, [](void* q) { delete static_cast<QString*>(q); });
    // SQLite may drop the cache at once; the pointer then is gone.
    needle = static_cast<QString*>(sqlite3_get_auxdata(ctx, 1));
    if (!needle) {
      const QString t = QString::fromUtf8(p, bytes);
      // The column type travels as a number, written by CondBound::toSql, so that the cell is
      // decoded and displayed as it would be in memory.
      const auto type = ColumnType(sqlite3_value_int(argv[2]));
      sqlite3_result_int(ctx, containsText(decodeCell(ArgSource{argv[0]}, type), type, t));
      return;
    }
  }
  const auto type = ColumnType(sqlite3_value_int(argv[2]));
  sqlite3_result_int(ctx, containsText(decodeCell(ArgSource{argv[0]}, type), type, *needle));
}

}  // namespace

// Has to run on a connection before a statement with a Contains condition is prepared there. The
// name and the three arguments must agree with the text that CondBound::toSql writes.
void registerFunctions(sqlite3* db) {
  sqlite3_create_function_v2(db, "lumora_contains", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                             sqlContains, nullptr, nullptr, nullptr);
}

}  // namespace detail

}  // namespace engine
