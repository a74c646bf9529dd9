/*
 * Forwards row and field reads to a dataset, or answers them from rows held in memory that are
 * kept as wide as their field list.
 */
#include "reports/render/rows.h"

#include "engine/dataset.h"

namespace reports {

int DatasetRows::rowCount() const {
  return ds_.recordCount();
}

int DatasetRows::fieldIndex(const QString& name) const {
  // On a closed dataset every name counts as unknown, and the dataset is not searched.
  return ds_.isOpen() ? ds_.fieldIndex(name) : -1;
}

engine::ColumnType DatasetRows::fieldType(int field) const {
  return ds_.fieldType(field);
}

engine::Value DatasetRows::value(int row, int field) const {
  return ds_.value(row, field);
}

QString DatasetRows::displayText(int row, int field) const {
  return ds_.displayText(row, field);
}

PlainRows::PlainRows(QStringList fields, std::vector<engine::ColumnType> types)
    : fields_(std::move(fields)), types_(std::move(types)) {
  // With three fields and one type, the last two become Unknown; surplus types are dropped.
  types_.resize(size_t(fields_.size()), engine::ColumnType::Unknown);
}

void PlainRows::addRow(std::vector<engine::Value> values) {
  values.resize(size_t(fields_.size()));
  rows_.push_back(std::move(values));
}

engine::ColumnType PlainRows::fieldType(int field) const {
  return types_.at(size_t(field));
}

engine::Value PlainRows::value(int row, int field) const {
  // at() throws std::out_of_range for a bad index; a negative one becomes a huge size_t and throws
  // too.
  return rows_.at(size_t(row)).at(size_t(field));
}

QString PlainRows::displayText(int row, int field) const {
  return engine::displayText(value(row, field), fieldType(field));
}

}  // namespace reports
