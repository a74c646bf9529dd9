#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>

#include "platform/services.h"

namespace platform::testing {

// What a message box showed.
struct ShownMessage {
  Icon icon;
  QString caption;
  QString text;
  bool question;
};

// Answers questions from a queue (OK when the queue is empty) and records
// every box shown.
class ScriptedMessages final : public MessageService {
 public:
  bool show(QWidget* parent, Icon icon, const QString& caption, const QString& text,
            bool okCancel) override;
  void answerNext(bool ok) { answers.push_back(ok); }
  QStringList texts() const;
  QString lastText() const { return shown.isEmpty() ? QString() : shown.last().text; }
  void clear() { shown.clear(); }

  QList<ShownMessage> shown;
  std::deque<bool> answers;
  // Called for each box, with the widget that had the focus when it showed.
  std::function<void(const ShownMessage&)> onShow;
};

// Hands out the next file or folder name from a queue (empty = cancelled).
class ScriptedFiles final : public FileDialogService {
 public:
  QString openFile(QWidget*, const QString& caption, const QString& folder,
                   const QString& filter) override;
  QString saveFile(QWidget*, const QString& caption, const QString& suggested,
                   const QString& filter, QString* chosenFilter) override;
  QString folder(QWidget*, const QString& caption, const QString& start) override;

  std::deque<QString> next;
  QString lastFolder;  // initial folder of the last dialog
  QString lastFilter;
  int asked = 0;
};

// Runs a scripted step for each modal window instead of waiting on it. The
// step drives the dialog through its own widgets and closes it (or not:
// exec then returns the dialog's result as it stands). With no step queued
// the dialog is only recorded.
class ScriptedModal final : public ModalService {
 public:
  using Step = std::function<void(QDialog*)>;
  int exec(QDialog* dialog) override;
  void then(Step step) { steps.push_back(std::move(step)); }

  std::deque<Step> steps;
  QStringList shownTitles;
  QList<QDialog*> shownDialogs;
};

class ScriptedPrinter final : public PrinterDialogService {
 public:
  bool setup(QPrinter*, QWidget*, int pageCount) override {
    ++asked;
    lastPageCount = pageCount;
    return answer;
  }
  bool answer = false;
  int asked = 0;
  int lastPageCount = 0;
};

class FixedClock final : public Clock {
 public:
  explicit FixedClock(QDateTime t) : time(std::move(t)) {}
  QDateTime now() const override { return time; }
  QDateTime time;
};

class RecordingDesktop final : public DesktopService {
 public:
  bool open(const QUrl& url) override {
    opened << url;
    return answer;
  }
  QList<QUrl> opened;
  bool answer = true;  // false: no program opens the document
};

class FakeInputMethods final : public InputMethodService {
 public:
  QStringList installed() override { return names; }
  void activate(const QString& name) override { activated << name; }
  QStringList names;
  QStringList activated;
};

// Called when doubles go with scripted answers, files or steps that nothing
// used: a test that queued them expected a box, dialog or window that never
// came. The test runner reports it as a failure; without a handler the
// process aborts.
void setLeftOverHandler(std::function<void(const QString& what)> handler);

// Installs a full set of doubles for the lifetime of the object.
struct Doubles {
  Doubles();
  ~Doubles();
  ScriptedMessages messages;
  ScriptedFiles files;
  ScriptedModal modal;
  ScriptedPrinter printer;
  FixedClock clock{QDateTime(QDate(2026, 12, 15), QTime(10, 30, 0))};
  RecordingDesktop desktop;
  FakeInputMethods inputMethods;

 private:
  Services saved_;
};

}  // namespace platform::testing
