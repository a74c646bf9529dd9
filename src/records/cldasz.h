#pragma once

#include <QDialog>
#include <QMap>

#include "kit/context.h"
#include "kit/entryform.h"
#include "kit/links.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class PhotoPane;
class MoneyEdit;
class DateBox;

// The vehicle entry form: adds a vehicle or changes one. Opened by the
// vehicle archive (caller mode 1) and by the main window's vehicle panel
// (caller mode 2), to which it hands the saved values.
class RegisterWindow;
class TjbxxszForm;

class TcldaszForm : public QDialog, public RecordForm {
  Q_OBJECT

 public:
  explicit TcldaszForm(AppContext& ctx, QWidget* parent = nullptr);

  // Lookup categories of the five drop-down lists.
  enum Lookup { Brand = 1, Model = 2, Type = 3, Colour = 4, Department = 5 };

  void prepareAdd(CallerMode mode) override;
  void prepareChange(const Record& vehicle, CallerMode mode) override;
  // Shows the prepared form modally.
  void showForm() override;

  // The register refreshed after a save in caller mode 1, and the lookup
  // window behind the small buttons.
  void setRegister(RegisterWindow* reg) { register_ = reg; }
  void setLookupWindow(TjbxxszForm* window) { lookupWindow_ = window; }

  // The values of the form as a record of the archive's columns.
  Record record() const;
  // Checks and writes; false (the form stays open) on a failed check.
  bool save();

  // Refills one drop-down list from its lookup dataset, selecting nothing.
  void refreshLookup(int category);
  QComboBox* lookupList(int category) const { return lookups_.value(category); }
  QPushButton* lookupButton(int category) const { return lookupButtons_.value(category); }
  QWidget* field(const QString& column) const;
  PhotoPane* frontPhoto() const { return front_; }
  PhotoPane* sidePhoto() const { return side_; }
  QTabWidget* tabs() const { return tabs_; }
  bool adding() const { return adding_; }
  CallerMode callerMode() const { return mode_; }

 signals:
  // Caller mode 2: the saved vehicle, and whether it was added.
  void vehicleSaved(const Record& vehicle, bool added);

 private:
  void loadLookups();
  void openLookupWindow(int category);

  AppContext& ctx_;
  QTabWidget* tabs_;
  QMap<QString, QLineEdit*> edits_;
  QMap<int, QComboBox*> lookups_;
  QMap<int, QPushButton*> lookupButtons_;
  MoneyEdit* price_;
  DateBox* bought_;
  PhotoPane* front_;
  PhotoPane* side_;
  bool adding_ = false;
  CallerMode mode_ = CallerMode::None;
  RegisterWindow* register_ = nullptr;
  TjbxxszForm* lookupWindow_ = nullptr;
};
