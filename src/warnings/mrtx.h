#pragma once

#include <QDialog>
#include <functional>

#include "kit/context.h"
#include "logic/reminders.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTimer;
class DataGrid;
class WarningCompletion;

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
  // The done step behind "已完成", asked for when first needed.
  void setCompletion(std::function<WarningCompletion*()> c) { completion_ = std::move(c); }
  // "已完成" on the current row: the warning done, the list built again.
  bool completeCurrent();

 protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void reject() override;

 private:
  // The list built afresh; false (and the engine's message shown) when the
  // build failed, the previous list then left as it was.
  bool build(const logic::ReminderSettings& s);
  void showCount();
  void showList(bool dailyWindow);
  void closeByButton();

  AppContext& ctx_;
  QLabel* icon_;
  QTimer* blink_;
  DataGrid* grid_;
  QCheckBox* daily_;
  QLabel* count_;
  std::function<WarningCompletion*()> completion_;
};
