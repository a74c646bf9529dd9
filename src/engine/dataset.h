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
// A dataset over a plain select of one table ("select * from [T] ...", or a
// list of bracketed columns) is editable: it reads each row's rowid beside
// the columns, so that delete and post address exactly that row.
class Dataset : public QObject {
  Q_OBJECT

 public:
  Dataset(Connection& connection, const QString& name, const QString& commandText = QString());
  ~Dataset() override;

  const QString& name() const { return name_; }
  Connection& connection() const { return c_; }

  void setCommandText(const QString& sql);
  const QString& commandText() const { return sql_; }
  void setParam(const QString& name, const Value& value);
  void clearParams() { params_.clear(); }
  const Params& params() const { return params_; }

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

  // Batch-optimistic mode: posted edits stay pending until updateBatch().
  void setBatchMode(bool on) { batch_ = on; }
  bool batchMode() const { return batch_; }
  bool hasPendingChanges() const { return !pending_.isEmpty(); }
  void updateBatch();
  void cancelBatch();

  bool isEditable() const { return !baseTable_.isEmpty(); }
  const QString& baseTable() const { return baseTable_; }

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
  void analyse();
  void load();
  void applyFilter();
  void bindFilter();
  void requireOpen() const;
  void requireCurrent() const;
  void requireEditable() const;
  int rowIndex(int visible) const { return filtered_ ? visible_[size_t(visible)] : visible; }
  const Value* rowPtr(int storeRow) const { return &cells_[size_t(storeRow) * columns_.size()]; }
  Value* rowPtr(int storeRow) { return &cells_[size_t(storeRow) * columns_.size()]; }
  void writeRow(qint64 rowid, const QMap<int, Value>& values);

  Connection& c_;
  QString name_;
  QString sql_;
  QString selectSql_;
  QString baseTable_;
  Params params_;
  bool open_ = false;

  QStringList columns_;
  std::vector<ColumnType> types_;
  std::vector<Value> cells_;
  std::vector<qint64> rowids_;
  std::vector<int> visible_;
  int rows_ = 0;

  Filter filter_;
  std::shared_ptr<const Filter::Bound> bound_;
  bool filtered_ = false;

  int cur_ = -1;
  bool eof_ = true;

  State state_ = State::Browse;
  QMap<int, Value> edits_;

  bool batch_ = false;
  QHash<qint64, QMap<int, Value>> pending_;
};

}  // namespace engine
