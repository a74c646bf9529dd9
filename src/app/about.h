#pragma once

#include <QDialog>

#include "kit/context.h"

// The about window: the emblem and the supplier's details, shown modally.
class TbqxxForm : public QDialog {
  Q_OBJECT

 public:
  explicit TbqxxForm(AppContext& ctx, QWidget* parent = nullptr);
};
