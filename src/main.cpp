/*
 * Creates the Qt application and returns runProgram's result as exit code.
 */
#include <QApplication>

#include "app/program.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  return runProgram(app);
}
