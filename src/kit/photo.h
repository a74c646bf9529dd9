#pragma once

#include <QDialog>
#include <QPoint>
#include <QSize>

#include "kit/context.h"

class QLabel;
class QScrollArea;

// Where the photo window goes: centred on the caller's width and height,
// but never at a negative coordinate (a picture wider or higher than the
// caller goes to 0).
QPoint photoPlacement(const QSize& caller, const QSize& picture);

// The size the viewer shows a picture at: its natural size, unless decoding
// it whole would pass the toolkit's limit; then scaled to fit the screen.
QSize photoViewerSize(const QSize& natural, const QSize& screen, qint64 limitBytes);

// The viewer's client size for a picture: its own size, or no larger than
// the screen's available area less the window's frame (title bar and
// border).
QSize photoWindowSize(const QSize& picture, const QSize& available, const QSize& frame);
// The frame assumed before the window manager has told the real one.
inline const QSize kFrame{8, 36};

// Shows one picture at its natural size (a picture too large to decode
// whole scaled to the screen), scrolled in a window that fits the screen.
class TphotoForm : public QDialog {
  Q_OBJECT

 public:
  explicit TphotoForm(AppContext& ctx, QWidget* parent = nullptr);
  // Loads the file, sizes and places the window by photoPlacement against
  // the caller, and shows it modally. False when the file is no picture.
  bool showPicture(const QString& file, const QWidget* caller);
  QLabel* picture() const { return picture_; }
  QScrollArea* scrollArea() const { return scroll_; }

 private:
  QScrollArea* scroll_;
  QLabel* picture_;
};
