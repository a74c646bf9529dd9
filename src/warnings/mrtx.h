#pragma once

#include <QDialog>

#include "kit/context.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTimer;
class DataGrid;

// The daily reminder window: the due warnings of every vehicle, a
// reminder icon blinking beside them, and whether the window shows after
// login.
class TmrtxForm : public QDialog {
  Q_OBJECT

 public:
  explicit TmrtxForm(AppContext& ctx, QWidget* parent = nullptr);

  // After login: with the automatic window on, builds the list and shows
  // it (box ticked) when it holds a row; off, nothing happens.
  void remindAtLogin();
  // The tool bar's "今日提醒": builds and shows the list, also when empty,
  // the box at the stored setting.
  void remindFromToolBar();

  DataGrid* grid() const { return grid_; }
  QCheckBox* dailyBox() const { return daily_; }
  // "共 N 条": how many reminders the list holds.
  QLabel* countLabel() const { return count_; }
  QLabel* icon() const { return icon_; }
  QTimer* blinkTimer() const { return blink_; }

 protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void reject() override;

 private:
  // The list built afresh; false (and the engine's message shown) when the
  // build failed, the previous list then left as it was.
  bool build(qint64 advanceDays);
  void showList(bool dailyWindow);
  void closeByButton();

  AppContext& ctx_;
  QLabel* icon_;
  QTimer* blink_;
  DataGrid* grid_;
  QCheckBox* daily_;
  QLabel* count_;
};
