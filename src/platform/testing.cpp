/*
 * Stands in for the platform services in tests: boxes, dialogs and windows take their outcome from
 * queues filled beforehand and record what was asked. Doubles installs the whole set and restores
 * the earlier services when it goes. Anything still queued then is reported, because it means an
 * expected box or window did not appear.
 */
#include "platform/testing.h"

#include <QApplication>

namespace platform::testing {

bool ScriptedMessages::show(QWidget*, Icon icon, const QString& caption, const QString& text,
                            bool okCancel) {
  const ShownMessage m{icon, caption, text, okCancel};
  shown.append(m);
  // Runs before the queue is read, so the callback can still queue the answer to this very
  // question.
  if (onShow) onShow(m);
  // Plain messages leave the queue alone; only questions use up an answer.
  if (!okCancel) return true;
  if (answers.empty()) return true;
  const bool a = answers.front();
  answers.pop_front();
  return a;
}

QStringList ScriptedMessages::texts() const {
  QStringList out;
  for (const auto& m : shown) out << m.text;
  return out;
}

namespace {
QString pop(std::deque<QString>& q) {
  if (q.empty()) return QString();
  QString s = q.front();
  q.pop_front();
  return s;
}
}  // namespace

QString ScriptedFiles::openFile(QWidget*, const QString&, const QString& folder,
                                const QString& filter) {
  ++asked;
  lastFolder = folder;
  lastFilter = filter;
  return pop(next);
}

QString ScriptedFiles::saveFile(QWidget*, const QString&, const QString& suggested,
                                const QString& filter, QString* chosenFilter) {
  ++asked;
  lastFolder = suggested;
  lastFilter = filter;
  const QString name = pop(next);
  // No filter is ever reported as chosen, so callers must cope with an empty one.
  if (chosenFilter) *chosenFilter = QString();
  return name;
}

QString ScriptedFiles::folder(QWidget*, const QString&, const QString& start) {
  ++asked;
  lastFolder = start;
  return pop(next);
}

int ScriptedModal::exec(QDialog* dialog) {
  shownTitles << dialog->windowTitle();
  shownDialogs << dialog;
  // Without a step the dialog is never shown, and the caller sees it as cancelled.
  if (steps.empty()) return QDialog::Rejected;
  Step step = std::move(steps.front());
  // Taken off the queue before it runs: a step may open a further window, which re-enters exec()
  // and must get the next step, not this one again.
  steps.pop_front();
  // Clears any result from an earlier run, so a step that decides nothing counts as cancelled.
  dialog->setResult(QDialog::Rejected);
  dialog->show();
  QApplication::processEvents();
  step(dialog);
  // A real modal loop ends only when the dialog closes; a step that left it
  // open closes it here, as the title-bar button would.
  if (dialog->isVisible()) dialog->close();
  QApplication::processEvents();
  return dialog->result();
}

// The current table is copied before it is overwritten, so sets of doubles can be nested if they
// are destroyed in reverse order.
Doubles::Doubles() : saved_(services()) {
  Services& s = services();
  s.messages = &messages;
  s.files = &files;
  s.modal = &modal;
  s.printer = &printer;
  s.clock = &clock;
  s.desktop = &desktop;
  s.inputMethods = &inputMethods;
}

namespace {
std::function<void(const QString&)>& leftOverHandler() {
  static std::function<void(const QString&)> handler;
  return handler;
}
}  // namespace

void setLeftOverHandler(std::function<void(const QString& what)> handler) {
  leftOverHandler() = std::move(handler);
}

Doubles::~Doubles() {
  // Restored before the report, so the handler already runs with the earlier services.
  services() = saved_;
  QStringList left;
  if (!modal.steps.empty())
    left << QStringLiteral("%1 scripted window step(s) never ran").arg(modal.steps.size());
  if (!messages.answers.empty())
    left << QStringLiteral("%1 scripted answer(s) never asked").arg(messages.answers.size());
  if (!files.next.empty())
    left << QStringLiteral("%1 scripted file name(s) never asked").arg(files.next.size());
  if (left.isEmpty()) return;
  // Two unused answers alone read "left over: 2 scripted answer(s) never asked".
  const QString what = QStringLiteral("left over: ") + left.join(QStringLiteral(", "));
  if (leftOverHandler())
    leftOverHandler()(what);
  else
    qFatal("%s", qPrintable(what));
}

}  // namespace platform::testing
