/*
 * Holds the rows of one select in memory and carries edits between them and the data file. The
 * command text is cut into clauses so that a row key, a filter condition and a tie-break order can
 * be spliced in; load() runs the result and fills parallel vectors of cells, rowids and, for
 * tables keyed by value, file keys. Rows have two numberings: the store index into those vectors
 * and the visible index, which the cursor uses and which differs when a filter works in memory.
 * Direct edits reach the file first and memory after the commit, whereas batch edits show in
 * memory at once and wait in pending_.
 */
#include "engine/dataset.h"

#include <QPointer>
#include <algorithm>
#include <exception>

#include "engine/error.h"

namespace engine {

namespace {

const QString kRowIdColumn = QStringLiteral("__rowid__");
const QString kRowGone = QStringLiteral("该记录已被修改或删除，未保存任何内容。");
const QString kKeyNotUnique = QStringLiteral("数据文件中有多条记录的“%1”相同，未保存任何内容。");
const QString kKeyNull = QStringLiteral("此记录的“%1”为空，无法修改或删除，未保存任何内容。");

bool isWordChar(QChar c) {
  return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// The words of sql outside brackets, quotes and parentheses, with offsets.
struct Word {
  QString text;
  int at;
  int end;
};

// Skipping parentheses keeps the keywords of a subselect from being taken for clauses of the
// command. From "select a from t where b in (select c from u)" come select, a, from, t, where, b
// and in. The words are lowercased, but the offsets refer to the text as given.
std::vector<Word> topLevelWords(const QString& sql) {
  std::vector<Word> out;
  int depth = 0;
  const int n = int(sql.size());
  for (int i = 0; i < n;) {
    const QChar c = sql[i];
    if (c == u'[') {
      const int close = int(sql.indexOf(u']', i + 1));
      i = close < 0 ? n : close + 1;
    } else if (c == u'\'' || c == u'"') {
      // A doubled quote inside a literal is stepped over as a pair, so 'it''s' ends at its last
      // quote and not in the middle.
      int j = i + 1;
      while (j < n && !(sql[j] == c && (j + 1 >= n || sql[j + 1] != c))) j += sql[j] == c ? 2 : 1;
      i = j + 1;
    } else if (c == u'(') {
      ++depth;
      ++i;
    } else if (c == u')') {
      --depth;
      ++i;
    } else if (isWordChar(c)) {
      int j = i;
      while (j < n && isWordChar(sql[j])) ++j;
      if (depth == 0) out.push_back({sql.mid(i, j - i).toLower(), i, j});
      i = j;
    } else {
      ++i;
    }
  }
  return out;
}

}  // namespace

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

void Dataset::setTable(const QString& table, const QString& keyColumn) {
  if (open_) close();
  declared_ = !table.isEmpty();
  declaredTable_ = table;
  declaredKey_ = keyColumn;
  keyByValue_ = false;
  analyse();
}

// setTable analyses with keyByValue_ switched off, which would select the key column as the row
// key. The second analysis, with the flag set, puts rowid back in its place.
void Dataset::setTableKeyedBy(const QString& table, const QString& keyColumn) {
  setTable(table, keyColumn);
  keyByValue_ = !keyColumn.isEmpty();
  analyse();
}

// Offsets of -1 mean that a clause is absent. For "select a from t where b=1 order by c desc" the
// list runs from 6 to 9, from 9 to 16 with its keyword, the condition from 21 to 26 and the order
// terms from 34 to 41, the end of the text. Each clause ends where the next one begins, so the
// conditions below depend on the words coming in SQL order.
void Dataset::analyse() {
  Clauses k;
  const auto words = topLevelWords(sql_);
  const int n = int(sql_.size());
  for (size_t i = 0; i < words.size(); ++i) {
    const Word& w = words[i];
    if (w.text == QStringLiteral("select") && k.list < 0) {
      k.list = w.end;
    } else if (w.text == QStringLiteral("from") && k.list >= 0 && k.from < 0) {
      k.listEnd = w.at;
      k.from = w.at;
    } else if (w.text == QStringLiteral("where") && k.from >= 0 && k.where < 0) {
      k.fromEnd = w.at;
      k.where = w.end;
    } else if (w.text == QStringLiteral("order") && i + 1 < words.size() &&
               words[i + 1].text == QStringLiteral("by") && k.from >= 0) {
      if (k.fromEnd < 0) k.fromEnd = w.at;
      if (k.where >= 0 && k.whereEnd < 0) k.whereEnd = w.at;
      k.order = words[i + 1].end;
      k.orderAt = w.at;
    } else if (w.text == QStringLiteral("limit") || w.text == QStringLiteral("group")) {
      // One flag serves both limit and group: in either case a filter must not be pushed into the
      // select and no rowid tie-break may be added.
      k.limit = true;
      if (k.from >= 0 && k.fromEnd < 0) k.fromEnd = w.at;
      if (k.where >= 0 && k.whereEnd < 0) k.whereEnd = w.at;
      if (k.order >= 0 && k.orderEnd < 0) k.orderEnd = w.at;
    }
  }
  if (k.from >= 0 && k.fromEnd < 0) k.fromEnd = n;
  if (k.where >= 0 && k.whereEnd < 0) k.whereEnd = n;
  if (k.order >= 0 && k.orderEnd < 0) k.orderEnd = n;
  clauses_ = k;

  order_.clear();
  lastDesc_ = false;
  if (k.order >= 0) {
    // order_ is used to place new rows in memory, which works only for plain column names. One
    // expression such as ifnull(a,b) empties the whole list; lastDesc_ is kept, since buildSelect
    // still needs it for the tie-break.
    bool plain = true;
    for (QString term : sql_.mid(k.order, k.orderEnd - k.order).split(u',')) {
      term = term.trimmed();
      bool desc = false;
      if (term.endsWith(QStringLiteral(" desc"), Qt::CaseInsensitive)) {
        desc = true;
        term.chop(5);
      } else if (term.endsWith(QStringLiteral(" asc"), Qt::CaseInsensitive)) {
        term.chop(4);
      }
      term = term.trimmed();
      if (term.startsWith(u'[') && term.endsWith(u']')) term = term.mid(1, term.size() - 2);
      if (term.isEmpty() || term.contains(u'[') || term.contains(u' ') || term.contains(u'('))
        plain = false;
      order_.push_back({term, desc});
      lastDesc_ = desc;
    }
    if (!plain) order_.clear();
  }

  baseTable_.clear();
  keyExpr_ = QStringLiteral("rowid");
  if (declared_) {
    if (k.list < 0 || k.from < 0)
      throw EngineError(QStringLiteral("数据集 %1 的命令不是查询").arg(name_));
    baseTable_ = declaredTable_;
    // Memory tells rows apart by the rowid also when the file is addressed
    // by a key value.
    if (!declaredKey_.isEmpty() && !keyByValue_)
      keyExpr_ = QLatin1Char('[') + declaredKey_ + QLatin1Char(']');
  }
  selectSql_ = isEditable() ? buildSelect(QString(), declared_) : sql_;
}

// Builds the command again with the row key as first column, where selectWithRowIds expects it,
// and with condition joined to the command's own. The parentheses matter: "a=1 or b=2" with c=3
// must become "(a=1 or b=2) and c=3", or c=3 would restrict b=2 alone.
QString Dataset::buildSelect(const QString& condition, bool tieBreak) const {
  const Clauses& k = clauses_;
  QString sql = QStringLiteral("select ") + keyExpr_ + QStringLiteral(" AS [") + kRowIdColumn +
                QStringLiteral("], ") + sql_.mid(k.list, k.listEnd - k.list).trimmed() +
                QLatin1Char(' ') + sql_.mid(k.from, k.fromEnd - k.from).trimmed();
  const QString where =
      k.where >= 0 ? sql_.mid(k.where, k.whereEnd - k.where).trimmed() : QString();
  if (!where.isEmpty() && !condition.isEmpty())
    sql += QStringLiteral(" where (") + where + QStringLiteral(") and ") + condition;
  else if (!where.isEmpty() || !condition.isEmpty())
    sql += QStringLiteral(" where ") + (where.isEmpty() ? condition : where);
  // Without an order clause, the rest is what follows the condition or, lacking one, the from
  // clause: a group by or a limit, if there is one.
  const int tail = k.order >= 0 ? k.order : (k.where >= 0 ? k.whereEnd : k.fromEnd);
  const QString rest = sql_.mid(tail).trimmed();
  if (k.order >= 0) {
    // A clause between the condition and the order (group by) stays.
    const int afterCondition = k.where >= 0 ? k.whereEnd : k.fromEnd;
    if (afterCondition >= 0 && afterCondition < k.orderAt)
      sql += QLatin1Char(' ') + sql_.mid(afterCondition, k.orderAt - afterCondition).trimmed();
    sql += QStringLiteral(" order by ") + sql_.mid(k.order, k.orderEnd - k.order).trimmed();
    // Rows of equal order keys come in table order, however they are read.
    if (tieBreak && !k.limit)
      sql += lastDesc_ ? QStringLiteral(", rowid DESC") : QStringLiteral(", rowid");
    sql += QLatin1Char(' ') + sql_.mid(k.orderEnd).trimmed();
  } else {
    if (tieBreak && !k.limit) sql += QStringLiteral(" order by rowid");
    sql += QLatin1Char(' ') + rest;
  }
  return sql.trimmed();
}

// Reads one row by its rowid, still under the command's own condition, so that a new row which
// does not belong to this dataset gives no result. Needs the parameters of the command as well as
// __rid.
QString Dataset::rowSelect() const {
  const Clauses& k = clauses_;
  QString sql = QStringLiteral("select ") + keyExpr_ + QStringLiteral(" AS [") + kRowIdColumn +
                QStringLiteral("], ") + sql_.mid(k.list, k.listEnd - k.list).trimmed() +
                QStringLiteral(" from [") + baseTable_ + QStringLiteral("] where rowid=:__rid");
  const QString where =
      k.where >= 0 ? sql_.mid(k.where, k.whereEnd - k.where).trimmed() : QString();
  if (!where.isEmpty()) sql += QStringLiteral(" and (") + where + QLatin1Char(')');
  return sql;
}

// Tells whether the file can do the filtering. load(), selectText() and selectParams() all ask
// here, so the text and parameters reported match those that a load would use.
bool Dataset::pushable() const {
  // Grouped or limited rows are filtered as the select gives them.
  if (!declared_ || !filtered_ || !bound_ || clauses_.limit) return false;
  QString sql;
  Params p;
  return bound_->toSql(&sql, &p);
}

QString Dataset::selectText() const {
  if (!pushable()) return selectSql_;
  QString cond;
  Params p;
  bound_->toSql(&cond, &p);
  return buildSelect(cond, true);
}

Params Dataset::selectParams() const {
  Params p = params_;
  if (pushable()) {
    QString cond;
    bound_->toSql(&cond, &p);
  }
  return p;
}

// Takes effect at the next load; rows already in memory stay as they are.
void Dataset::setParam(const QString& name, const Value& value) {
  for (auto& p : params_)
    if (p.first == name) {
      p.second = value;
      return;
    }
  params_.append({name, value});
}

void Dataset::load() {
  QString sql = selectSql_;
  Params p = params_;
  // pushed_ records that memory holds just the matching rows. refilter() and insertStore() rely on
  // it after the filter itself has changed.
  pushed_ = false;
  if (pushable()) {
    QString cond;
    bound_->toSql(&cond, &p);
    sql = buildSelect(cond, true);
    pushed_ = true;
  }
  ResultSet rs = isEditable() ? c_.selectWithRowIds(sql, p) : c_.select(sql, p);
  rows_ = rs.rowCount();  // before the columns move out
  columns_ = std::move(rs.columns);
  types_ = std::move(rs.types);
  cells_ = std::move(rs.cells);
  rowids_ = std::move(rs.rowids);
  keys_.clear();
  keyCol_ = -1;
  // The file keys are copied before the pending edits are laid over the cells. A batch edit may
  // change the key column in memory, and the row must still be addressed by the value that the
  // file holds.
  if (keyByValue_) {
    keyCol_ = fieldIndex(declaredKey_);
    if (keyCol_ < 0)
      throw EngineError(
          QStringLiteral("数据集 %1 的命令没有读出字段“%2”").arg(name_, declaredKey_));
    keys_.reserve(size_t(rows_));
    for (int r = 0; r < rows_; ++r) keys_.push_back(rowPtr(r)[keyCol_]);
  }
  // Edits waiting for a batch update stay visible over the rows re-read.
  if (!pending_.isEmpty())
    for (int r = 0; r < rows_; ++r) {
      const auto it = pending_.constFind(rowids_[size_t(r)]);
      if (it == pending_.constEnd()) continue;
      for (auto e = it->values.begin(); e != it->values.end(); ++e) rowPtr(r)[e.key()] = e.value();
    }
}

void Dataset::open() {
  // close() drops pending edits, so they are checked for before anything is closed.
  if (!pending_.isEmpty())
    throw EngineError(QStringLiteral("数据集 %1 还有未保存的更改，不能重新读取。").arg(name_));
  if (open_) close();
  if (!c_.isConnected()) throw EngineError(QStringLiteral("数据库未连接"));
  std::exception_ptr bindError;
  if (filtered_ && declared_) {
    // The filter is bound before the read, to the columns the select gives.
    const ResultSet shape = c_.describe(selectSql_, isEditable());
    try {
      bound_ = filter_.bind(shape.columns, shape.types);
    } catch (const EngineError&) {
      // A filter that does not fit is switched off and the open goes on with all rows. The error
      // is thrown again at the very end, so a caller can get an exception from a dataset that is
      // open and usable.
      filtered_ = false;
      bound_.reset();
      bindError = std::current_exception();
    }
  }
  load();
  open_ = true;
  state_ = State::Browse;
  edits_.clear();
  emit opened();
  // Without a declared table the filter works on the rows in memory, so it is bound to the columns
  // that the load has just given.
  if (filtered_ && !declared_) bindFilter();
  applyFilter();
  emit reloaded();
  if (bindError) std::rethrow_exception(bindError);
}

// Reads again without closing: the closed and opened signals are not sent. An edit in progress is
// dropped and the cursor goes to the first row, while pending batch edits are laid over the new
// rows by load().
void Dataset::requery() {
  load();
  state_ = State::Browse;
  edits_.clear();
  applyFilter();
  emit reloaded();
}

void Dataset::refilter() {
  // A declared dataset reads the matching rows; otherwise the rows in
  // memory are narrowed.
  if (pushable() || pushed_) {
    requery();
  } else {
    applyFilter();
    emit reloaded();
  }
}

void Dataset::bindFilter() {
  // A filter whose values do not fit the columns stays switched off, and
  // the view shows every row again.
  try {
    bound_ = filter_.bind(columns_, types_);
  } catch (...) {
    filtered_ = false;
    bound_.reset();
    refilter();
    throw;
  }
}

// Also discards unsaved batch edits. The flag is cleared first, so that recordCount() already
// answers 0 to the receivers of the signals.
void Dataset::close() {
  if (!open_) return;
  open_ = false;
  columns_.clear();
  types_.clear();
  cells_.clear();
  cells_.shrink_to_fit();
  rowids_.clear();
  rowids_.shrink_to_fit();
  keys_.clear();
  keys_.shrink_to_fit();
  visible_.clear();
  rows_ = 0;
  pushed_ = false;
  cur_ = -1;
  eof_ = true;
  state_ = State::Browse;
  edits_.clear();
  pending_.clear();
  emit closed();
  emit reloaded();
}

void Dataset::reopen() {
  // Visible indexes may differ after the read, so the row is remembered by its rowid. If it is no
  // longer found, the cursor stays on the first row, where open() put it.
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

// Runs the command as written, without the row key, the filter or the tie-break.
int Dataset::execute() {
  if (open_) close();
  return c_.execute(sql_, params_);
}

// visible_ is filled in ascending store order, which the binary searches in visibleOf() and
// insertStore() need. No signal is sent from here; the callers send reloaded afterwards.
void Dataset::applyFilter() {
  visible_.clear();
  if (memFiltered() && bound_) {
    for (int r = 0; r < rows_; ++r)
      if (bound_->matches(rowPtr(r))) visible_.push_back(r);
  }
  const int n = recordCount();
  cur_ = n > 0 ? 0 : -1;
  eof_ = n == 0;
}

int Dataset::recordCount() const {
  if (!open_) return 0;
  return memFiltered() ? int(visible_.size()) : rows_;
}

// An index out of range is ignored. Moving to a row cancels an unposted edit or insert instead of
// saving it, so post() must come first.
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
    // The cursor stays on the last row and only eof_ changes: with three rows, next() from row 2
    // leaves cur_ at 2. A loop over the rows must therefore test for the end and not watch the
    // position.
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
  // A new row has no place in memory yet, so this comes before the check for a current row, which
  // would fail in an empty dataset. Fields not yet set read as null.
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

// Takes a visible index and does no range check; the caller keeps row and col within the counts.
const Value& Dataset::value(int row, int col) const {
  return rowPtr(rowIndex(row))[col];
}

QString Dataset::displayText(int row, int col) const {
  return engine::displayText(value(row, col), types_[size_t(col)]);
}

qint64 Dataset::rowId(int row) const {
  return isEditable() ? rowids_[size_t(rowIndex(row))] : -1;
}

int Dataset::storeOf(qint64 rid) const {
  for (int r = 0; r < rows_; ++r)
    if (rowids_[size_t(r)] == rid) return r;
  return -1;
}

// Gives -1 for a row that the filter hides. With visible_ {1, 4, 7}, store 4 is visible row 1 and
// store 5 gives -1.
int Dataset::visibleOf(int store) const {
  if (!memFiltered()) return store;
  const auto it = std::lower_bound(visible_.begin(), visible_.end(), store);
  return it != visible_.end() && *it == store ? int(it - visible_.begin()) : -1;
}

void Dataset::removeStore(int store) {
  const int removed = visibleOf(store);
  // Announced while the row is still there, with rowRemoved following once it is gone. Removing a
  // hidden row sends neither signal and leaves the cursor alone, as visible indexes do not change.
  if (removed >= 0) emit aboutToRemoveRow(removed);
  const size_t w = columns_.size();
  cells_.erase(cells_.begin() + ptrdiff_t(size_t(store) * w),
               cells_.begin() + ptrdiff_t(size_t(store + 1) * w));
  rowids_.erase(rowids_.begin() + store);
  if (keyByValue_) keys_.erase(keys_.begin() + store);
  --rows_;
  if (memFiltered()) {
    if (removed >= 0) visible_.erase(visible_.begin() + removed);
    // The store indexes behind the erased row have all moved down by one.
    for (auto& v : visible_)
      if (v > store) --v;
  }
  if (removed < 0) return;
  emit rowRemoved(removed);
  const int n = recordCount();
  // The cursor keeps to its row when an earlier one goes. When the current row itself goes, the
  // next one takes its index, or the new last one: of five rows with cur_ at 4, removing row 4
  // leaves cur_ at 3.
  if (removed < cur_) --cur_;
  cur_ = n == 0 ? -1 : std::min(cur_, n - 1);
  eof_ = n == 0;
  emit currentChanged(cur_);
}

// The filter and the order are not applied again: an edited row keeps its place and stays visible
// until the next filtering or load, even if it no longer matches.
void Dataset::setStoreValues(int store, const QMap<int, Value>& values) {
  Value* row = rowPtr(store);
  for (auto it = values.begin(); it != values.end(); ++it) row[it.key()] = it.value();
  const int v = visibleOf(store);
  if (v >= 0) emit rowChanged(v);
}

namespace {

// SQLite's order of stored values: null, numbers, texts (dates are texts),
// texts by their UTF-8 bytes.
int orderCompare(const Value& a, const Value& b) {
  const auto rank = [](const Value& v) {
    if (v.isNull() || !v.isValid()) return 0;
    switch (v.typeId()) {
      case QMetaType::Bool:
      case QMetaType::Int:
      case QMetaType::LongLong:
      case QMetaType::Double:
        return 1;
      default:
        return 2;
    }
  };
  const int ra = rank(a), rb = rank(b);
  if (ra != rb) return ra < rb ? -1 : 1;
  if (ra == 0) return 0;
  if (ra == 1) {
    const double x = a.toDouble(), y = b.toDouble();
    return x < y ? -1 : (y < x ? 1 : 0);
  }
  const auto text = [](const Value& v) { return displayText(v, ColumnType::Unknown).toUtf8(); };
  const QByteArray x = text(a), y = text(b);
  return x < y ? -1 : (y < x ? 1 : 0);
}

}  // namespace

// Finds where the select would have put the row, by binary search with the same tie-break by rowid
// as buildSelect. With stored keys 10, 20, 20, 30 ascending, a new 20 with the highest rowid goes
// to index 3. A command without an order clause compares rowids alone; an order column that is not
// among the fields puts the row at the end.
int Dataset::insertPosition(const Value* row, qint64 rid) const {
  if (order_.empty() && clauses_.order >= 0) return rows_;  // not plain columns: at the end
  std::vector<std::pair<int, bool>> keys;
  for (const auto& t : order_) {
    const int c = fieldIndex(t.column);
    if (c < 0) return rows_;
    keys.push_back({c, t.desc});
  }
  // The first stored row that sorts after the new one.
  const auto after = [&](int r) {
    const Value* other = rowPtr(r);
    for (const auto& [c, desc] : keys) {
      const int x = orderCompare(other[c], row[c]);
      if (x != 0) return desc ? x < 0 : x > 0;
    }
    const qint64 o = rowids_[size_t(r)];
    return lastDesc_ ? o < rid : o > rid;
  };
  int lo = 0, hi = rows_;
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    if (after(mid))
      hi = mid;
    else
      lo = mid + 1;
  }
  return lo;
}

void Dataset::insertStore(const std::vector<Value>& row, qint64 rid) {
  const bool shown = !filtered_ || !bound_ || bound_->matches(row.data());
  if (pushed_ && !shown) return;  // the rows in memory are the matching ones
  const int pos = insertPosition(row.data(), rid);
  cells_.insert(cells_.begin() + ptrdiff_t(size_t(pos) * columns_.size()), row.begin(), row.end());
  rowids_.insert(rowids_.begin() + pos, rid);
  if (keyByValue_) keys_.insert(keys_.begin() + pos, row[size_t(keyCol_)]);
  ++rows_;
  int at = pos;
  if (memFiltered()) {
    // First the indexes from pos on move up, then pos is put in: {1, 4} with pos 2 becomes {1, 5}
    // and then {1, 2, 5}, making the new row visible row 1.
    for (auto& v : visible_)
      if (v >= pos) ++v;
    const auto it = std::lower_bound(visible_.begin(), visible_.end(), pos);
    at = int(it - visible_.begin());
    if (!shown) return;  // kept, but outside the filter: nothing visible changed
    visible_.insert(it, pos);
  }
  // Receivers hear of the new set of rows before the cursor moves to the inserted one.
  emit reloaded();
  if (shown) cur_ = at;
  const int n = recordCount();
  if (cur_ >= n) cur_ = n - 1;
  eof_ = n == 0;
  emit currentChanged(cur_);
}

// Does not return: after tidying memory it throws, so callers need no return after it.
void Dataset::rowGone(qint64 rid) {
  // The file no longer holds the row: neither does memory.
  pending_.remove(rid);
  const int store = storeOf(rid);
  if (store >= 0) removeStore(store);
  throw EngineError(kRowGone);
}

void Dataset::deleteCurrent() {
  requireEditable();
  requireCurrent();
  if (state_ != State::Browse) cancel();
  const int store = rowIndex(cur_);
  const qint64 rid = rowids_[size_t(store)];
  if (deleteRow(fileKey(store)) == 0) rowGone(rid);
  // Memory follows once the file holds the change (at once outside a
  // transaction; never when it rolls back).
  c_.afterCommit([this, alive = QPointer<Dataset>(this), rid] {
    // The commit may come much later than this call. By then the dataset may be destroyed or
    // closed and the rows may have moved, so the row is looked up again by rowid and not by the
    // old store index.
    if (!alive || !open_) return;
    pending_.remove(rid);
    const int at = storeOf(rid);
    if (at >= 0) removeStore(at);
  });
}

// Nothing is shown or written until post(). Fields left unset are not named in the insert, so the
// table's defaults apply to them.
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
  // Setting a field while browsing starts an edit by itself. It must happen before the value is
  // stored, because edit() clears edits_.
  if (state_ == State::Browse) edit();
  edits_[index] = toColumnType(v, types_[size_t(index)]);
}

void Dataset::setField(const QString& name, const Value& v) {
  requireOpen();
  const int i = fieldIndex(name);
  if (i < 0) throw EngineError(QStringLiteral("字段“%1”不存在").arg(name));
  setField(i, v);
}

// The value that finds the row in the file: the key as last read or committed, or the rowid. It
// has to match the column that keyCondition() names.
Value Dataset::fileKey(int store) const {
  return keyByValue_ ? keys_[size_t(store)] : Value(rowids_[size_t(store)]);
}

QString Dataset::keyCondition() const {
  return (keyByValue_ ? QLatin1Char('[') + declaredKey_ + QLatin1Char(']') : keyExpr_) +
         QStringLiteral("=:rid");
}

// A null key matches no row, although the file holds it: refused before
// anything is written, so that the row is not taken for gone.
void Dataset::requireKey(const Value& key) const {
  if (key.isNull() || !key.isValid()) throw EngineError(kKeyNull.arg(declaredKey_));
}

// Returns how many rows changed, where 0 tells the caller that the row is gone; with nothing to
// write it returns 1 so as not to give that impression. Two edits give "update [t] set
// [a]=:p0,[b]=:p1 where rowid=:rid". The select's column names are used as the table's, so an
// edited column must carry its real name.
int Dataset::writeRow(const Value& key, const QMap<int, Value>& values) {
  if (values.isEmpty()) return 1;
  QString sql = QStringLiteral("update [") + baseTable_ + QStringLiteral("] set ");
  Params p;
  int k = 0;
  for (auto it = values.begin(); it != values.end(); ++it, ++k) {
    if (k) sql += QStringLiteral(",");
    const QString pn = QStringLiteral("p") + QString::number(k);
    sql += QStringLiteral("[") + columns_.at(it.key()) + QStringLiteral("]=:") + pn;
    p.append({pn, it.value()});
  }
  sql += QStringLiteral(" where ") + keyCondition();
  p.append({QStringLiteral("rid"), key});
  if (!keyByValue_) return c_.execute(sql, p);
  requireKey(key);
  // A key value may stand on more than one row of a file written elsewhere:
  // then nothing changes.
  int changed = 0;
  // The count is known only after the statement has run, so the exception is what undoes it.
  // Inside another transaction the rollback comes when the exception reaches the outermost one, so
  // it must not be swallowed on the way.
  c_.transaction([&] {
    changed = c_.execute(sql, p);
    if (changed > 1) throw EngineError(kKeyNotUnique.arg(declaredKey_));
  });
  return changed;
}

int Dataset::deleteRow(const Value& key) {
  const QString sql =
      QStringLiteral("delete from [") + baseTable_ + QStringLiteral("] where ") + keyCondition();
  const Params p{{QStringLiteral("rid"), key}};
  if (!keyByValue_) return c_.execute(sql, p);
  requireKey(key);
  int changed = 0;
  // Same rule as in writeRow: more than one row hit by the key value throws, and the deletion is
  // rolled back.
  c_.transaction([&] {
    changed = c_.execute(sql, p);
    if (changed > 1) throw EngineError(kKeyNotUnique.arg(declaredKey_));
  });
  return changed;
}

// Memory takes changes that the file now holds.
void Dataset::committed(int store, const QMap<int, Value>& changes) {
  // Later writes address the row by keys_, so a changed key column has to be carried over here as
  // well as into the cells.
  if (keyByValue_ && changes.contains(keyCol_)) keys_[size_t(store)] = changes.value(keyCol_);
  setStoreValues(store, changes);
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
    // Read straight after the insert, since another insert on the connection would replace it.
    const qint64 rid = c_.lastInsertRowId();
    state_ = State::Browse;
    edits_.clear();
    // Read back the new row alone, as the file holds it; a row outside the
    // command's own condition is not one of this dataset's rows.
    Params q = params_;
    q.append({QStringLiteral("__rid"), rid});
    ResultSet rs = c_.selectWithRowIds(rowSelect(), q);
    if (rs.rowCount() == 0) return;
    const qint64 key = rs.rowids.front();
    c_.afterCommit([this, alive = QPointer<Dataset>(this), key, row = std::move(rs.cells)] {
      // If the dataset was read again inside the transaction, the row is already in memory and
      // must not be added twice.
      if (alive && open_ && storeOf(key) < 0) insertStore(row, key);
    });
    return;
  }
  if (state_ != State::Edit) return;
  requireCurrent();
  const int store = rowIndex(cur_);
  const qint64 rid = rowids_[size_t(store)];
  const QMap<int, Value> changes = edits_;
  if (batch_) {
    // Looked up before pending_[rid] below creates the entry. The key is taken at the first edit
    // of the row and kept for the later ones, which only add or replace values.
    const bool first = !pending_.contains(rid);
    PendingRow& pend = pending_[rid];
    if (first) pend.key = fileKey(store);
    for (auto it = changes.begin(); it != changes.end(); ++it) pend.values[it.key()] = it.value();
    state_ = State::Browse;
    edits_.clear();
    setStoreValues(store, changes);
    return;
  }
  // If the write throws, the edit state and its values are still there, so the caller can correct
  // them and post again. They are given up only when the row is gone or the write has succeeded.
  if (writeRow(fileKey(store), changes) == 0) {
    cancel();
    rowGone(rid);
  }
  state_ = State::Browse;
  edits_.clear();
  c_.afterCommit([this, alive = QPointer<Dataset>(this), rid, changes] {
    if (!alive || !open_) return;
    const int at = storeOf(rid);
    if (at >= 0) committed(at, changes);
  });
}

void Dataset::cancel() {
  state_ = State::Browse;
  edits_.clear();
}

void Dataset::setFilter(const Filter& f) {
  filter_ = f;
  if (open_ && filtered_) {
    bindFilter();
    refilter();
  } else if (open_) {
    // Check the values now, so that a bad value fails where it is set.
    bound_ = filter_.bind(columns_, types_);
  }
}

void Dataset::setFiltered(bool on) {
  if (filtered_ == on) return;
  // Bound before the switch is set: if the values do not fit, the exception leaves the filter off
  // and the rows unchanged.
  if (open_ && on) bound_ = filter_.bind(columns_, types_);
  filtered_ = on;
  if (open_) refilter();
}

void Dataset::updateBatch() {
  // An edit still open joins the batch first; a row being appended is not posted here.
  if (state_ == State::Edit) post();
  if (pending_.isEmpty()) return;
  qint64 gone = -1;
  // The copy fixes what this run writes, so that the action after the commit can tell these values
  // from edits made in the meantime.
  const QHash<qint64, PendingRow> written = pending_;
  try {
    c_.transaction([&] {
      // One failing row throws out of the transaction, and the rows written before it are taken
      // back too.
      for (auto it = written.begin(); it != written.end(); ++it) {
        const int changed = writeRow(it->key, it->values);
        if (changed == 0) {
          gone = it.key();
          throw EngineError(kRowGone);
        }
        if (changed > 1) throw EngineError(kKeyNotUnique.arg(declaredKey_));
      }
      // The edits leave the batch once the file holds them; a rollback,
      // also of a transaction around this one, keeps them pending.
      c_.afterCommit([this, alive = QPointer<Dataset>(this), written] {
        if (!alive) return;
        for (auto w = written.begin(); w != written.end(); ++w) {
          const int store = open_ ? storeOf(w.key()) : -1;
          if (keyByValue_ && store >= 0 && w->values.contains(keyCol_))
            keys_[size_t(store)] = w->values.value(keyCol_);
          const auto p = pending_.find(w.key());
          if (p == pending_.end()) continue;
          // Edits made since stay, to be written at the next update.
          for (auto v = w->values.begin(); v != w->values.end(); ++v)
            if (p->values.value(v.key()) == v.value()) p->values.remove(v.key());
          // Edits that remain for this row must find it under the key just written.
          if (keyByValue_ && w->values.contains(keyCol_)) p->key = w->values.value(keyCol_);
          if (p->values.isEmpty()) pending_.erase(p);
        }
      });
    });
  } catch (...) {
    // Nothing was written; the other edits stay pending. A row that the
    // file no longer holds leaves memory too.
    if (gone >= 0) {
      pending_.remove(gone);
      const int store = storeOf(gone);
      if (store >= 0) removeStore(store);
    }
    throw;
  }
}

void Dataset::cancelBatch() {
  // The edits go first, because open() refuses to run while some are pending. Reading again then
  // brings back the file's values, on the same row if it still exists.
  pending_.clear();
  if (open_) reopen();
}

}  // namespace engine
