#pragma once

#include <QString>
#include <QWidget>
#include <functional>

#include "engine/error.h"
#include "platform/services.h"

// Runs one command of a window; an engine error ends the command with the
// engine's text in an error box. Returns false when the command failed.
inline bool guarded(QWidget* parent, const std::function<void()>& command) {
  try {
    command();
    return true;
  } catch (const engine::EngineError& e) {
    platform::errorBox(parent, e.message());
    return false;
  }
}
