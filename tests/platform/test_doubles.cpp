// The scripted doubles notice what a test expected and never came.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QDialog>

#include "platform/services.h"
#include "platform/testing.h"

namespace {

using platform::testing::Doubles;

TEST(Doubles, LeftOverItemsFailTheTest) {
  struct Case {
    const char* name;
    std::function<void(Doubles&)> queue;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"window step",
       [](Doubles& d) { d.modal.then([](QDialog*) { ADD_FAILURE() << "never runs"; }); },
       "window step"},
      {"answer", [](Doubles& d) { d.messages.answerNext(false); }, "answer"},
      {"file name", [](Doubles& d) { d.files.next.push_back(QStringLiteral("/tmp/x.csv")); },
       "file name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NONFATAL_FAILURE(
        {
          Doubles d;
          c.queue(d);
        },
        c.message);
  }
}

TEST(Doubles, UsedItemsLeaveNothingOver) {
  Doubles d;
  bool ran = false;
  d.modal.then([&](QDialog*) { ran = true; });
  d.messages.answerNext(false);
  QDialog dialog;
  platform::execModal(&dialog);
  EXPECT_FALSE(platform::questionBox(nullptr, QStringLiteral("?")));
  EXPECT_TRUE(ran);
}

}  // namespace
