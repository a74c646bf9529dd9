#include "engine/filter.h"

#include <utility>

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

Filter Filter::all(std::vector<Filter> parts) {
  Filter f;
  f.kind_ = Kind::And;
  for (auto& p : parts)
    if (!p.isEmpty()) f.parts_.push_back(std::move(p));
  if (f.parts_.empty()) return Filter();
  if (f.parts_.size() == 1) return f.parts_.front();
  return f;
}

Filter Filter::any(std::vector<Filter> parts) {
  Filter f;
  f.kind_ = Kind::Or;
  for (auto& p : parts)
    if (!p.isEmpty()) f.parts_.push_back(std::move(p));
  if (f.parts_.empty()) return Filter();
  if (f.parts_.size() == 1) return f.parts_.front();
  return f;
}

Filter Filter::range(const QString& column, const Value& from, const Value& to) {
  return all({cond(column, Op::Ge, from), cond(column, Op::Le, to)});
}

Filter Filter::containsAny(const QStringList& columns, const QString& text) {
  std::vector<Filter> parts;
  for (const auto& c : columns) parts.push_back(cond(c, Op::Contains, text));
  return any(std::move(parts));
}

namespace {

// Compares a stored value with a condition value of the same column type.
// Returns <0, 0, >0; nullopt when the stored value is null.
int compareValues(const Value& a, const Value& b, ColumnType type) {
  switch (type) {
    case ColumnType::Date:
    case ColumnType::DateTime: {
      // Compared as (day, time of day) pairs: no time-zone conversion.
      const auto key = [](const Value& v) -> std::pair<qint64, int> {
        if (v.typeId() == QMetaType::QDate) return {v.toDate().toJulianDay(), 0};
        const QDateTime dt = v.toDateTime();
        return {dt.date().toJulianDay(), dt.time().msecsSinceStartOfDay()};
      };
      const auto x = key(a), y = key(b);
      return x < y ? -1 : (y < x ? 1 : 0);
    }
    case ColumnType::Integer:
    case ColumnType::Decimal:
    case ColumnType::Money:
    case ColumnType::Bool: {
      const double x = a.toDouble(), y = b.toDouble();
      return x < y ? -1 : (y < x ? 1 : 0);
    }
    default:
      return QString::compare(a.toString(), b.toString(), Qt::CaseSensitive);
  }
}

struct CondBound : Filter::Bound {
  int col;
  Filter::Op op;
  Value value;
  ColumnType type;
  QString text;
  bool matches(const Value* row) const override {
    const Value& v = row[col];
    if (v.isNull() || !v.isValid()) return false;
    if (op == Filter::Op::Contains) return displayText(v, type).contains(text, Qt::CaseInsensitive);
    const int c = compareValues(v, value, type);
    return op == Filter::Op::Eq ? c == 0 : op == Filter::Op::Ge ? c >= 0 : c <= 0;
  }
};

struct GroupBound : Filter::Bound {
  bool isAnd;
  std::vector<std::shared_ptr<const Filter::Bound>> parts;
  bool matches(const Value* row) const override {
    for (const auto& p : parts) {
      const bool m = p->matches(row);
      if (isAnd && !m) return false;
      if (!isAnd && m) return true;
    }
    return isAnd;
  }
};

struct AllBound : Filter::Bound {
  bool matches(const Value*) const override { return true; }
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
        b->col = int(columns.indexOf(f.column_));
        if (b->col < 0) throw EngineError(QStringLiteral("字段“%1”不存在").arg(f.column_));
        b->op = f.op_;
        b->type = types[size_t(b->col)];
        if (f.op_ == Filter::Op::Contains) {
          b->text = f.value_.toString();
        } else {
          ColumnType t = b->type;
          if (t == ColumnType::Unknown) t = ColumnType::Text;
          b->value = toColumnType(f.value_, t);
          if (t == ColumnType::Text) b->value = f.value_.toString();
        }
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

std::shared_ptr<const Filter::Bound> Filter::bind(const QStringList& columns,
                                                  const std::vector<ColumnType>& types) const {
  return FilterBinder::bind(*this, columns, types);
}

}  // namespace engine
