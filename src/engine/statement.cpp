#include "engine/statement.h"

#include <sqlcipher/sqlite3.h>

#include "engine/cell.h"
#include "engine/error.h"
#include "engine/statementcache.h"

namespace engine {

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
          text = v.toDate().toString(kDateFormat);
        } else if (v.typeId() == QMetaType::QDateTime) {
          // A date-time given for a DATE column is its date: such a column
          // never holds a time of day, and compares whole days.
          const bool date = size_t(index) < info_->dates.size() && info_->dates[index];
          text = date ? v.toDateTime().date().toString(kDateFormat)
                      : v.toDateTime().toString(kDateTimeFormat);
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
