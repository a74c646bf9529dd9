#pragma once

#include <QDialog>

#include "kit/context.h"

class QCheckBox;
class QLineEdit;
class DataGrid;
class TjbxxszsForm;

// The warning types and the reminder settings: how many days (and how many
// kilometres) ahead a warning is reminded, and whether the daily window
// shows after login.
class TyjlxszForm : public QDialog {
  Q_OBJECT

 public:
  explicit TyjlxszForm(AppContext& ctx, QWidget* parent = nullptr);

  // Opens the types and reads the settings into the boxes, then modally.
  void openWindow();
  // "保存": false when the box holds no storable number (nothing written).
  bool saveSettings();

  void setNameDialog(TjbxxszsForm* dialog) { nameDialog_ = dialog; }
  DataGrid* grid() const { return grid_; }
  QLineEdit* advanceBox() const { return advance_; }
  QLineEdit* distanceBox() const { return distance_; }
  QCheckBox* dailyBox() const { return daily_; }

 protected:
  void closeEvent(QCloseEvent* e) override;
  void reject() override;

 private:
  void addType();
  void changeType();
  void deleteType();

  AppContext& ctx_;
  DataGrid* grid_;
  QLineEdit* advance_;
  QLineEdit* distance_;
  QCheckBox* daily_;
  TjbxxszsForm* nameDialog_ = nullptr;
};
