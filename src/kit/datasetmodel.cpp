/*
 * Feeds a table view from a dataset without copying its cells: only the row and column counts are
 * kept here, and data() asks the dataset for each cell. setDataset() turns the dataset's signals
 * into model resets, row removals and data changes. The counts change only between the matching
 * begin and end calls, as Qt requires of a model.
 */
#include "kit/datasetmodel.h"

DatasetModel::DatasetModel(QObject* parent) : QAbstractTableModel(parent) {}

void DatasetModel::setDataset(engine::Dataset* ds) {
  for (const auto& l : links_) disconnect(l);
  links_.clear();
  ds_ = ds;
  if (ds) {
    links_ << connect(ds, &engine::Dataset::reloaded, this, &DatasetModel::resetFromDataset);
    // Opens a removal that the rowRemoved handler below closes; Qt needs the two calls in pairs,
    // with rows_ lowered in between.
    links_ << connect(ds, &engine::Dataset::aboutToRemoveRow, this,
                      [this](int row) { beginRemoveRows(QModelIndex(), row, row); });
    links_ << connect(ds, &engine::Dataset::rowRemoved, this, [this](int) {
      const engine::Dataset* d = ds_.data();
      rows_ = d ? d->recordCount() : 0;
      endRemoveRows();
    });
    links_ << connect(ds, &engine::Dataset::rowChanged, this, [this](int row) {
      emit dataChanged(index(row, 0), index(row, std::max(0, cols_ - 1)));
    });
  }
  resetFromDataset();
}

void DatasetModel::resetFromDataset() {
  beginResetModel();
  const engine::Dataset* d = ds_.data();
  // A closed dataset shows as an empty table.
  rows_ = d && d->isOpen() ? d->recordCount() : 0;
  cols_ = d && d->isOpen() ? d->fieldCount() : 0;
  endResetModel();
}

int DatasetModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : rows_;
}

int DatasetModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : cols_;
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const {
  const engine::Dataset* d = ds_.data();
  // ds_ becomes null when the dataset is destroyed, while rows_ still holds the old count; such
  // cells come out blank.
  if (!d || !index.isValid() || index.row() >= rows_ || index.column() >= cols_) return QVariant();
  if (role == Qt::DisplayRole) {
    // Only the display text is replaced; RawRole still returns the null.
    if (derived_ && d->value(index.row(), index.column()).isNull() &&
        d->fieldName(index.column()) == derivedColumn_)
      return derived_(*d, index.row());
    return d->displayText(index.row(), index.column());
  }
  if (role == RawRole) return d->value(index.row(), index.column());
  return QVariant();
}

void DatasetModel::setDerivedText(const QString& column, DerivedText text) {
  derivedColumn_ = column;
  derived_ = std::move(text);
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const {
  const engine::Dataset* d = ds_.data();
  if (orientation == Qt::Horizontal && d && section < cols_) {
    if (role == Qt::DisplayRole) return d->fieldName(section);
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
  }
  // The base class would number the rows here.
  if (orientation == Qt::Vertical && role == Qt::DisplayRole) return QString();
  return QAbstractTableModel::headerData(section, orientation, role);
}
