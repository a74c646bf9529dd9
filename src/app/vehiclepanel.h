#pragma once

#include <QFrame>
#include <QMap>
#include <QVector>
#include <functional>
#include <memory>

#include "kit/context.h"
#include "kit/formspec.h"

class DataGrid;
class DateBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class RecordForm;
class TbyjlreportForm;
class TphotoForm;
class VehiclePicker;
class WarningCompletion;
namespace engine {
class Dataset;
}

// The main window's overview of one vehicle: the plate box and its
// buttons, the vehicle's archive details, the date range, and the record
// tabs below it (dispatches, refuelling, repairs over the range, and the
// vehicle's reminders due soon).
class VehiclePanel : public QFrame {
  Q_OBJECT

 public:
  // tabs: the main window's record tabs, four pages filled by the panel.
  VehiclePanel(AppContext& ctx, QTabWidget* tabs, QWidget* parent = nullptr);
  ~VehiclePanel() override;

  // Once after the data file is open: the default range, everything
  // empty, the first tab shown.
  void prepare();
  // Nothing shown, the tabs and today's reminders emptied; the range and
  // the chosen tab stay.
  void reset();
  // Shows the vehicle of this plate as stored: details, record tabs over
  // the range, today's reminders rebuilt.
  void load(const QString& plate);
  // A vehicle saved from the entry form opened here: shown as saved; after
  // an add the tabs and reminders are emptied.
  void takeSaved(const Record& vehicle, bool added);

  // The windows the buttons open, asked for when first needed.
  void setPicker(std::function<VehiclePicker*()> picker) { picker_ = std::move(picker); }
  void setVehicleForm(std::function<RecordForm*()> form) { form_ = std::move(form); }
  void setPhotoViewer(std::function<TphotoForm*()> viewer) { viewer_ = std::move(viewer); }
  void setCompletion(std::function<WarningCompletion*()> c) { completion_ = std::move(c); }
  // "已完成" on the tab "今日提醒": the current reminder done, the tabs
  // of reminders and of what was done read again. "打印" on the tab
  // "保养记录": the printed list of it.
  bool completeCurrent();
  void printHistory();

  QString shownPlate() const { return shown_; }
  QLineEdit* plateBox() const { return plate_; }
  QLabel* value(const QString& column) const { return values_.value(column); }
  // "当前里程：" of the shown vehicle: its current reading.
  QLabel* readingValue() const { return reading_; }
  DateBox* startDate() const { return start_; }
  DateBox* endDate() const { return end_; }
  QPushButton* button(const QString& caption) const;
  DataGrid* grid(int tab) const { return grids_.value(tab); }

 private:
  void build();
  void enterPlate();
  void requeryTabs();
  void openTab(int tab, const QString& plate, const QDate& from, const QDate& to);
  void emptyTabs();
  void emptyReminders();
  void rebuildReminders();
  void openHistory(const QString& plate);
  void showReading();
  void showValues(const Record& vehicle);
  void browse();
  void addVehicle();
  void changeVehicle();
  void showPhoto();
  bool gate(const QString& functionName);
  void warn(const QString& text);

  AppContext& ctx_;
  QTabWidget* tabs_;
  QLineEdit* plate_ = nullptr;
  QMap<QString, QLabel*> values_;
  QLabel* reading_ = nullptr;
  QMap<QString, QPushButton*> buttons_;
  DateBox* start_ = nullptr;
  DateBox* end_ = nullptr;
  QVector<DataGrid*> grids_;
  QString shown_;
  std::function<VehiclePicker*()> picker_;
  std::function<RecordForm*()> form_;
  std::function<TphotoForm*()> viewer_;
  std::function<WarningCompletion*()> completion_;
  std::unique_ptr<TbyjlreportForm> historyReport_;
};
