/*
 * Gives the program its message boxes, file dialogs, modal windows, printer set-up, clock and
 * desktop through one table of service pointers. installRealServices() fills the table and must
 * run, or test doubles be installed, before the shortcuts at the end are called, since they use
 * the pointers unchecked. The shortcuts look the table up on each call, so replacing an entry
 * takes effect at once.
 */
#include "platform/services.h"

#include <algorithm>

#include <QAbstractButton>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

#include "platform/inputmethods.h"
#include "platform/windowframe.h"

namespace platform {

namespace {

class RealMessages final : public MessageService {
 public:
  bool show(QWidget* parent, Icon icon, const QString& caption, const QString& text,
            bool okCancel) override {
    QMessageBox box(parent);
    setFrame(&box, Frame::Fixed);
    // With no parent to be placed over, the box is centred on the screen.
    if (!parent) centreOnScreen(&box);
    box.setWindowTitle(caption);
    box.setText(text);
    box.setIcon(icon == Icon::Error      ? QMessageBox::Critical
                : icon == Icon::Question ? QMessageBox::Question
                : icon == Icon::Warning  ? QMessageBox::Warning
                                         : QMessageBox::Information);
    if (okCancel) {
      box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
      box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
      box.button(QMessageBox::Cancel)->setText(QStringLiteral("取消"));
    } else {
      box.setStandardButtons(QMessageBox::Ok);
      box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    }
    // Closing a question by Escape or the title bar counts as Cancel and gives false. With OK as
    // the sole button, Qt treats closing as OK, so a plain message gives true.
    return box.exec() == QMessageBox::Ok;
  }
};

// Qt's own dialogs, which speak the interface's Chinese; a desktop's native
// dialog would follow the machine's locale instead.
class RealFiles final : public FileDialogService {
 public:
  QString openFile(QWidget* parent, const QString& caption, const QString& folder,
                   const QString& filter) override {
    return QFileDialog::getOpenFileName(parent, caption, existingFolder(folder), filter, nullptr,
                                        kOwn);
  }
  QString saveFile(QWidget* parent, const QString& caption, const QString& suggested,
                   const QString& filter, QString* chosenFilter) override {
    // The suggested name in the nearest folder that exists.
    const QFileInfo name(suggested);
    // With only /home/a present, "/home/a/gone/x.xls" becomes "/home/a/x.xls": the file name
    // survives although its folder does not. An empty suggestion or an existing folder is passed
    // on unchanged.
    const QString start = suggested.isEmpty() || name.isDir()
                              ? suggested
                              : QDir(existingFolder(name.path())).filePath(name.fileName());
    return QFileDialog::getSaveFileName(parent, caption, start, filter, chosenFilter, kOwn);
  }
  QString folder(QWidget* parent, const QString& caption, const QString& start) override {
    return QFileDialog::getExistingDirectory(parent, caption, existingFolder(start),
                                             QFileDialog::ShowDirsOnly | kOwn);
  }

 private:
  static constexpr QFileDialog::Option kOwn = QFileDialog::DontUseNativeDialog;
};

class RealModal final : public ModalService {
 public:
  int exec(QDialog* dialog) override { return dialog->exec(); }
};

class RealPrinter final : public PrinterDialogService {
 public:
  bool setup(QPrinter* printer, QWidget* parent, int pageCount) override {
    QPrintDialog dlg(printer, parent);
    dlg.setOption(QAbstractPrintDialog::PrintPageRange, true);
    // The upper limit is at least 1, so a page count of 0 still gives the valid range 1 to 1.
    dlg.setMinMax(1, std::max(1, pageCount));
    dlg.setWindowTitle(QStringLiteral("打印机和页面设置"));
    return dlg.exec() == QDialog::Accepted;
  }
};

class RealClock final : public Clock {
 public:
  QDateTime now() const override { return QDateTime::currentDateTime(); }
};

class RealDesktop final : public DesktopService {
 public:
  bool open(const QUrl& url) override { return QDesktopServices::openUrl(url); }
};

// All pointers are null until installRealServices() or a set of doubles fills them.
Services g_services;

}  // namespace

// Climbs from the given path to the first folder that exists. With only /home/a present,
// "/home/a/x/y" tries y, then x, and returns "/home/a". A path to a file gives the file's folder,
// because only folders end the climb.
QString existingFolder(const QString& folder) {
  if (folder.isEmpty()) return QDir::homePath();
  // Made absolute first, so that a relative path climbs through real parents.
  QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
  while (!QFileInfo(path).isDir()) {
    const QString up = QFileInfo(path).path();
    // A path that is its own parent is the top; without this check the loop would not end when
    // even that is missing.
    if (up == path) return QDir::homePath();
    path = up;
  }
  // A missing folder right below the root gets the home folder rather
  // than the root.
  if (QDir(path).isRoot() && !QDir(folder).isRoot()) return QDir::homePath();
  return path;
}

Services& services() {
  return g_services;
}

// The services are static objects, so the plain pointers in the table stay valid after this
// returns. Calling it again just sets the same pointers, replacing whatever was installed in
// between.
void installRealServices() {
  static RealMessages messages;
  static RealFiles files;
  static RealModal modal;
  static RealPrinter printer;
  static RealClock clock;
  static RealDesktop desktop;
  g_services.messages = &messages;
  g_services.files = &files;
  g_services.modal = &modal;
  g_services.printer = &printer;
  g_services.clock = &clock;
  g_services.desktop = &desktop;
  g_services.inputMethods = &systemInputMethods();
}

void errorBox(QWidget* parent, const QString& text) {
  services().messages->show(parent, Icon::Error, kCaption, text, false);
}

void warningBox(QWidget* parent, const QString& text) {
  services().messages->show(parent, Icon::Warning, kCaption, text, false);
}

bool questionBox(QWidget* parent, const QString& text) {
  return services().messages->show(parent, Icon::Question, kCaption, text, true);
}

// Windows are run through here rather than by their own exec(), so that a test's scripted steps
// can drive them.
int execModal(QDialog* dialog) {
  return services().modal->exec(dialog);
}

QDate today() {
  return services().clock->today();
}
QDateTime now() {
  return services().clock->now();
}

}  // namespace platform
