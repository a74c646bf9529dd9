// Times a register window over a large table as the user meets it: the
// open-register sequence (open, default month filter, layout, query row)
// and a "查询" over another month, with the grid painted each time.
//   bench_register [--runs R] file
#include <QApplication>
#include <QDateEdit>
#include <QPushButton>
#include <cstdio>

#include "fuelregister.h"
#include "inprocess.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  int runs = 9;
  QString file;
  const QStringList args = app.arguments().mid(1);
  for (int i = 0; i < args.size(); ++i) {
    if (args[i] == QStringLiteral("--runs") && i + 1 < args.size())
      runs = args[++i].toInt();
    else
      file = args[i];
  }
  if (file.isEmpty()) {
    std::fprintf(stderr, "usage: bench_register [--runs R] file\n");
    return 2;
  }
  BenchProgram program(file);
  auto& doubles = program.doubles;
  auto& dm = program.dm;

  RegisterWindow w(program.ctx, fuelRegister());
  w.resize(752, 486);

  std::vector<double> opening, querying;
  int shown = 0, queried = 0;
  for (int r = 0; r <= runs; ++r) {
    const auto t0 = std::chrono::steady_clock::now();
    doubles.modal.then([&](QDialog*) {
      QApplication::processEvents();
      const double open = msSince(t0);
      const QDate today = QDate::currentDate();
      w.startDate()->setDate(today.addMonths(-2));
      w.endDate()->setDate(today.addMonths(-1));
      const auto t1 = std::chrono::steady_clock::now();
      w.queryButton()->click();
      w.repaint();
      QApplication::processEvents();
      const double query = msSince(t1);
      shown = w.grid()->model()->rowCount();
      if (r > 0) {  // the first run warms the page cache
        opening.push_back(open);
        querying.push_back(query);
      }
      queried = dm.ADODS_rlfy.recordCount();
    });
    w.openRegister();
  }
  std::printf("open_register_fuel: median %.2f ms, %d runs, %d rows shown of the month\n",
              median(opening), runs, shown);
  std::printf("query_register_fuel: median %.2f ms, %d runs, %d rows after the query\n",
              median(querying), runs, queried);
  return 0;
}
