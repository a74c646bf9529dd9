#pragma once

#include <QDialog>

#include "kit/context.h"
#include "kit/describedwindow.h"

class PhotoPane;
class TphotoForm;

// The accident form: the accident, its handling and one photo (only the
// picture file's path is stored), opened by its register.
class TsgdjForm : public DescribedWindow {
  Q_OBJECT

 public:
  explicit TsgdjForm(AppContext& ctx, QWidget* parent = nullptr);
  static const FormSpec& description();

  // The viewer "放大" shows the photo in.
  void setPhotoViewer(TphotoForm* viewer) { form().setPhotoViewer(viewer); }
  PhotoPane* photo() const;
};
