#pragma once

#include <QHash>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "engine/connection.h"
#include "engine/filter.h"
#include "engine/value.h"

namespace engine {

// A read/write cursor over the rows of one select on the shared connection:
// both the table datasets (fixed command text) and the parameterised
// queries of the data module. Rows are read into memory when the dataset
// opens; the client-side filter narrows what is visible without re-reading.
//
// A dataset declared over one table (setTable) is editable: it reads each
// row's key beside the columns, so that delete and post address exactly
// that row, and an insert reads back only the new row. When its filter is
// on, it reads only the matching rows (the filter becomes the statement's
// condition, with the same meaning as in memory); rows of equal order keep
// table order. Updates and deletes that find no row fail and change nothing.
class Dataset : public QObject {
  Q_OBJECT

 public:
  Dataset(Connection& connection, const QString& name, const QString& commandText = QString());
  ~Dataset() override;

  const QString& name() const { return name_; }
  Connection& connection() const { return c_; }

  void setCommandText(const QString& sql);
  // Declares the one table that the command text selects from, and its
  // key: an integer primary key column (the rowid), or empty for the
  // rowid. Only a declared dataset is editable.
  void setTable(const QString& table, const QString& keyColumn = QString());
  // Declares a table without an auto-number whose rows have a key column
  // of their own (a plate): a change or a delete addresses the row by its
  // key's value as the file held it when read, never by its rowid, which
  // the engine may give to another row after a delete. The select list
  // must give the key column.
  void setTableKeyedBy(const QString& table, const QString& keyColumn);
  // The key column of a dataset declared by setTableKeyedBy; empty for
  // the others. A row whose key is null cannot be addressed: changing or
  // deleting it throws, and the row stays as it is.
  QString valueKey() const { return keyByValue_ ? declaredKey_ : QString(); }
  const QString& commandText() const { return sql_; }
  void setParam(const QString& name, const Value& value);
  void clearParams() { params_.clear(); }
  const Params& params() const { return params_; }

  // open() and reopen() refuse, changing nothing, while batch edits are
  // pending: the rows read again might not be the ones edited. close()
  // gives the edits up.
  void open();
  void close();
  bool isOpen() const { return open_; }
  // Closes and reopens, keeping the filter and, where it still exists, the
  // current row.
  void reopen();
  // Runs the command text as a statement that returns no rows.
  int execute();

  // Columns of the open result.
  int fieldCount() const { return int(columns_.size()); }
  QString fieldName(int i) const { return columns_.at(i); }
  ColumnType fieldType(int i) const { return types_.at(size_t(i)); }
  int fieldIndex(const QString& name) const { return int(columns_.indexOf(name)); }
  const QStringList& fieldNames() const { return columns_; }

  // Cursor over the visible (filtered) rows.
  int recordCount() const;
  bool isEmpty() const { return recordCount() == 0; }
  int recNo() const { return cur_; }  // 0-based; -1 when empty
  void setRecNo(int row);
  void first();
  void next();
  void last();
  bool eof() const { return eof_; }

  // Fields of the current row (throws on a closed or empty dataset).
  Value field(const QString& name) const;
  Value field(int index) const;
  QString fieldText(const QString& name) const;
  // Any visible row, for grids and reports.
  const Value& value(int row, int col) const;
  QString displayText(int row, int col) const;
  qint64 rowId(int row) const;

  // Editing through the dataset (editable datasets only).
  void deleteCurrent();
  void append();
  void edit();
  void setField(const QString& name, const Value& v);
  void setField(int index, const Value& v);
  void post();
  void cancel();
  bool isEditing() const { return state_ != State::Browse; }

  // Client-side filter.
  void setFilter(const Filter& f);  // throws for a value that does not fit
  const Filter& filter() const { return filter_; }
  void setFiltered(bool on);
  bool isFiltered() const { return filtered_; }

  // Batch-optimistic mode: posted edits stay pending until updateBatch()
  // has written them and its transaction (or the caller's around it) has
  // committed; a rollback keeps them pending.
  void setBatchMode(bool on) { batch_ = on; }
  bool batchMode() const { return batch_; }
  bool hasPendingChanges() const { return !pending_.isEmpty(); }
  void updateBatch();
  void cancelBatch();

  bool isEditable() const { return !baseTable_.isEmpty(); }
  const QString& baseTable() const { return baseTable_; }
  bool isDeclared() const { return declared_; }
  // True while the rows in memory were read through the filter's condition.
  bool readsFiltered() const { return open_ && pushed_; }
  // The select that open() runs now, and its parameters (for tests and
  // benchmarks: the query plan).
  QString selectText() const;
  Params selectParams() const;

 signals:
  void opened();
  void closed();
  void reloaded();                 // rows or filter changed: views reset
  void aboutToRemoveRow(int row);  // a visible row is about to go
  void rowRemoved(int row);        // ... and has gone
  void rowChanged(int row);        // a visible row's values changed
  void currentChanged(int row);

 private:
  enum class State { Browse, Insert, Edit };
  struct Clauses {                  // top-level parts of the command text, as offsets
    int list = -1, listEnd = -1;    // the select list
    int from = -1, fromEnd = -1;    // "from ..." up to where / order / end
    int where = -1, whereEnd = -1;  // the condition, without "where"
    int order = -1, orderEnd = -1;  // the order terms, without "order by"
    int orderAt = -1;               // where "order by" starts
    bool limit = false;
  };
  void analyse();
  QString buildSelect(const QString& condition, bool tieBreak) const;
  QString rowSelect() const;  // one row by rowid, within the command's condition
  bool pushable() const;
  void load();
  void requery();
  void refilter();
  void applyFilter();
  void bindFilter();
  bool memFiltered() const { return filtered_ && !pushed_; }
  int storeOf(qint64 rid) const;
  int visibleOf(int store) const;
  int insertPosition(const Value* row, qint64 rid) const;
  void insertStore(const std::vector<Value>& row, qint64 rid);
  void removeStore(int store);
  void setStoreValues(int store, const QMap<int, Value>& values);
  [[noreturn]] void rowGone(qint64 rid);
  void requireOpen() const;
  void requireCurrent() const;
  void requireEditable() const;
  int rowIndex(int visible) const { return memFiltered() ? visible_[size_t(visible)] : visible; }
  const Value* rowPtr(int storeRow) const { return &cells_[size_t(storeRow) * columns_.size()]; }
  Value* rowPtr(int storeRow) { return &cells_[size_t(storeRow) * columns_.size()]; }
  struct PendingRow {
    Value key;  // the row's key as the file holds it
    QMap<int, Value> values;
  };
  Value fileKey(int store) const;
  QString keyCondition() const;
  void requireKey(const Value& key) const;
  int writeRow(const Value& key, const QMap<int, Value>& values);
  int deleteRow(const Value& key);
  void committed(int store, const QMap<int, Value>& changes);

  Connection& c_;
  QString name_;
  QString sql_;
  QString selectSql_;
  QString baseTable_;
  QString keyExpr_ = QStringLiteral("rowid");
  bool declared_ = false;
  bool keyByValue_ = false;  // rows addressed by declaredKey_'s value
  int keyCol_ = -1;          // its column in the select, when keyByValue_
  QString declaredTable_, declaredKey_;
  Clauses clauses_;
  struct OrderTerm {
    QString column;
    bool desc;
  };
  std::vector<OrderTerm> order_;  // empty when the order is not plain columns
  bool lastDesc_ = false;
  Params params_;
  bool open_ = false;

  QStringList columns_;
  std::vector<ColumnType> types_;
  std::vector<Value> cells_;
  std::vector<qint64> rowids_;
  std::vector<Value> keys_;  // per stored row, as in the file: when keyByValue_
  std::vector<int> visible_;
  int rows_ = 0;

  Filter filter_;
  std::shared_ptr<const Filter::Bound> bound_;
  bool filtered_ = false;
  bool pushed_ = false;

  int cur_ = -1;
  bool eof_ = true;

  State state_ = State::Browse;
  QMap<int, Value> edits_;

  bool batch_ = false;
  QHash<qint64, PendingRow> pending_;
};

}  // namespace engine
