/*
 * Declares a driver entry form that adds no state of its own: static functions supply the
 * description and choices, and the inherited form() holds the widgets.
 */
#pragma once

#include <QDialog>

#include "kit/context.h"
#include "kit/describedwindow.h"

class PhotoPane;

// The driver entry form.
class TjsryszForm : public DescribedWindow {
  Q_OBJECT

 public:
  explicit TjsryszForm(AppContext& ctx, QWidget* parent = nullptr);
  static const FormSpec& description();

  // The text must match the photo field's name in description().
  PhotoPane* photo() const { return form().photo(QStringLiteral("照片")); }

  static const QStringList& sexes();
  static const QStringList& educations();
};
