#pragma once

#include "kit/describedwindow.h"

class QComboBox;
class QPushButton;
class PhotoPane;
class TjbxxszForm;

// The vehicle entry form: adds a vehicle or changes one. Opened by the
// vehicle archive (caller mode 1) and by the main window's vehicle panel
// (caller mode 2), to which it hands the saved values.
class TcldaszForm : public DescribedWindow {
  Q_OBJECT

 public:
  explicit TcldaszForm(AppContext& ctx, QWidget* parent = nullptr);
  static const FormSpec& description();

  // Lookup categories of the five drop-down lists.
  enum Lookup { Brand = 1, Model = 2, Type = 3, Colour = 4, Department = 5 };

  // The lookup window behind the small buttons.
  void setLookupWindow(TjbxxszForm* window) { lookupWindow_ = window; }

  // Refills one drop-down list from its lookup dataset, selecting nothing.
  void refreshLookup(int category);
  QComboBox* lookupList(int category) const;
  QPushButton* lookupButton(int category) const;
  PhotoPane* frontPhoto() const;
  PhotoPane* sidePhoto() const;

 signals:
  // Caller mode 2: the saved vehicle, and whether it was added.
  void vehicleSaved(const Record& vehicle, bool added);

 private:
  AppContext& ctx_;
  TjbxxszForm* lookupWindow_ = nullptr;
};
