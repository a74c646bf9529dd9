#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUrl>

class QDialog;
class QPrinter;
class QWidget;

namespace platform {

enum class Icon { Error, Question, Warning, Information };

// Message boxes. A question offers OK and Cancel and returns true for OK.
class MessageService {
 public:
  virtual ~MessageService() = default;
  virtual bool show(QWidget* parent, Icon icon, const QString& caption, const QString& text,
                    bool okCancel) = 0;
};

// File, picture and folder choosers. An empty result means cancelled.
class FileDialogService {
 public:
  virtual ~FileDialogService() = default;
  virtual QString openFile(QWidget* parent, const QString& caption, const QString& folder,
                           const QString& filter) = 0;
  virtual QString saveFile(QWidget* parent, const QString& caption, const QString& suggested,
                           const QString& filter, QString* chosenFilter) = 0;
  virtual QString folder(QWidget* parent, const QString& caption, const QString& start) = 0;
};

// Showing a window modally: the real one runs exec(); the test double hands
// the shown dialog to a scripted step and returns without waiting.
class ModalService {
 public:
  virtual ~ModalService() = default;
  virtual int exec(QDialog* dialog) = 0;
};

// The printer set-up dialog, offering pages 1 to pageCount; true when the
// user confirmed.
class PrinterDialogService {
 public:
  virtual ~PrinterDialogService() = default;
  virtual bool setup(QPrinter* printer, QWidget* parent, int pageCount) = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual QDateTime now() const = 0;
  QDate today() const { return now().date(); }
};

// Opens a document with the desktop's default program.
class DesktopService {
 public:
  virtual ~DesktopService() = default;
  virtual bool open(const QUrl& url) = 0;
};

// The input methods of the desktop (IBus engines where IBus is present).
class InputMethodService {
 public:
  virtual ~InputMethodService() = default;
  virtual QStringList installed() = 0;
  virtual void activate(const QString& name) = 0;
};

struct Services {
  MessageService* messages = nullptr;
  FileDialogService* files = nullptr;
  ModalService* modal = nullptr;
  PrinterDialogService* printer = nullptr;
  Clock* clock = nullptr;
  DesktopService* desktop = nullptr;
  InputMethodService* inputMethods = nullptr;
};

// A folder a file dialog can open in: the given one when it exists, else
// its nearest existing parent, else the home folder. (Given a missing
// folder, the dialog would put its last name in the file-name box.)
QString existingFolder(const QString& folder);

// The services in use; the real ones unless a test installed doubles.
Services& services();
void installRealServices();

// Shortcuts with the system's caption "提示信息".
void errorBox(QWidget* parent, const QString& text);
void warningBox(QWidget* parent, const QString& text);
bool questionBox(QWidget* parent, const QString& text);
int execModal(QDialog* dialog);
QDate today();
QDateTime now();

inline const QString kCaption = QStringLiteral("提示信息");

}  // namespace platform
