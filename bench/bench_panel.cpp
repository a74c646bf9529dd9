// One whole process for timing from outside (farm-bench) beside the shell:
//   bench_panel FILE TODAY FROM PLATE
// connects to FILE, prepares the main window's vehicle panel and loads the
// vehicle PLATE over FROM..TODAY as Enter in the plate box does: its
// details, the dispatch, fuel and repair rows of the range and today's
// reminders rebuilt; prints the rows of the four tabs. The key is the
// default key; it is never printed.
#include <QApplication>
#include <QTabWidget>
#include <cstdio>

#include "app/vehiclepanel.h"
#include "engine/error.h"
#include "kit/datagrid.h"
#include "kit/entryform.h"
#include "kit/tovikDM.h"
#include "logic/settings.h"
#include "platform/testing.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  const QDate today = args.size() >= 4 ? QDate::fromString(args[1], engine::kDateFormat) : QDate();
  const QDate from = args.size() >= 4 ? QDate::fromString(args[2], engine::kDateFormat) : QDate();
  if (!today.isValid() || !from.isValid()) {
    std::fprintf(stderr, "usage: bench_panel FILE TODAY FROM PLATE\n");
    return 2;
  }
  platform::testing::Doubles doubles;
  doubles.clock.time = QDateTime(today, QTime(12, 0));
  logic::Settings settings(QString{});
  TtovikDMForm dm;
  Session session;
  AppContext ctx{dm, session, logic::ProgramPaths::fromExecutable(args[0]), settings, {}};
  session.setSignedInOperator(QStringLiteral("超级用户"));
  try {
    dm.connect(args[0], settings.databaseKey());
    QTabWidget tabs;
    for (const char* caption : {"出车记录", "加油记录", "维修记录", "今日提醒"})
      tabs.addTab(new QWidget, QString::fromUtf8(caption));
    VehiclePanel panel(ctx, &tabs);
    panel.prepare();
    panel.startDate()->setValue(from);
    panel.load(args[3]);
    std::printf("%d %d %d %d\n", panel.grid(0)->model()->rowCount(),
                panel.grid(1)->model()->rowCount(), panel.grid(2)->model()->rowCount(),
                panel.grid(3)->model()->rowCount());
  } catch (const engine::EngineError& e) {
    std::fprintf(stderr, "bench_panel: %s\n", e.message().toLocal8Bit().constData());
    return 1;
  }
  return 0;
}
