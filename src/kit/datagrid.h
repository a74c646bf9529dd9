#pragma once

#include <QTableView>
#include <QVector>

#include "kit/datasetmodel.h"

// A grid bound to a dataset: whole-row selection, never edited in place,
// centred titles, per-column widths (0 hides a column) and the shared cell
// drawing. The grid's current row follows the dataset's cursor and back.
class DataGrid : public QTableView {
  Q_OBJECT

 public:
  explicit DataGrid(QWidget* parent = nullptr);
  void bind(engine::Dataset* ds);
  engine::Dataset* dataset() const { return model_->dataset(); }
  DatasetModel* datasetModel() const { return model_; }
  // Widths by column position; 0 hides the column; columns beyond the list
  // keep their width.
  void setColumnWidths(const QVector<int>& widths);
  void centreTitles();

 signals:
  void rowActivated();  // double click on a row

 private:
  void syncFromDataset(int row);
  DatasetModel* model_;
  QMetaObject::Connection cursorLink_;
  bool syncing_ = false;
};
