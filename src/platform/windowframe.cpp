/*
 * Gives a window its title-bar buttons and places it when it is shown. Both public functions only
 * set a flag on one event filter kept per window; the sizing and centring wait for the Show event.
 * They can therefore be called in either order, and a size set between the call and the show still
 * counts for a fixed frame.
 */
#include "platform/windowframe.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace platform {

namespace {

// Fixes the size at the first show and centres the window at every show.
class FrameKeeper final : public QObject {
 public:
  explicit FrameKeeper(QWidget* window) : QObject(window), window_(window) {
    window->installEventFilter(this);
  }
  static FrameKeeper* of(QWidget* window) {
    // The filter is a child of its window and is deleted with it, so a second call finds it here
    // instead of installing another.
    for (QObject* child : window->children())
      if (auto* k = dynamic_cast<FrameKeeper*>(child)) return k;
    return new FrameKeeper(window);
  }
  bool fixed = false;
  bool centred = false;

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != window_ || event->type() != QEvent::Show) return false;
    if (fixed) window_->setFixedSize(window_->size());
    if (centred) centre();
    return false;
  }

 private:
  void centre() {
    const QScreen* screen =
        window_->screen() ? window_->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    QRect frame = window_->frameGeometry();
    // The frame geometry includes title bar and border, and move() places the frame's corner, so
    // the whole window is centred, not just its contents.
    frame.moveCenter(area.center());
    window_->move(frame.topLeft());
  }

  QWidget* window_;
};

}  // namespace

void setFrame(QWidget* window, Frame frame) {
  Qt::WindowFlags flags = (window->windowFlags() & Qt::WindowType_Mask) | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint;
  if (frame != Frame::Fixed) flags |= Qt::WindowMaximizeButtonHint;
  // Qt hides a visible window when its flags change, so this belongs before the show.
  window->setWindowFlags(flags);
  FrameKeeper* keeper = FrameKeeper::of(window);
  keeper->fixed = frame == Frame::Fixed;
  // The minimum is the size at this call, so the designed size must be set beforehand.
  if (frame == Frame::Maximisable) window->setMinimumSize(window->size());
}

void centreOnScreen(QWidget* window) {
  FrameKeeper::of(window)->centred = true;
}

}  // namespace platform
