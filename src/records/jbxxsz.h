#pragma once

#include <QDialog>

#include "kit/context.h"
#include "kit/jbxxszs.h"

class QTabWidget;
class DataGrid;
namespace engine {
class Dataset;
}

// Maintenance of the five lookup lists of the vehicle entry form, one tab
// per list. Opened from the small buttons beside the entry form's lists.
class TjbxxszForm : public QDialog {
  Q_OBJECT

 public:
  explicit TjbxxszForm(AppContext& ctx, QWidget* parent = nullptr);

  // Opens the five datasets, shows the calling category's tab, modally.
  void openFor(int category);
  engine::Dataset& dataset(int category) const;
  int callingCategory() const { return calling_; }
  QTabWidget* tabs() const { return tabs_; }
  DataGrid* grid(int category) const;

  // The dialog that adds or renames an entry, and the entry form whose
  // list is refilled when the window closes.
  void setNameDialog(class TjbxxszsForm* dialog) { nameDialog_ = dialog; }
  void setEntryForm(class TcldaszForm* form) { entryForm_ = form; }

 protected:
  void closeEvent(QCloseEvent* e) override;
  void reject() override;

 private:
  void addName();
  void changeName();
  void deleteName();
  void closeByButton();
  void closeDatasets();

  AppContext& ctx_;
  QTabWidget* tabs_;
  QList<DataGrid*> grids_;
  int calling_ = 0;
  TjbxxszsForm* nameDialog_ = nullptr;
  TcldaszForm* entryForm_ = nullptr;
};
