#pragma once

#include <QObject>
#include <memory>
#include <vector>

// The windows of one subsystem: created once, kept until the end of the
// run and destroyed in reverse creation order.
class WindowSet {
 public:
  WindowSet() = default;
  ~WindowSet() {
    while (!owned_.empty()) owned_.pop_back();
  }
  WindowSet(const WindowSet&) = delete;
  WindowSet& operator=(const WindowSet&) = delete;

  template <class W>
  W* keep(W* window) {
    owned_.emplace_back(window);
    return window;
  }
  // Every window, in creation order.
  std::vector<QObject*> windows() const {
    std::vector<QObject*> out;
    for (const auto& w : owned_) out.push_back(w.get());
    return out;
  }

 private:
  std::vector<std::unique_ptr<QObject>> owned_;
};
