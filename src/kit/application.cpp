#include "kit/application.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// The toolkit's own texts (file, folder and printer dialogs, edit menus) in
// Simplified Chinese like the rest of the interface, whatever the locale.
void loadToolkitTranslations(QApplication& app) {
  auto* qt = new QTranslator(&app);
  if (qt->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(qt);
  else
    delete qt;
}

}  // namespace

void registerResources() {
  static const bool registered = [] {
    Q_INIT_RESOURCE(lumora);
    return true;
  }();
  (void)registered;
}

void setUpApplication(QApplication& app) {
  app.setApplicationName(QStringLiteral("Lumora车辆管理系统"));
  // Calendars, date boxes and numbers in Simplified Chinese, whatever the
  // machine's locale.
  QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China));
  // A Latin face first, so that digits inside Chinese runs keep their glyphs;
  // the Simplified Chinese face explicitly, whatever the locale.
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans CJK SC")});
  f.setPixelSize(12);
  app.setFont(f);
  loadToolkitTranslations(app);
  registerResources();
  QFile style(QStringLiteral(":/style/lumora.qss"));
  if (style.open(QIODevice::ReadOnly)) app.setStyleSheet(QString::fromUtf8(style.readAll()));
}
