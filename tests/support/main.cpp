#include <gtest/gtest.h>

#include <QApplication>

#include "kit/application.h"
#include "logic/password.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  setUpApplication(app);
  logic::setHashCost(logic::HashCost::Minimum);
  return RUN_ALL_TESTS();
}
