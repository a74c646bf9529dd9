// Start-up to a painted login window, as one process: the program's start
// (connection, the windows, input method) on the data file in the given
// program folder, the login window shown and painted, then exit.
//   bench_startup FOLDER      (FOLDER/data/car.cld must exist)
#include <QApplication>
#include <cstdio>

#include "app/login.h"
#include "kit/application.h"
#include "platform/services.h"
#include "shell/program.h"
#include "shell/windows.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_startup FOLDER\n");
    return 2;
  }
  // As the program starts: the data file opens beside the toolkit's start.
  Program program(logic::ProgramPaths::fromExecutable(QString::fromLocal8Bit(argv[1]) +
                                                      QStringLiteral("/lumora")));
  program.beginOpening();
  QApplication app(argc, argv);
  setUpApplication(app);
  platform::installRealServices();
  if (!program.start()) {
    program.finish();
    return 1;
  }
  program.showLogin();
  program.windows()->login->repaint();
  QApplication::processEvents();
  program.finish();
  return 0;
}
