// An operator delete whose COMMIT fails (another connection reads the
// file): the error is shown and both grids still show what the file holds.
#include <gtest/gtest.h>

#include <QToolButton>
#include "app/app_fixture.h"

#include "app/czsz.h"
#include "engine/connection.h"
#include "kit/datagrid.h"
#include "logic/password.h"

namespace {

using LockedDeleteTest = testsupport::WindowsTest;

// 李四 gets a permission row for each catalogue entry, then a second connection blocks the commit
// while the window deletes him.
TEST_F(LockedDeleteTest, AFailedCommitKeepsTheOperatorAndItsPermissions) {
  app.exec(QStringLiteral("insert into [操作人员] ([操作人员],[操作密码]) values(:n,:p)"),
           {{QStringLiteral("n"), QStringLiteral("李四")},
            {QStringLiteral("p"), logic::hashPassword(QStringLiteral("x"))}});
  app.exec(
      QStringLiteral("insert into [工作人员操作权限] select '李四',[系统功能类别],"
                     "[系统功能名称],0 from [操作权限集合表]"));
  const qint64 permissions = app.count(QStringLiteral("工作人员操作权限"));

  engine::Connection reader;
  reader.connect(app.folder.paths.dataFile(), app.folder.key());
  // A plain begin takes no lock in SQLite. The select after it takes a shared lock, which the open
  // transaction keeps until the rollback, so the delete can be prepared but not committed.
  reader.execute(QStringLiteral("begin"));
  reader.select(QStringLiteral("select count(*) from [操作人员]"));

  TczszForm& form = *app.windows().dialogs().czsz;
  app.doubles.modal.then([&](QDialog*) {
    ASSERT_EQ(form.operatorGrid()->model()->rowCount(), 1);
    const int shown = form.permissionGrid()->model()->rowCount();
    // The confirmation is answered in advance; the delete must fail at the commit, not because the
    // user declined.
    app.doubles.messages.answerNext(true);
    form.deleteButton()->click();
    // The confirmation question is recorded too, so the error has to be the last message.
    EXPECT_EQ(app.doubles.messages.shown.last().icon, platform::Icon::Error);
    EXPECT_EQ(form.operatorGrid()->model()->rowCount(), 1);
    EXPECT_EQ(form.operatorGrid()->model()->index(0, 0).data().toString(), QStringLiteral("李四"));
    EXPECT_EQ(form.permissionGrid()->model()->rowCount(), shown);
    form.close();
  });
  form.openWindow();
  reader.execute(QStringLiteral("rollback"));
  reader.disconnect();

  // The two are 超级用户 and 李四. The count is taken after the reader has let go, so it shows the
  // file's final state.
  EXPECT_EQ(app.count(QStringLiteral("操作人员")), 2);
  EXPECT_EQ(app.count(QStringLiteral("工作人员操作权限")), permissions);
}

}  // namespace
