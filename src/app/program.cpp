/*
 * Brings the program up and runs it until the login dialog finishes. The splash is painted before
 * the slow steps. The settings then supply the key for the connection and the input method for the
 * context, and only then are the windows built. An engine error in any of these steps ends the run
 * with status 1.
 */
#include "app/program.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <memory>

#include "app/login.h"
#include "app/tovikDM.h"
#include "app/windows.h"
#include "engine/error.h"
#include "platform/services.h"

namespace {

QLabel* makeSplash() {
  auto* splash = new QLabel;
  splash->setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
  splash->setFixedSize(400, 60);
  const QPixmap pic(QStringLiteral(":/pictures/splash.png"));
  // Stretched to exactly 400 by 60, whatever the picture's own proportions.
  if (!pic.isNull()) splash->setPixmap(pic.scaled(400, 60));
  else splash->setText(QStringLiteral("Lumora车辆管理系统  正在启动……"));
  splash->setAlignment(Qt::AlignCenter);
  splash->setStyleSheet(QStringLiteral("background:#2e7d32;color:white;font-size:16px;"));
  // On a 1920 by 1080 screen at the origin the centres are (959,539) and (199,29), so the splash
  // goes to (760,510).
  if (const QScreen* s = QGuiApplication::primaryScreen())
    splash->move(s->geometry().center() - splash->rect().center());
  return splash;
}

}  // namespace

void setUpApplication(QApplication& app) {
  app.setApplicationName(QStringLiteral("Lumora车辆管理系统"));
  // A Latin face first, so that digits inside Chinese runs keep their glyphs;
  // the Simplified Chinese face explicitly, whatever the locale.
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans CJK SC")});
  f.setPixelSize(12);
  app.setFont(f);
  QFile style(QStringLiteral(":/style/lumora.qss"));
  if (style.open(QIODevice::ReadOnly)) app.setStyleSheet(QString::fromUtf8(style.readAll()));
}

int runProgram(QApplication& app) {
  setUpApplication(app);
  platform::installRealServices();

  std::unique_ptr<QLabel> splash(makeSplash());
  splash->show();
  // The event loop starts only at exec(), so the splash is painted by hand here, before connecting
  // blocks the thread.
  splash->repaint();
  QApplication::processEvents();

  const logic::ProgramPaths paths =
      logic::ProgramPaths::fromExecutable(QCoreApplication::applicationFilePath());
  logic::Settings settings(paths.settingsFile());
  TtovikDMForm dm;
  Session session;
  AppContext ctx{dm, session, paths, settings, nullptr, QString()};
  // Declared after dm, settings and ctx, so the windows are destroyed before the objects they work
  // on.
  std::unique_ptr<Windows> windows;
  try {
    dm.connect(paths.dataFile(), settings.databaseKey());
    ctx.inputMethod = settings.inputMethod();
    windows = std::make_unique<Windows>(ctx);
  } catch (const engine::EngineError& e) {
    splash->hide();
    platform::errorBox(nullptr, e.message());
    return 1;
  }
  // The signal comes for accept and reject alike; the connection is closed before the loop is told
  // to stop.
  QObject::connect(windows->login, &QDialog::finished, &app, [&] {
    dm.mainADOC.disconnect();
    app.quit();
  });
  windows->login->show();
  return app.exec();
}
