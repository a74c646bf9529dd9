#pragma once

#include <QDialog>
#include <functional>
#include <optional>

#include "kit/context.h"
#include "kit/links.h"

class DateBox;
class QLabel;
class QLineEdit;

// 预警完成: a warning marked done. The dialog takes the date done (today),
// the reading (the vehicle's current reading) and a remark; "确定" writes
// the record of it and moves a recurring warning on, or closes a one-off
// one. The command passes the gate of "预警完成" first.
class TyjwcForm : public QDialog, public WarningCompletion {
  Q_OBJECT

 public:
  explicit TyjwcForm(AppContext& ctx, QWidget* parent = nullptr);

  // The command gate of the program (the application core's), set by the
  // program; without one every operator may.
  void setGate(std::function<bool(const QString& function, QWidget* parent)> gate) {
    gate_ = std::move(gate);
  }
  bool completeWarning(qint64 warning, QWidget* parent) override;
  // "确定": false when a field is refused (nothing written).
  bool save();

  DateBox* dateBox() const { return date_; }
  QLineEdit* readingBox() const { return reading_; }
  QLineEdit* remarkBox() const { return remark_; }
  QLabel* warningLabel() const { return what_; }

 private:
  AppContext& ctx_;
  std::function<bool(const QString&, QWidget*)> gate_;
  QLabel* what_;
  DateBox* date_;
  QLineEdit* reading_;
  QLineEdit* remark_;
  qint64 warning_ = 0;
  bool needsReading_ = false;
  bool written_ = false;
};
