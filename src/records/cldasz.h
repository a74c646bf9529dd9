#pragma once

#include <QDialog>
#include <QMap>

#include "kit/context.h"
#include "kit/describedform.h"
#include "kit/links.h"

class QComboBox;
class QPushButton;
class QTabWidget;
class PhotoPane;
class RegisterWindow;
class TjbxxszForm;

// The vehicle entry form: adds a vehicle or changes one. Opened by the
// vehicle archive (caller mode 1) and by the main window's vehicle panel
// (caller mode 2), to which it hands the saved values.
class TcldaszForm : public QDialog, public RecordForm {
  Q_OBJECT

 public:
  explicit TcldaszForm(AppContext& ctx, QWidget* parent = nullptr);
  static const FormSpec& description();

  // Lookup categories of the five drop-down lists.
  enum Lookup { Brand = 1, Model = 2, Type = 3, Colour = 4, Department = 5 };

  void prepareAdd(CallerMode mode) override { form_.prepareAdd(mode); }
  void prepareChange(const Record& vehicle, CallerMode mode) override {
    form_.prepareChange(vehicle, mode);
  }
  void showForm() override { form_.showForm(); }

  // The register refreshed after a save in caller mode 1, and the lookup
  // window behind the small buttons.
  void setRegister(RegisterWindow* reg) { form_.setRegister(reg); }
  void setLookupWindow(TjbxxszForm* window) { lookupWindow_ = window; }

  // The values of the form as a record of the archive's columns.
  Record record() const { return form_.record(); }
  // Checks and writes; false (the form stays open) on a failed check.
  bool save() { return form_.save(); }

  // Refills one drop-down list from its lookup dataset, selecting nothing.
  void refreshLookup(int category);
  QComboBox* lookupList(int category) const;
  QPushButton* lookupButton(int category) const { return lookupButtons_.value(category); }
  QWidget* field(const QString& column) const { return form_.field(column); }
  PhotoPane* frontPhoto() const;
  PhotoPane* sidePhoto() const;
  QTabWidget* tabs() const { return form_.tabs(); }
  bool adding() const { return form_.adding(); }
  CallerMode callerMode() const { return form_.callerMode(); }

 signals:
  // Caller mode 2: the saved vehicle, and whether it was added.
  void vehicleSaved(const Record& vehicle, bool added);

 private:
  QWidget* lookupButtonFor(const FieldSpec& field, QWidget* page);

  AppContext& ctx_;
  QMap<int, QPushButton*> lookupButtons_;
  DescribedForm form_;
  TjbxxszForm* lookupWindow_ = nullptr;
};
