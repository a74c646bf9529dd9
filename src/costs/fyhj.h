#pragma once

#include <QDate>
#include <QDialog>
#include <functional>

#include "kit/context.h"

class DataGrid;
class DateBox;
class QPushButton;
class QToolButton;
class TfyhjreportForm;
class TysgcForm;

// The cost totals: every vehicle's ten cost kinds, their total and the fuel
// consumption per 100 km over a period, computed on "统计" into 费用合计
// and listed from there.
class TfyhjForm : public QDialog {
  Q_OBJECT

 public:
  explicit TfyhjForm(AppContext& ctx, QWidget* parent = nullptr);

  // After the gate: 费用合计 emptied, the default period, shown modally.
  void openWindow();
  // "统计": 费用合计 rebuilt for the period of the date boxes.
  void compute();
  void print();

  void setReport(TfyhjreportForm* report) { report_ = report; }
  void setProgressWindow(std::function<TysgcForm*()> window) { progress_ = std::move(window); }

  DataGrid* grid() const { return grid_; }
  DateBox* startDate() const { return start_; }
  DateBox* endDate() const { return end_; }
  QPushButton* computeButton() const { return compute_; }
  QToolButton* button(const QString& caption) const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void applyLayout();
  void exportRows();

  AppContext& ctx_;
  DataGrid* grid_;
  DateBox* start_;
  DateBox* end_;
  QPushButton* compute_;
  QList<QToolButton*> buttons_;
  TfyhjreportForm* report_ = nullptr;
  std::function<TysgcForm*()> progress_;
  // The period the listed figures were computed for; none before "统计".
  QDate from_, to_;
};
