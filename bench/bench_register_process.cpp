// One whole process for timing from outside (farm-bench) beside the shell:
//   bench_register_process FILE TODAY [--save] [--cost N]
// connects to FILE, runs the fuel register's open-register sequence with
// its default month filter (the first of TODAY's month to TODAY), paints
// the grid and leaves; --save first writes one row as an entry form does
// (a parameterised insert) and refreshes the register, as after a save.
// --cost N opens the cost register of cost type N (1 the 27-column
// repairs, 2 fuel, ... 10) instead, as its command does.
// The key is the default key; it is never printed.
#include <QApplication>
#include <cstdio>

#include "costs/costkinds.h"
#include "costs/fydj.h"
#include "engine/error.h"
#include "fuelregister.h"
#include "kit/tovikDM.h"
#include "logic/settings.h"
#include "platform/testing.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  const QDate today = args.size() >= 2 ? QDate::fromString(args[1], engine::kDateFormat) : QDate();
  if (!today.isValid()) {
    std::fprintf(stderr, "usage: bench_register_process FILE TODAY [--save]\n");
    return 2;
  }
  const bool save = args.contains(QStringLiteral("--save"));
  const qsizetype costAt = args.indexOf(QStringLiteral("--cost"));
  const int cost = costAt > 0 && costAt + 1 < args.size() ? args[costAt + 1].toInt() : 0;
  if (costAt > 0 && (cost < 1 || cost > 10 || save)) {
    std::fprintf(stderr, "--cost takes a cost type from 1 to 10, without --save\n");
    return 2;
  }
  platform::testing::Doubles doubles;
  doubles.clock.time = QDateTime(today, QTime(12, 0));
  logic::Settings settings(QString{});
  TtovikDMForm dm;
  Session session;
  AppContext ctx{dm, session, logic::ProgramPaths::fromExecutable(args[0]), settings, {}};
  int shown = 0;
  try {
    dm.connect(args[0], settings.databaseKey());
    if (cost > 0) {
      TfydjForm w(ctx);
      doubles.modal.then([&](QDialog*) {
        w.repaint();
        QApplication::processEvents();
        shown = w.grid()->model()->rowCount();
        w.close();
      });
      w.openType(cost);
      std::printf("%d rows shown\n", shown);
      return 0;
    }
    RegisterWindow w(ctx, fuelRegister());
    doubles.modal.then([&](QDialog*) {
      w.repaint();
      QApplication::processEvents();
      if (save) {
        engine::Dataset& q = dm.ADOQ_change;
        q.setCommandText(
            QStringLiteral("insert into [燃料费用] ([日期],[车牌号码],[金额],[用油量],[备注]) "
                           "values(:rq,:cphm,:je,:yyl,:bz)"));
        q.clearParams();
        q.setParam(QStringLiteral("rq"), today);
        q.setParam(QStringLiteral("cphm"), QStringLiteral("测A00000"));
        q.setParam(QStringLiteral("je"), 1.0);
        q.setParam(QStringLiteral("yyl"), 1.0);
        q.setParam(QStringLiteral("bz"), QString());
        q.execute();
        w.refreshAfterSave();
        w.repaint();
        QApplication::processEvents();
      }
      shown = w.grid()->model()->rowCount();
      w.close();
    });
    w.openRegister();
  } catch (const engine::EngineError& e) {
    std::fprintf(stderr, "%s\n", qPrintable(e.message()));
    return 1;
  }
  std::printf("%d rows shown\n", shown);
  return 0;
}
