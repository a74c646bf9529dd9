#pragma once

#include <QString>
#include <functional>

#include "kit/entryform.h"

class QWidget;

// An entry form as the window that opens it sees it: prepared for a new
// row or from an existing one, then shown modally.
class RecordForm {
 public:
  virtual ~RecordForm() = default;
  virtual void prepareAdd(CallerMode mode) = 0;
  virtual void prepareChange(const Record& row, CallerMode mode) = 0;
  virtual void showForm() = 0;
};

// The vehicle picker as other windows see it: shows the list modally and
// gives the chosen plate, or an empty text when nothing was chosen.
class VehiclePicker {
 public:
  virtual ~VehiclePicker() = default;
  virtual QString pickPlate(QWidget* parent) = 0;
};

// The main window's vehicle panel as the commands that replace or empty
// the data file see it: afterwards no vehicle is shown, the record tabs
// are empty and 车辆今日提醒 is emptied.
class PanelReset {
 public:
  virtual ~PanelReset() = default;
  virtual void resetPanel() = 0;
};

// The done step of a warning as the windows that list warnings see it:
// the gate of "预警完成", the dialog of the date, the reading and a
// remark, and the done written. True when it was written (the caller then
// rebuilds what it lists).
class WarningCompletion {
 public:
  virtual ~WarningCompletion() = default;
  virtual bool completeWarning(qint64 warning, QWidget* parent) = 0;
};
