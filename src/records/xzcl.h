#pragma once

#include <QDialog>

#include "kit/context.h"
#include "kit/links.h"

class QLabel;
class QLineEdit;
class QPushButton;
class DataGrid;

// The vehicle picker: all vehicles with a live search by plate or driver.
// "选中" hands the chosen plate to the opener through chosen(); leaving
// any other way hands nothing.
class TxzclForm : public QDialog, public VehiclePicker {
  Q_OBJECT

 public:
  explicit TxzclForm(AppContext& ctx, QWidget* parent = nullptr);

  // Opens the list unfiltered and shows the picker modally. Returns the
  // chosen plate, or an empty text when the picker was left.
  QString pick();
  QString pickPlate(QWidget*) override { return pick(); }
  QLineEdit* searchBox() const { return search_; }
  DataGrid* grid() const { return grid_; }
  QPushButton* chooseButton() const { return choose_; }

 signals:
  void chosen(const QString& plate);

 protected:
  void closeEvent(QCloseEvent* e) override;
  void reject() override;

 private:
  void search(const QString& text);
  void choose();
  void leave();

  AppContext& ctx_;
  DataGrid* grid_;
  QLineEdit* search_;
  QPushButton* choose_;
  QString picked_;
};
