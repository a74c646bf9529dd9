#include "engine/dataset.h"

#include <QRegularExpression>
#include <algorithm>

#include "engine/error.h"

namespace engine {

namespace {
const QString kRowIdColumn = QStringLiteral("__rowid__");
}

Dataset::Dataset(Connection& connection, const QString& name, const QString& commandText)
    : c_(connection), name_(name) {
  setCommandText(commandText);
  QObject::connect(&c_, &Connection::aboutToDisconnect, this, &Dataset::close);
}

Dataset::~Dataset() = default;

void Dataset::setCommandText(const QString& sql) {
  if (open_) close();
  sql_ = sql;
  analyse();
}

void Dataset::analyse() {
  // Only a plain select of one table is editable; anything else (sums,
  // expressions) is read as it stands.
  static const QRegularExpression plain(
      QStringLiteral(R"(^\s*select\s+(\*|\[[^\]]+\](?:\s*,\s*\[[^\]]+\])*)\s+from\s+\[([^\]]+)\])"),
      QRegularExpression::CaseInsensitiveOption);
  const auto m = plain.match(sql_);
  if (m.hasMatch() && !sql_.contains(QStringLiteral(" join "), Qt::CaseInsensitive)) {
    baseTable_ = m.captured(2);
    const qsizetype afterSelect = m.capturedStart(1);
    selectSql_ = QStringLiteral("select rowid AS [") + kRowIdColumn + QStringLiteral("], ") +
                 sql_.mid(afterSelect);
  } else {
    baseTable_.clear();
    selectSql_ = sql_;
  }
}

void Dataset::setParam(const QString& name, const Value& value) {
  for (auto& p : params_)
    if (p.first == name) {
      p.second = value;
      return;
    }
  params_.append({name, value});
}

void Dataset::load() {
  ResultSet rs =
      isEditable() ? c_.selectWithRowIds(selectSql_, params_) : c_.select(selectSql_, params_);
  columns_ = std::move(rs.columns);
  types_ = std::move(rs.types);
  rows_ = rs.rowCount();
  cells_ = std::move(rs.cells);
  rowids_ = std::move(rs.rowids);
}

void Dataset::open() {
  if (open_) close();
  if (!c_.isConnected()) throw EngineError(QStringLiteral("数据库未连接"));
  load();
  open_ = true;
  state_ = State::Browse;
  edits_.clear();
  pending_.clear();
  emit opened();
  if (filtered_) bindFilter();
  applyFilter();
  emit reloaded();
}

void Dataset::bindFilter() {
  // A filter whose values do not fit the columns stays switched off, and
  // the view shows every row again.
  try {
    bound_ = filter_.bind(columns_, types_);
  } catch (...) {
    filtered_ = false;
    bound_.reset();
    applyFilter();
    emit reloaded();
    throw;
  }
}

void Dataset::close() {
  if (!open_) return;
  open_ = false;
  columns_.clear();
  types_.clear();
  cells_.clear();
  cells_.shrink_to_fit();
  rowids_.clear();
  rowids_.shrink_to_fit();
  visible_.clear();
  rows_ = 0;
  cur_ = -1;
  eof_ = true;
  state_ = State::Browse;
  edits_.clear();
  pending_.clear();
  emit closed();
  emit reloaded();
}

void Dataset::reopen() {
  const qint64 keep = (open_ && cur_ >= 0 && isEditable()) ? rowids_[size_t(rowIndex(cur_))] : -1;
  open();
  if (keep >= 0) {
    for (int i = 0; i < recordCount(); ++i)
      if (rowids_[size_t(rowIndex(i))] == keep) {
        setRecNo(i);
        break;
      }
  }
}

int Dataset::execute() {
  if (open_) close();
  return c_.execute(sql_, params_);
}

void Dataset::applyFilter() {
  visible_.clear();
  if (filtered_ && bound_) {
    for (int r = 0; r < rows_; ++r)
      if (bound_->matches(rowPtr(r))) visible_.push_back(r);
  }
  const int n = recordCount();
  cur_ = n > 0 ? 0 : -1;
  eof_ = n == 0;
}

int Dataset::recordCount() const {
  if (!open_) return 0;
  return filtered_ ? int(visible_.size()) : rows_;
}

void Dataset::setRecNo(int row) {
  if (row < 0 || row >= recordCount()) return;
  if (state_ != State::Browse) cancel();
  cur_ = row;
  eof_ = false;
  emit currentChanged(cur_);
}

void Dataset::first() {
  if (recordCount() == 0) {
    eof_ = true;
    return;
  }
  setRecNo(0);
}

void Dataset::next() {
  if (cur_ + 1 >= recordCount()) {
    eof_ = true;
    return;
  }
  setRecNo(cur_ + 1);
}

void Dataset::last() {
  if (recordCount() > 0) setRecNo(recordCount() - 1);
}

void Dataset::requireOpen() const {
  if (!open_) throw EngineError(QStringLiteral("数据集 %1 未打开").arg(name_));
}

void Dataset::requireCurrent() const {
  requireOpen();
  if (cur_ < 0 || cur_ >= recordCount())
    throw EngineError(QStringLiteral("数据集 %1 没有当前记录").arg(name_));
}

void Dataset::requireEditable() const {
  if (!isEditable()) throw EngineError(QStringLiteral("数据集 %1 不能修改").arg(name_));
}

Value Dataset::field(int index) const {
  if (index < 0 || index >= fieldCount())
    throw EngineError(QStringLiteral("字段序号 %1 超出范围").arg(index));
  if (state_ == State::Insert) return edits_.value(index);
  requireCurrent();
  if (state_ == State::Edit && edits_.contains(index)) return edits_.value(index);
  return rowPtr(rowIndex(cur_))[index];
}

Value Dataset::field(const QString& name) const {
  requireOpen();
  const int i = fieldIndex(name);
  if (i < 0) throw EngineError(QStringLiteral("字段“%1”不存在").arg(name));
  return field(i);
}

QString Dataset::fieldText(const QString& name) const {
  const int i = fieldIndex(name);
  return engine::displayText(field(name), i >= 0 ? types_[size_t(i)] : ColumnType::Unknown);
}

const Value& Dataset::value(int row, int col) const {
  return rowPtr(rowIndex(row))[col];
}

QString Dataset::displayText(int row, int col) const {
  return engine::displayText(value(row, col), types_[size_t(col)]);
}

qint64 Dataset::rowId(int row) const {
  return isEditable() ? rowids_[size_t(rowIndex(row))] : -1;
}

void Dataset::deleteCurrent() {
  requireEditable();
  requireCurrent();
  if (state_ != State::Browse) cancel();
  const int store = rowIndex(cur_);
  const qint64 rid = rowids_[size_t(store)];
  c_.execute(QStringLiteral("delete from [") + baseTable_ + QStringLiteral("] where rowid=:rid"),
             {{QStringLiteral("rid"), rid}});
  pending_.remove(rid);
  const int removed = cur_;
  emit aboutToRemoveRow(removed);
  const size_t w = columns_.size();
  cells_.erase(cells_.begin() + ptrdiff_t(size_t(store) * w),
               cells_.begin() + ptrdiff_t(size_t(store + 1) * w));
  rowids_.erase(rowids_.begin() + store);
  --rows_;
  if (filtered_) {
    visible_.erase(visible_.begin() + removed);
    for (auto& v : visible_)
      if (v > store) --v;
  }
  emit rowRemoved(removed);
  const int n = recordCount();
  cur_ = n == 0 ? -1 : std::min(removed, n - 1);
  eof_ = n == 0;
  emit currentChanged(cur_);
}

void Dataset::append() {
  requireOpen();
  requireEditable();
  state_ = State::Insert;
  edits_.clear();
}

void Dataset::edit() {
  requireEditable();
  requireCurrent();
  state_ = State::Edit;
  edits_.clear();
}

void Dataset::setField(int index, const Value& v) {
  requireOpen();
  if (index < 0 || index >= fieldCount())
    throw EngineError(QStringLiteral("字段序号 %1 超出范围").arg(index));
  if (state_ == State::Browse) edit();
  edits_[index] = toColumnType(v, types_[size_t(index)]);
}

void Dataset::setField(const QString& name, const Value& v) {
  requireOpen();
  const int i = fieldIndex(name);
  if (i < 0) throw EngineError(QStringLiteral("字段“%1”不存在").arg(name));
  setField(i, v);
}

void Dataset::writeRow(qint64 rowid, const QMap<int, Value>& values) {
  if (values.isEmpty()) return;
  QString sql = QStringLiteral("update [") + baseTable_ + QStringLiteral("] set ");
  Params p;
  int k = 0;
  for (auto it = values.begin(); it != values.end(); ++it, ++k) {
    if (k) sql += QStringLiteral(",");
    const QString pn = QStringLiteral("p") + QString::number(k);
    sql += QStringLiteral("[") + columns_.at(it.key()) + QStringLiteral("]=:") + pn;
    p.append({pn, it.value()});
  }
  sql += QStringLiteral(" where rowid=:rid");
  p.append({QStringLiteral("rid"), rowid});
  c_.execute(sql, p);
}

void Dataset::post() {
  requireOpen();
  if (state_ == State::Insert) {
    QString cols, vals;
    Params p;
    int k = 0;
    for (auto it = edits_.begin(); it != edits_.end(); ++it, ++k) {
      const QString pn = QStringLiteral("p") + QString::number(k);
      cols += (k ? QStringLiteral(",[") : QStringLiteral("[")) + columns_.at(it.key()) +
              QStringLiteral("]");
      vals += (k ? QStringLiteral(",:") : QStringLiteral(":")) + pn;
      p.append({pn, it.value()});
    }
    QString sql = QStringLiteral("insert into [") + baseTable_ + QStringLiteral("]");
    if (edits_.isEmpty())
      sql += QStringLiteral(" default values");
    else
      sql += QStringLiteral(" (") + cols + QStringLiteral(") values(") + vals + QStringLiteral(")");
    c_.execute(sql, p);
    const qint64 rid = c_.lastInsertRowId();
    state_ = State::Browse;
    edits_.clear();
    open();
    for (int i = 0; i < recordCount(); ++i)
      if (rowids_[size_t(rowIndex(i))] == rid) {
        setRecNo(i);
        break;
      }
    return;
  }
  if (state_ != State::Edit) return;
  requireCurrent();
  const int store = rowIndex(cur_);
  const qint64 rid = rowids_[size_t(store)];
  if (batch_) {
    auto& pend = pending_[rid];
    for (auto it = edits_.begin(); it != edits_.end(); ++it) pend[it.key()] = it.value();
  } else {
    writeRow(rid, edits_);
  }
  Value* row = rowPtr(store);
  for (auto it = edits_.begin(); it != edits_.end(); ++it) row[it.key()] = it.value();
  state_ = State::Browse;
  edits_.clear();
  emit rowChanged(cur_);
}

void Dataset::cancel() {
  state_ = State::Browse;
  edits_.clear();
}

void Dataset::setFilter(const Filter& f) {
  filter_ = f;
  if (open_ && filtered_) {
    bindFilter();
    applyFilter();
    emit reloaded();
  } else if (open_) {
    // Check the values now, so that a bad value fails where it is set.
    bound_ = filter_.bind(columns_, types_);
  }
}

void Dataset::setFiltered(bool on) {
  if (filtered_ == on) return;
  if (open_ && on) bound_ = filter_.bind(columns_, types_);
  filtered_ = on;
  if (open_) {
    applyFilter();
    emit reloaded();
  }
}

void Dataset::updateBatch() {
  if (state_ == State::Edit) post();
  if (pending_.isEmpty()) return;
  c_.transaction([&] {
    for (auto it = pending_.begin(); it != pending_.end(); ++it) writeRow(it.key(), it.value());
  });
  pending_.clear();
}

void Dataset::cancelBatch() {
  pending_.clear();
  if (open_) reopen();
}

}  // namespace engine
