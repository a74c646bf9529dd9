#pragma once

#include <QString>
#include <stdexcept>

namespace engine {

// The kind of failure the engine reported, for callers that tell cases
// apart (start-up names what is wrong with the data file).
enum class ErrorKind {
  Other,
  NotADatabase,  // not a database, or keyed with another key
  Corrupt,
  ReadOnly,
  Busy,  // locked by another connection
  CannotOpen,
  IoError,
  Full,  // the disk (or the file's size limit) is full
};

// An error raised by the database engine or by a conversion of a value.
// Carries the engine's own text, which windows show in an error box.
class EngineError : public std::runtime_error {
 public:
  explicit EngineError(const QString& message, ErrorKind kind = ErrorKind::Other,
                       const QString& engineText = QString())
      : std::runtime_error(message.toStdString()),
        message_(message),
        engineText_(engineText.isEmpty() ? message : engineText),
        kind_(kind) {}
  const QString& message() const { return message_; }
  // The engine's text alone, without what the program put before it.
  const QString& engineText() const { return engineText_; }
  ErrorKind kind() const { return kind_; }

 private:
  QString message_;
  QString engineText_;
  ErrorKind kind_;
};

// What the user reads for an engine text: for the engine's texts of a
// locked, full, read-only, failing or damaged file, a Chinese line saying
// what happened and that nothing was saved, then the engine's text on a
// line of its own; any other text as it is.
QString explainedEngineText(const QString& engineText);

// The kind of an engine result code (primary or extended).
ErrorKind errorKindOf(int rc);

}  // namespace engine
