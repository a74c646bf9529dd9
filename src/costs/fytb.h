#pragma once

#include <QDate>
#include <QDialog>
#include <functional>
#include <memory>
#include <vector>

#include "costs/costtotals.h"
#include "kit/context.h"
#include "kit/export.h"
#include "reports/render/layout.h"
#include "reports/render/rows.h"

class DateBox;
class QChart;
class QChartView;
class QComboBox;
class QPicture;
class QPrinter;
class QPushButton;
class QTableWidget;
class QTabWidget;
class QToolButton;
class TysgcForm;

// 费用图表: over a period, where the money goes (the ten kinds as bars),
// the cost of each month (stacked by kind), a vehicle's fuel per 100 km by
// month, and each vehicle's cost per km; all from the cost totals month by
// month. Charts save as PNG and print through the preview as drawings.
class TfytbForm : public QDialog {
  Q_OBJECT

 public:
  enum View { Composition, Monthly, Consumption, PerKm };

  explicit TfytbForm(AppContext& ctx, QWidget* parent = nullptr);
  ~TfytbForm() override;

  // After the gate: the default period (the first day of the month eleven
  // months back to today), the plate list, empty views, shown modally.
  void openWindow();
  // "统计": the figures of the period, shown for the plate chosen.
  void compute();
  // Shows the figures of the plate chosen ("所有车辆": all vehicles).
  void showFigures();
  void savePicture();
  void print();
  void exportTable();

  void setProgressWindow(std::function<TysgcForm*()> window) { progress_ = std::move(window); }

  DateBox* startDate() const { return start_; }
  DateBox* endDate() const { return end_; }
  QComboBox* plates() const { return plates_; }
  QPushButton* computeButton() const { return compute_; }
  QToolButton* button(const QString& caption) const;
  QTabWidget* tabs() const { return tabs_; }
  QChart* chart(View view) const;
  QChartView* chartView(View view) const;
  QTableWidget* table() const { return table_; }
  const std::vector<costs::MonthTotals>& months() const { return months_; }

  // The shown chart recorded as a drawing, and the page that prints it.
  std::shared_ptr<const QPicture> chartPicture() const;
  reports::RenderedReport chartReport(const QSizeF& paperMm, const reports::Margins& margins) const;
  // What "导出" writes: the figures of the shown tab as it shows them.
  ExportTable shownTable() const;
  // "每公里费用" printed: the list and its rows in the table's order.
  reports::ReportLayout perKmLayout() const;
  reports::PlainRows perKmRows() const;

 private:
  QString chosenPlate() const;
  // The plate chosen or "所有车辆"; a chart's title: the view, the vehicle
  // and the period.
  QString who() const;
  QString heading(const QString& view) const;
  // The kinds by amount, largest first.
  static std::vector<size_t> compositionOrder(const costs::VehicleTotals& v);
  void showComposition(const costs::VehicleTotals& v);
  void showMonthly(const QString& plate);
  void showConsumption(const QString& plate);
  void showPerKm();
  View shownView() const;

  AppContext& ctx_;
  DateBox* start_;
  DateBox* end_;
  QComboBox* plates_;
  QPushButton* compute_;
  QList<QToolButton*> buttons_;
  QTabWidget* tabs_;
  QChartView* views_[3] = {};
  QTableWidget* table_;
  std::function<TysgcForm*()> progress_;
  std::unique_ptr<QPrinter> printer_;
  std::unique_ptr<QPrinter> listPrinter_;
  // The figures of the last "统计" and its period.
  std::vector<costs::MonthTotals> months_;
  QDate from_, to_;
};
