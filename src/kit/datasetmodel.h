#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <functional>

#include "engine/dataset.h"

// A read-only table model over the visible rows of a dataset: display text
// in the display role, raw values in the sort role (Qt::UserRole). Reads
// the dataset only for the cells a view paints, so a grid over 100,000
// rows stays fast.
class DatasetModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  static constexpr int RawRole = Qt::UserRole;

  explicit DatasetModel(QObject* parent = nullptr);
  void setDataset(engine::Dataset* ds);
  engine::Dataset* dataset() const { return ds_.data(); }
  // The display text of one column made from its row when the column holds
  // null (a status the list leaves to its reader); none: the stored text.
  using DerivedText = std::function<QString(const engine::Dataset&, int row)>;
  void setDerivedText(const QString& column, DerivedText text);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

 private:
  void resetFromDataset();
  QPointer<engine::Dataset> ds_;
  QString derivedColumn_;
  DerivedText derived_;
  int rows_ = 0;
  int cols_ = 0;
  QList<QMetaObject::Connection> links_;
};
