/*
 * Switches the desktop's input method when a field takes the focus, by running the ibus command.
 * attachInputMethod() puts an event filter on the field, and the filter calls whichever service is
 * installed at that moment, so test doubles receive the call too.
 */
#include "platform/inputmethods.h"

#include <QEvent>
#include <QProcess>
#include <QStandardPaths>

namespace platform {

namespace {

class IbusInputMethods final : public InputMethodService {
 public:
  QStringList installed() override {
    QStringList out;
    const QString ibus = QStandardPaths::findExecutable(QStringLiteral("ibus"));
    if (ibus.isEmpty()) return out;
    QProcess p;
    p.start(ibus, {QStringLiteral("list-engine"), QStringLiteral("--name-only")});
    // Blocks the caller for up to three seconds. A command that cannot start, runs too long or
    // reports an error gives an empty list.
    if (!p.waitForFinished(3000) || p.exitCode() != 0) return out;
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    for (const auto& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
      if (!line.trimmed().isEmpty()) out << line.trimmed();
    return out;
  }
  // Starts the command and does not wait, so a focus change is not held up; no failure is
  // reported.
  void activate(const QString& name) override {
    const QString ibus = QStandardPaths::findExecutable(QStringLiteral("ibus"));
    if (ibus.isEmpty() || name.isEmpty()) return;
    // The engine name is passed as one argument, never through a shell.
    QProcess::startDetached(ibus, {QStringLiteral("engine"), name});
  }
};

class FocusSwitch final : public QObject {
 public:
  // The field is the parent, so the filter is deleted with it.
  FocusSwitch(QWidget* field, const QString& name) : QObject(field), name_(name) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusIn && services().inputMethods)
      services().inputMethods->activate(name_);
    // The event is passed on, so the field still handles its focus as usual.
    return QObject::eventFilter(watched, event);
  }

 private:
  QString name_;
};

}  // namespace

InputMethodService& systemInputMethods() {
  static IbusInputMethods ibus;
  return ibus;
}

void attachInputMethod(QWidget* field, const QString& name) {
  if (!field || name.trimmed().isEmpty()) return;
  field->installEventFilter(new FocusSwitch(field, name.trimmed()));
}

}  // namespace platform
