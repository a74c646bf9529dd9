#include "engine/statement.h"

#include <sqlcipher/sqlite3.h>

#include "engine/cell.h"
#include "engine/error.h"
#include "engine/statementcache.h"

namespace engine {

namespace {

// QDate::toString(kDateFormat) of the years a stored date holds, without
// the locale's formatter.
QString dateText(const QDate& d) {
  int y, m, day;
  d.getDate(&y, &m, &day);
  if (y < 1 || y > 9999) return d.toString(kDateFormat);
  const char16_t text[10] = {char16_t(u'0' + y / 1000),
                             char16_t(u'0' + y / 100 % 10),
                             char16_t(u'0' + y / 10 % 10),
                             char16_t(u'0' + y % 10),
                             u'-',
                             char16_t(u'0' + m / 10),
                             char16_t(u'0' + m % 10),
                             u'-',
                             char16_t(u'0' + day / 10),
                             char16_t(u'0' + day % 10)};
  return QString(reinterpret_cast<const QChar*>(text), 10);
}

// Whether UTF-8 bytes are a text that reading and binding it again would
// give back unchanged: well formed, without the control characters that
// storedText drops, the surrogates it replaces, and (to be safe) a byte
// order mark or a noncharacter.
bool isCleanText(const unsigned char* p, int n) {
  for (int i = 0; i < n;) {
    const unsigned c = p[i];
    if (c < 0x80) {
      if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7f) return false;
      ++i;
      continue;
    }
    int len;
    char32_t cp;
    if (c >= 0xc2 && c <= 0xdf) {
      len = 2;
      cp = c & 0x1f;
    } else if (c >= 0xe0 && c <= 0xef) {
      len = 3;
      cp = c & 0x0f;
    } else if (c >= 0xf0 && c <= 0xf4) {
      len = 4;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (i + len > n) return false;
    for (int k = 1; k < len; ++k) {
      const unsigned b = p[i + k];
      if ((b & 0xc0) != 0x80) return false;
      cp = (cp << 6) | (b & 0x3f);
    }
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10ffff)) ||
        (cp >= 0xd800 && cp <= 0xdfff) || cp <= 0x9f || cp == 0xfeff || (cp & 0xfffe) == 0xfffe ||
        (cp >= 0xfdd0 && cp <= 0xfdef))
      return false;
    i += len;
  }
  return true;
}

// A stored date alone, "yyyy-mm-dd" as parseStoredDate reads it: read as a
// QDate, which binds as the same text.
bool isPlainDate(const unsigned char* p, int n) {
  if (n != 10 || p[4] != '-' || p[7] != '-') return false;
  int v[3] = {0, 0, 0};
  const int from[3] = {0, 5, 8}, len[3] = {4, 2, 2};
  for (int f = 0; f < 3; ++f)
    for (int k = 0; k < len[f]; ++k) {
      const unsigned c = p[from[f] + k];
      if (c < '0' || c > '9') return false;
      v[f] = v[f] * 10 + int(c - '0');
    }
  return QDate::isValid(v[0], v[1], v[2]);
}

}  // namespace

Statement::Statement(Connection& c, const QString& sql) : c_(c), sql_(sql) {
  st_ = c.acquire(sql, &info_, &generation_);
}

Statement::Statement(Connection& c, const QString& sql, Uncached) : c_(c), sql_(sql) {
  cached_ = false;
  if (!c.handle()) throw EngineError(QStringLiteral("数据库未连接"));
  st_ = c.prepareNew(sql);
  info_ = c.statementInfo(sql, st_);
}

Statement::~Statement() {
  if (cached_ && st_)
    c_.release(sql_, st_, std::move(info_), generation_);
  else
    sqlite3_finalize(st_);
}

int Statement::parameterCount() const {
  return sqlite3_bind_parameter_count(st_);
}

int Statement::parameterIndex(const QString& name) const {
  for (size_t i = 0; i < info_->names.size(); ++i)
    if (info_->names[i].compare(name, Qt::CaseInsensitive) == 0) return int(i);
  return -1;
}

void Statement::bind(const Params& params) {
  const int n = parameterCount();
  const std::vector<QString>* names = &info_->names;
  // Callers list the parameters in the statement's order: then each is at
  // its own position, and no name can be given twice.
  bool inOrder = params.size() == n;
  for (int i = 0; inOrder && i < n; ++i)
    inOrder = params[i].first.compare((*names)[size_t(i)], Qt::CaseInsensitive) == 0;
  for (int i = 0; i < n; ++i) {
    const QString& name = (*names)[size_t(i)];
    const Value* v = nullptr;
    if (inOrder) {
      v = &params[i].second;
    } else {
      // The last of a name given twice.
      for (qsizetype k = params.size() - 1; k >= 0 && !v; --k)
        if (params[k].first.compare(name, Qt::CaseInsensitive) == 0) v = &params[k].second;
    }
    if (!v) throw EngineError(QStringLiteral("参数 :%1 没有值").arg(name));
    bind(i, *v);
  }
}

void Statement::bind(int index, const Value& v) {
  const int i = index + 1;
  int rc = SQLITE_OK;
  if (v.isNull() || !v.isValid()) {
    rc = sqlite3_bind_null(st_, i);
  } else {
    switch (v.typeId()) {
      case QMetaType::Bool:
        rc = sqlite3_bind_int(st_, i, v.toBool() ? 1 : 0);
        break;
      case QMetaType::Int:
      case QMetaType::LongLong:
      case QMetaType::UInt:
      case QMetaType::ULongLong:
        rc = sqlite3_bind_int64(st_, i, v.toLongLong());
        break;
      case QMetaType::Double:
      case QMetaType::Float:
        rc = sqlite3_bind_double(st_, i, v.toDouble());
        break;
      case QMetaType::QByteArray: {
        // Bytes stay bytes (a blob), which sort after every text.
        const QByteArray b = v.toByteArray();
        rc = b.isEmpty()
                 ? sqlite3_bind_zeroblob(st_, i, 0)
                 : sqlite3_bind_blob(st_, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        break;
      }
      default: {
        QString text;
        if (v.typeId() == QMetaType::QDate) {
          text = dateText(v.toDate());
        } else if (v.typeId() == QMetaType::QDateTime) {
          // A date-time given for a DATE column is its date: such a column
          // never holds a time of day, and compares whole days.
          const bool date = size_t(index) < info_->dates.size() && info_->dates[index];
          text = date ? dateText(v.toDateTime().date()) : v.toDateTime().toString(kDateTimeFormat);
        } else {
          text = storedText(v.toString());
        }
        const QByteArray b = text.toUtf8();
        rc = sqlite3_bind_text(st_, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
      }
    }
  }
  if (rc != SQLITE_OK) c_.fail();
}

void Statement::bindCopy(int index, const Statement& from, int column) {
  sqlite3_stmt* src = from.st_;
  const ColumnType t = from.types_[size_t(column)];
  const int i = index + 1;
  int rc = SQLITE_OK;
  switch (sqlite3_column_type(src, column)) {
    case SQLITE_NULL:
      rc = sqlite3_bind_null(st_, i);
      break;
    case SQLITE_FLOAT:
      rc = sqlite3_bind_double(st_, i, sqlite3_column_double(src, column));
      break;
    case SQLITE_INTEGER:
      // These read as a yes/no or a double.
      if (t == ColumnType::Bool || t == ColumnType::Money || t == ColumnType::Decimal)
        return bind(index, from.value(column));
      rc = sqlite3_bind_int64(st_, i, sqlite3_column_int64(src, column));
      break;
    case SQLITE_TEXT: {
      const auto* p = sqlite3_column_text(src, column);
      const int n = sqlite3_column_bytes(src, column);
      const bool asStored = t == ColumnType::DateTime ? false
                            : t == ColumnType::Date   ? isPlainDate(p, n)
                                                      : isCleanText(p, n);
      if (!asStored) return bind(index, from.value(column));
      // Read in place when this statement runs (see the header).
      rc = sqlite3_bind_text(st_, i, reinterpret_cast<const char*>(p), n, SQLITE_STATIC);
      break;
    }
    default:
      return bind(index, from.value(column));
  }
  if (rc != SQLITE_OK) c_.fail();
}

void Statement::finish() {
  sqlite3_reset(st_);
  sqlite3_clear_bindings(st_);
  stepping_ = false;
}

void Statement::run() {
  int rc;
  while ((rc = sqlite3_step(st_)) == SQLITE_ROW) {
  }
  if (rc != SQLITE_DONE) c_.fail();
  finish();
}

ResultSet Statement::columns(bool rowidFirst) const {
  ResultSet rs;
  const int n = sqlite3_column_count(st_);
  rs.types.reserve(size_t(n));
  for (int i = rowidFirst ? 1 : 0; i < n; ++i) {
    rs.columns << QString::fromUtf8(sqlite3_column_name(st_, i));
    const char* decl = sqlite3_column_decltype(st_, i);
    rs.types.push_back(columnTypeFromDecl(QString::fromUtf8(decl ? decl : "")));
  }
  return rs;
}

ResultSet Statement::readAll(bool rowidFirst) {
  // The columns are read after the first step: a kept statement prepared
  // again there for a changed schema has its new columns from then on.
  int rc = sqlite3_step(st_);
  ResultSet rs = columns(rowidFirst);
  const int n = sqlite3_column_count(st_);
  const int firstCol = rowidFirst ? 1 : 0;
  for (; rc == SQLITE_ROW; rc = sqlite3_step(st_)) {
    if (rowidFirst) rs.rowids.push_back(sqlite3_column_int64(st_, 0));
    for (int i = firstCol; i < n; ++i)
      rs.cells.push_back(
          detail::decodeCell(detail::ColumnSource{st_, i}, rs.types[size_t(i - firstCol)]));
  }
  if (rc != SQLITE_DONE) c_.fail();
  finish();
  return rs;
}

bool Statement::next() {
  const int rc = sqlite3_step(st_);
  if (rc == SQLITE_ROW) {
    if (!stepping_) {
      types_ = columns().types;
      stepping_ = true;
    }
    return true;
  }
  if (rc != SQLITE_DONE) c_.fail();
  finish();
  return false;
}

Value Statement::value(int column) const {
  return detail::decodeCell(detail::ColumnSource{st_, column}, types_[size_t(column)]);
}

}  // namespace engine
