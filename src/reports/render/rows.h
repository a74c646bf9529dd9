#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "engine/value.h"

namespace engine {
class Dataset;
}

namespace reports {

// The rows a report walks, in order: the visible rows of a dataset, or
// plain rows built in code.
class RowSource {
 public:
  virtual ~RowSource() = default;
  virtual int rowCount() const = 0;
  virtual int fieldIndex(const QString& name) const = 0;  // -1 when unknown
  virtual engine::ColumnType fieldType(int field) const = 0;
  virtual engine::Value value(int row, int field) const = 0;
  virtual QString displayText(int row, int field) const = 0;
};

// The visible rows of a dataset with its filter, as the dataset shows them.
class DatasetRows final : public RowSource {
 public:
  explicit DatasetRows(const engine::Dataset& ds) : ds_(ds) {}
  int rowCount() const override;
  int fieldIndex(const QString& name) const override;
  engine::ColumnType fieldType(int field) const override;
  engine::Value value(int row, int field) const override;
  QString displayText(int row, int field) const override;

 private:
  const engine::Dataset& ds_;
};

class PlainRows final : public RowSource {
 public:
  explicit PlainRows(QStringList fields, std::vector<engine::ColumnType> types = {});
  void addRow(std::vector<engine::Value> values);

  int rowCount() const override { return int(rows_.size()); }
  int fieldIndex(const QString& name) const override { return int(fields_.indexOf(name)); }
  engine::ColumnType fieldType(int field) const override;
  engine::Value value(int row, int field) const override;
  QString displayText(int row, int field) const override;

 private:
  QStringList fields_;
  std::vector<engine::ColumnType> types_;
  std::vector<std::vector<engine::Value>> rows_;
};

}  // namespace reports
