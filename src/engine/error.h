#pragma once

#include <QString>
#include <stdexcept>

namespace engine {

// An error raised by the database engine or by a conversion of a value.
// Carries the engine's own text, which windows show in an error box.
class EngineError : public std::runtime_error {
 public:
  explicit EngineError(const QString& message)
      : std::runtime_error(message.toStdString()), message_(message) {}
  const QString& message() const { return message_; }

 private:
  QString message_;
};

}  // namespace engine
