#include <QApplication>

#include "shell/program.h"

int main(int argc, char** argv) {
  keepSecretsOutOfDumps();
  // With TZ unset, glibc reads /etc/localtime again for every local-time
  // conversion; naming it once keeps date-time columns fast.
  if (qEnvironmentVariableIsEmpty("TZ")) qputenv("TZ", ":/etc/localtime");
  return runProgram(argc, argv);
}
