// Every wired command of the main window reaches its window, after the gate.
#include <gtest/gtest.h>

#include "app/mainwindow.h"
#include "shell/shell_fixture.h"
#include "support/fixture.h"

namespace {

TEST(Commands, WiredCommandsOpenTheirWindows) {
  const struct {
    const char* caption;
    bool toolBar;
    const char* title;
  } cases[] = {{"车辆档案", false, "车辆档案"},         {"驾驶人员", false, "驾驶人员"},
               {"操作权限", false, "操作人员权限设置"}, {"更改密码", true, "更改密码"},
               {"用户信息", true, "用户信息设置"},      {"重新登陆", true, "重新登陆"},
               {"设置输入法", false, "设置输入法"},     {"出车登记", false, "出车记录"},
               {"出车登记", true, "出车登记"},          {"回车登记", false, "回车记录"},
               {"维修登记", false, "维修登记"},         {"维修登记", true, "维修登记"},
               {"维修取车", false, "维修取车"}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.caption);
    testsupport::WindowsApp app;
    Windows& w = app.windows();
    app.session.setSignedInOperator(QStringLiteral("超级用户"));
    // 操作权限 with no ordinary operator still shows its window.
    app.doubles.modal.then([](QDialog*) {});
    w.main->runCommand(QString::fromUtf8(k.caption), k.toolBar);
    ASSERT_FALSE(app.doubles.modal.shownTitles.isEmpty());
    EXPECT_EQ(app.doubles.modal.shownTitles.first(), QString::fromUtf8(k.title));
    EXPECT_TRUE(app.doubles.messages.shown.isEmpty())
        << app.doubles.messages.lastText().toStdString();
  }
}

TEST(Commands, ARefusedRegisterCommandOpensNothing) {
  testsupport::WindowsApp app;
  Windows& w = app.windows();
  app.exec(QStringLiteral("insert into [操作人员] values('张三','x')"));
  app.session.setSignedInOperator(QStringLiteral("张三"));
  w.main->runCommand(QStringLiteral("车辆档案"));
  EXPECT_TRUE(app.doubles.modal.shownTitles.isEmpty());
  EXPECT_EQ(app.doubles.messages.lastText(), QStringLiteral("对不起，您无权进行车辆档案操作！"));
  EXPECT_FALSE(app.dm.ADODS_clda.isOpen());
}

}  // namespace
