/*
 * Shows a dataset's rows in a table view and keeps the view's current row and the dataset's cursor
 * on the same record. A row picked in the view goes to setRecNo(); a cursor moved elsewhere comes
 * back through syncFromDataset(). Both directions raise syncing_ while they work, so the echo of
 * one is not taken for a new move by the other.
 */
#include "kit/datagrid.h"

#include <QHeaderView>

#include "kit/celldelegate.h"

DataGrid::DataGrid(QWidget* parent) : QTableView(parent), model_(new DatasetModel(this)) {
  setModel(model_);
  setItemDelegate(new CellDelegate(this));
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setAlternatingRowColors(false);
  setShowGrid(true);
  setWordWrap(false);
  horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  horizontalHeader()->setSectionsMovable(false);
  horizontalHeader()->setHighlightSections(false);
  verticalHeader()->setDefaultSectionSize(20);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setFixedWidth(12);
  connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& cur) {
            engine::Dataset* ds = dataset();
            if (syncing_ || !ds || !cur.isValid()) return;
            syncing_ = true;
            ds->setRecNo(cur.row());
            syncing_ = false;
          });
  connect(this, &QTableView::doubleClicked, this, [this](const QModelIndex& idx) {
    if (idx.isValid()) emit rowActivated();
  });
  // A reset drops the view's current index, so the row is selected again from the dataset's
  // cursor.
  connect(model_, &QAbstractItemModel::modelReset, this, [this] {
    if (engine::Dataset* ds = dataset()) syncFromDataset(ds->recNo());
  });
}

void DataGrid::bind(engine::Dataset* ds) {
  // Without this the previously bound dataset would go on moving this grid's selection.
  disconnect(cursorLink_);
  model_->setDataset(ds);
  if (ds) {
    cursorLink_ = connect(ds, &engine::Dataset::currentChanged, this, &DataGrid::syncFromDataset);
    syncFromDataset(ds->recNo());
  }
}

void DataGrid::syncFromDataset(int row) {
  if (syncing_) return;
  syncing_ = true;
  if (row >= 0 && row < model_->rowCount()) {
    // The current cell goes to the first visible column: with widths {0, 80} that is column 1.
    // With every column hidden, std::min falls back on the last one.
    int col = 0;
    while (col < model_->columnCount() && isColumnHidden(col)) ++col;
    const QModelIndex idx = model_->index(row, std::min(col, model_->columnCount() - 1));
    selectionModel()->setCurrentIndex(
        idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  } else {
    selectionModel()->clearSelection();
  }
  syncing_ = false;
}

void DataGrid::setColumnWidths(const QVector<int>& widths) {
  // Needs the columns in place: before an open dataset is bound the model has none, and the widths
  // are dropped.
  for (int i = 0; i < widths.size() && i < model_->columnCount(); ++i) {
    if (widths[i] <= 0) {
      setColumnHidden(i, true);
    } else {
      setColumnHidden(i, false);
      setColumnWidth(i, widths[i]);
    }
  }
}

void DataGrid::centreTitles() {
  horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
}
