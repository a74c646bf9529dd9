// The scripted doubles notice what a test expected and never came; the real
// file dialogs open in a folder that exists.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QTemporaryDir>

#include "platform/services.h"
#include "platform/testing.h"

namespace {

using platform::testing::Doubles;

// Queues scripted items on a Doubles object and checks both outcomes: an item still waiting when
// the object is destroyed gives a nonfatal failure that names its kind, while items that were used
// up leave the test passing. A separate table runs platform::existingFolder over existing,
// missing, dotted and empty paths in a temporary tree.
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
    // The Doubles object lives inside this statement, so it is destroyed, and reports the leftover
    // item, while the macro is still collecting failures.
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

TEST(FileDialogs, OpenInAFolderThatExists) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("a/b")));
  const QString a = dir.filePath(QStringLiteral("a"));
  // The path a/missing/deeper/ climbs two levels to a. For /no-such-folder-here just the root is
  // left above it, and the home folder is expected instead, although "/" asked for by itself is
  // kept.
  const struct {
    QString asked, opened;
  } cases[] = {{dir.filePath(QStringLiteral("a/b")), dir.filePath(QStringLiteral("a/b"))},
               {dir.filePath(QStringLiteral("a/missing")), a},
               {dir.filePath(QStringLiteral("a/missing/deeper/")), a},
               {a + QStringLiteral("/b/../missing"), a},
               {QString(), QDir::homePath()},
               {QStringLiteral("/no-such-folder-here"), QDir::homePath()},
               {QStringLiteral("/"), QStringLiteral("/")}};
  for (const auto& k : cases)
    EXPECT_EQ(platform::existingFolder(k.asked).toStdString(), k.opened.toStdString())
        << k.asked.toStdString();
}

}  // namespace
