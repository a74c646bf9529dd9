#include "shell/program.h"

#include <sys/prctl.h>
#include <sys/resource.h>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <cstdio>
#include <cstdlib>
#include <future>

#include "app/login.h"
#include "engine/error.h"
#include "kit/application.h"
#include "kit/svgpicture.h"
#include "kit/tovikDM.h"
#include "logic/datafile.h"
#include "logic/upgrade.h"
#include "logic/userfolder.h"
#include "platform/services.h"
#include "shell/inputfields.h"
#include "shell/windows.h"

namespace {

QLabel* makeSplash() {
  auto* splash = new QLabel;
  // A splash window: no frame and no task-bar entry of its own.
  splash->setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
  splash->setFixedSize(400, 60);
  splash->setText(QStringLiteral("Lumora车辆管理系统  正在启动……"));
  splash->setAlignment(Qt::AlignCenter);
  splash->setStyleSheet(QStringLiteral("background:#2e7d32;color:white;font-size:18px;"));
  if (const QScreen* s = QGuiApplication::primaryScreen())
    splash->move(s->geometry().center() - splash->rect().center());
  return splash;
}

// While the toolkit starts: its messages wait, and a start that fails
// (no display to connect to) is said in Chinese, with the toolkit's own
// words below, and ends the process with status 1.
QtMessageHandler toolkitHandler = nullptr;
QStringList startMessages;
QByteArray startProgram;  // the executable, for the command to suggest

void startMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type != QtFatalMsg) {
    startMessages << text;
    return;
  }
  Q_UNUSED(context);
  const QString said = QStringLiteral(
                           "Lumora车辆管理系统需要图形桌面才能运行，但连接不到任何显示。\n"
                           "在没有图形桌面的机器上，可以在虚拟显示中运行它：xvfb-run -a ") +
                       QString::fromLocal8Bit(startProgram);
  std::fprintf(stderr, "%s\n", said.toUtf8().constData());
  for (const QString& m : std::as_const(startMessages))
    std::fprintf(stderr, "%s\n", m.toUtf8().constData());
  std::fprintf(stderr, "%s\n", text.toUtf8().constData());
  std::fflush(stderr);
  std::_Exit(1);
}

}  // namespace

Program::Program(const logic::ProgramPaths& paths)
    : settings_(paths.settingsFile()),
      dm_(std::make_unique<TtovikDMForm>()),
      ctx_{*dm_, session_, paths, settings_, QString()} {}

Program::~Program() {
  if (opening_.valid()) opening_.wait();
  windows_.reset();
  if (dm_) dm_->mainADOC.disconnect();
  lock_.reset();
}

logic::DataFileCheck Program::openDataFile() {
  const QString file = ctx_.paths.dataFile();
  // Installed: the user's data folder, with a fresh data file on the
  // user's first start.
  const logic::UserFolderSetUp setUp = logic::setUpUserFolder(ctx_.paths);
  if (setUp.copiedDataFile) firstStartNotice_ = logic::firstStartNotice(ctx_.paths);
  logic::DataFileCheck check = setUp.check.ok() ? logic::checkDataFilePath(file) : setUp.check;
  if (check.ok()) {
    // Before connecting: a second copy must not even read the file.
    lock_ = std::make_unique<logic::DataFileLock>(file);
    check = lock_->take();
  }
  // Before the engine touches the file: it would roll back a journal left
  // by a crash even where the folder cannot be written.
  if (check.ok()) check = logic::checkDataFolder(file);
  if (check.ok()) {
    try {
      dm_->connect(file, settings_.databaseKey());
      if (afterConnect_) afterConnect_(dm_->mainADOC);
      check = logic::checkOpenDataFile(dm_->mainADOC);
    } catch (const engine::EngineError& e) {
      check = logic::dataFileProblem(e);
    }
  }
  // A file of an older version is upgraded before anything reads it.
  if (check.ok()) {
    const logic::UpgradeReport upgrade =
        logic::upgradeDataFile(dm_->mainADOC, file, settings_.databaseKey());
    check = upgrade.check;
    if (upgrade.upgraded()) upgradeNotice_ = logic::upgradeNotice(upgrade);
  }
  if (!check.ok()) {
    dm_->mainADOC.disconnect();
    lock_.reset();
  }
  return check;
}

void Program::finish() {
  if (opening_.valid()) opening_.wait();
  windows_.reset();
  splash_.reset();
  ctx_.splash = nullptr;
  dm_->mainADOC.disconnect();
}

void Program::beginOpening() {
  if (!opening_.valid())
    opening_ = std::async(std::launch::async, [this] { return openDataFile(); });
}

bool Program::start() {
  // Every window's title bar and task-bar entry; the desktop entry names
  // the same icon.
  QApplication::setWindowIcon(svgIcon(QStringLiteral(":/icons/lumora.svg"), QSize(256, 256)));
  QGuiApplication::setDesktopFileName(QStringLiteral("example.lumora.Lumora"));
  splash_.reset(makeSplash());
  ctx_.splash = splash_.get();
  splash_->show();
  splash_->repaint();
  QApplication::processEvents();
  // The data file is opened (the key derivation is most of it) while the
  // windows are created; what their creation reads waits for it. The
  // connection is used by one thread at a time: by the opening until get().
  beginOpening();
  ctx_.inputMethod = settings_.inputMethod();
  ctx_.creationDataLater = true;
  windows_ = std::make_unique<Windows>(ctx_);
  windows_->setDataFileLock(&lock_);
  ctx_.creationDataLater = false;
  logic::DataFileCheck check = opening_.get();
  if (check.ok()) {
    // Reads that the checks do not make (a page of a table may be
    // damaged where the catalogue is whole) are refused as they are.
    try {
      windows_->readCreationData();
      applyInputMethodToFields(*windows_, ctx_.inputMethod);
    } catch (const engine::EngineError& e) {
      check = logic::dataFileProblem(e);
    }
  }
  if (!check.ok()) {
    windows_.reset();
    splash_->hide();
    dm_->mainADOC.disconnect();
    lock_.reset();
    const QString text = logic::dataFileMessage(check, ctx_.paths.dataFile());
    // Also for whoever started the program from a terminal or a script.
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    std::fflush(stderr);
    platform::errorBox(nullptr, text);
    return false;
  }
  // Told once, before the login window shows; also for whoever started the
  // program from a terminal.
  if (!firstStartNotice_.isEmpty()) {
    std::fprintf(stderr, "%s\n", firstStartNotice_.toUtf8().constData());
    std::fflush(stderr);
    platform::services().messages->show(nullptr, platform::Icon::Warning, platform::kCaption,
                                        firstStartNotice_, false);
  }
  if (!upgradeNotice_.isEmpty())
    platform::services().messages->show(nullptr, platform::Icon::Warning, platform::kCaption,
                                        upgradeNotice_, false);
  return true;
}

void Program::showLogin() {
  windows_->login->show();
  // The login window is narrower: nothing of the splash may stay around it.
  ctx_.splash = nullptr;
  splash_.reset();
}

void keepSecretsOutOfDumps() {
  const rlimit none{0, 0};
  setrlimit(RLIMIT_CORE, &none);
  prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
}

QString executablePath() {
  return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

int runProgram(int& argc, char** argv) {
  // The data file opens (the key derivation takes most of the start) while
  // the toolkit starts and the windows are created.
  Program program(logic::ProgramPaths::locate(
      executablePath(), qEnvironmentVariable("XDG_DATA_HOME"), qEnvironmentVariable("HOME")));
  program.beginOpening();
  startProgram = executablePath().toLocal8Bit();
  toolkitHandler = qInstallMessageHandler(startMessageHandler);
  QApplication app(argc, argv);
  qInstallMessageHandler(toolkitHandler);
  for (const QString& m : std::as_const(startMessages)) qWarning("%s", qUtf8Printable(m));
  startMessages.clear();
  setUpApplication(app);
  platform::installRealServices();
  if (!program.start()) {
    program.finish();
    return 1;
  }
  // Closing the login window ends the process, whichever window is on
  // screen: after login it is hidden, so no window-closed rule applies.
  app.setQuitOnLastWindowClosed(false);
  QObject::connect(program.windows()->login, &TLoginForm::closed, &app, [&] {
    program.dm().mainADOC.disconnect();
    app.quit();
  });
  program.showLogin();
  const int status = app.exec();
  program.finish();
  return status;
}
