#pragma once

#include <QDialog>

#include "kit/context.h"

class QLabel;
class QLineEdit;

// The one-field name dialog of the lookup lists (categories 1 to 5) and of
// the warning types (category 6).
class TjbxxszsForm : public QDialog {
  Q_OBJECT

 public:
  explicit TjbxxszsForm(AppContext& ctx, QWidget* parent = nullptr);

  // Sets mode, category, caption and label, and shows the dialog modally.
  void openFor(int category, bool adding, const QString& name);
  bool save();
  QLineEdit* nameBox() const { return name_; }
  QLabel* label() const { return label_; }

 private:
  AppContext& ctx_;
  QLabel* label_;
  QLineEdit* name_;
  bool adding_ = false;
  int category_ = 0;
};
