#pragma once

class QWidget;

namespace platform {

// The frame of a window, as the title bar and border offer it.
enum class Frame {
  // A fixed size, the close button only (dialogs, entry forms, message
  // boxes).
  Fixed,
  // Close and maximise; the border may be dragged no smaller than the
  // designed size (the registers).
  Maximisable,
  // Resizable with close and maximise, no minimise (the print preview).
  Resizable,
};

// Sets the window's title-bar buttons and border. A fixed window keeps the
// size it has when it is first shown.
void setFrame(QWidget* window, Frame frame);

// Centres the window on the screen each time it is shown, whether or not a
// window manager places it.
void centreOnScreen(QWidget* window);

}  // namespace platform
