#include "engine/statement.h"

#include <sqlcipher/sqlite3.h>

#include "engine/cell.h"
#include "engine/error.h"

namespace engine {

Statement::Statement(Connection& c, const QString& sql) : c_(c), sql_(sql) {
  if (!c.handle()) throw EngineError(QStringLiteral("数据库未连接"));
  const QByteArray s = sql.toUtf8();
  if (sqlite3_prepare_v2(c.handle(), s.constData(), int(s.size()), &st_, nullptr) != SQLITE_OK)
    c.fail();
}

Statement::~Statement() {
  sqlite3_finalize(st_);
}

void Statement::bind(const Params& params) {
  // A statement that ran is bound anew for its next run.
  sqlite3_reset(st_);
  const int n = sqlite3_bind_parameter_count(st_);
  // A date-time given for a DATE column is its date: such a column never
  // holds a time of day, and compares whole days.
  const QHash<QString, bool>& dates = n > 0 ? c_.dateParams(sql_) : QHash<QString, bool>();
  for (int i = 1; i <= n; ++i) {
    const char* rawName = sqlite3_bind_parameter_name(st_, i);
    const QString name = QString::fromUtf8(rawName ? rawName + 1 : "");
    const Value* v = nullptr;
    for (const auto& p : params)
      if (p.first.compare(name, Qt::CaseInsensitive) == 0) v = &p.second;
    if (!v) throw EngineError(QStringLiteral("参数 :%1 没有值").arg(name));
    int rc = SQLITE_OK;
    if (v->isNull() || !v->isValid()) {
      rc = sqlite3_bind_null(st_, i);
    } else {
      switch (v->typeId()) {
        case QMetaType::Bool:
          rc = sqlite3_bind_int(st_, i, v->toBool() ? 1 : 0);
          break;
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
          rc = sqlite3_bind_int64(st_, i, v->toLongLong());
          break;
        case QMetaType::Double:
        case QMetaType::Float:
          rc = sqlite3_bind_double(st_, i, v->toDouble());
          break;
        default: {
          QString text;
          if (v->typeId() == QMetaType::QDate)
            text = v->toDate().toString(kDateFormat);
          else if (v->typeId() == QMetaType::QDateTime)
            text = dates.contains(name.toLower()) ? v->toDateTime().date().toString(kDateFormat)
                                                  : v->toDateTime().toString(kDateTimeFormat);
          else
            text = storedText(v->toString());
          const QByteArray b = text.toUtf8();
          rc = sqlite3_bind_text(st_, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        }
      }
    }
    if (rc != SQLITE_OK) c_.fail();
  }
}

void Statement::run() {
  int rc;
  while ((rc = sqlite3_step(st_)) == SQLITE_ROW) {
  }
  if (rc != SQLITE_DONE) c_.fail();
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
  ResultSet rs = columns(rowidFirst);
  const int n = sqlite3_column_count(st_);
  const int firstCol = rowidFirst ? 1 : 0;
  int rc;
  while ((rc = sqlite3_step(st_)) == SQLITE_ROW) {
    if (rowidFirst) rs.rowids.push_back(sqlite3_column_int64(st_, 0));
    for (int i = firstCol; i < n; ++i)
      rs.cells.push_back(
          detail::decodeCell(detail::ColumnSource{st_, i}, rs.types[size_t(i - firstCol)]));
  }
  if (rc != SQLITE_DONE) c_.fail();
  return rs;
}

}  // namespace engine
