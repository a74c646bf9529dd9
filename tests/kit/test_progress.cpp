// The please-wait window closes when the work ends, also when it fails.
#include <gtest/gtest.h>

#include <QApplication>
#include <stdexcept>

#include "kit/kit_fixture.h"
#include "kit/ysgc.h"
#include "support/fixture.h"

namespace {

// Wraps work in a ProgressScope and checks that the please-wait window and the override cursor
// last exactly as long as the scope, whether the block ends normally or by an exception.
TEST(Progress, ShowsItsTextDuringTheWorkAndClosesEvenOnFailure) {
  testsupport::WindowsApp app;
  TysgcForm* w = app.windows().ysgc;
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->isVisible());
  {
    ProgressScope scope(w, QStringLiteral("统计数据"), QStringLiteral("正在统计，请稍候......"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("统计数据"));
    EXPECT_EQ(w->text(), QStringLiteral("正在统计，请稍候......"));
    EXPECT_EQ(w->size(), QSize(292, 46));
    EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
  }
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  // The exception must pass through the scope unchanged; unwinding destroys the scope, and that is
  // what hides the window.
  EXPECT_THROW(
      {
        ProgressScope scope(w, QStringLiteral("压缩数据"),
                            QStringLiteral("正在压缩，请稍候......"));
        throw std::runtime_error("disk full");
      },
      std::runtime_error);
  EXPECT_FALSE(w->isVisible());
  // Override cursors form a stack, so one left behind would keep the application's cursor changed.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
