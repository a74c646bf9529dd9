#pragma once

#include <QDialog>

#include "kit/context.h"

class QLabel;
class QLineEdit;
class TtovikDMForm;
namespace engine {
class Dataset;
}

// The dataset of a name category: 1 brand, 2 model, 3 type, 4 colour,
// 5 department, 6 warning type.
engine::Dataset& lookupDataset(TtovikDMForm& dm, int category);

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
