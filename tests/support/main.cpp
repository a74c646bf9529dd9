/*
 * Runs the GoogleTest suites inside one QApplication; the platform variable is set first because
 * Qt reads it when the application object is constructed.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include "kit/application.h"
#include "logic/password.h"
#include "platform/testing.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  setUpApplication(app);
  logic::setHashCost(logic::HashCost::Minimum);
  platform::testing::setLeftOverHandler(
      [](const QString& what) { ADD_FAILURE() << what.toStdString(); });
  return RUN_ALL_TESTS();
}
