// Operators and their permissions: the permission window, the add-operator
// dialog, the pending batch of permission changes and the gate that reads
// what they wrote.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "app/app_fixture.h"
#include "app/czsz.h"
#include "app/gate.h"
#include "app/gzrysingle.h"
#include "kit/datagrid.h"
#include "logic/password.h"
#include "logic/schema.h"
#include "support/ui.h"

namespace {

using platform::Icon;

void click(QWidget* dialog, const QString& caption) {
  testsupport::clickButton(dialog, caption);
}

// The cell is scrolled into view first, since the rectangle of a row outside the view would put
// the click beyond the viewport.
void clickCell(DataGrid* grid, int row, int col) {
  const QModelIndex idx = grid->model()->index(row, col);
  grid->scrollTo(idx);
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(idx).center());
}

// Whether the 操作权限 cell of a row shows any pixel of the colour.
bool cellHasColour(DataGrid* grid, int row, const QColor& colour) {
  const QImage image = grid->viewport()->grab().toImage();
  // The cell is cut to the part that was drawn. A row scrolled out of view leaves nothing to
  // search, and the check below then fails the test, so a colour expected to be absent is not
  // reported absent just because the row was out of sight.
  const QRect cell = grid->visualRect(grid->model()->index(row, 3)) & image.rect();
  EXPECT_FALSE(cell.isEmpty());
  for (int y = cell.top(); y <= cell.bottom(); ++y)
    for (int x = cell.left(); x <= cell.right(); ++x)
      if (image.pixelColor(x, y) == colour) return true;
  return false;
}

// Compares the displayed text exactly and returns the first matching row, or -1 when there is
// none.
int rowOf(DataGrid* grid, int col, const QString& text) {
  for (int r = 0; r < grid->model()->rowCount(); ++r)
    if (grid->model()->index(r, col).data().toString() == text) return r;
  return -1;
}

class OperatorsTest : public testsupport::WindowsTest {
 protected:
  TczszForm& form() { return *app.windows().dialogs().czsz; }
  TgzrysingleForm& addDialog() { return *app.windows().dialogs().gzrysingle; }

  // An operator as the add dialog leaves it, every permission off.
  void arrangeOperator(const QString& name) {
    // The operator's own name serves as the password. It is stored hashed, as the add dialog
    // stores it.
    app.exec(QStringLiteral("insert into [操作人员] ([操作人员],[操作密码]) values(:n,:p)"),
             {{QStringLiteral("n"), name}, {QStringLiteral("p"), logic::hashPassword(name)}});
    // The select copies the whole catalogue under the new name, one row for each function with the
    // permission at 0.
    app.exec(QStringLiteral("insert into [工作人员操作权限] select :n,[系统功能类别],"
                            "[系统功能名称],0 from [操作权限集合表]"),
             {{QStringLiteral("n"), name}});
  }

  // Reads the table and not the grid, so a tick that is still pending does not show here. Unless
  // exactly one row matches, the result is an empty value.
  engine::Value allowed(const QString& name, const QString& function) {
    const auto rs = app.rows(QStringLiteral("select [操作权限] from [工作人员操作权限] where "
                                            "[操作人员]=:n and [系统功能名称]=:f"),
                             {{QStringLiteral("n"), name}, {QStringLiteral("f"), function}});
    return rs.rowCount() == 1 ? rs.at(0, 0) : engine::Value();
  }

  // Asks the real gate, which means changing the signed-in operator; that operator stays signed in
  // after the call. A refusal also leaves a message behind.
  bool gateAdmits(const QString& name, const QString& function) {
    app.session.setSignedInOperator(name);
    return passGate(app.ctx, function, nullptr);
  }

  // Runs the permission window with the user's actions.
  void openWith(const std::function<void(TczszForm&)>& actions) {
    // The actions are queued before the window opens, because they run while it is up. The cast
    // relies on the permission window being the next dialog to appear.
    app.doubles.modal.then([actions](QDialog* d) { actions(*static_cast<TczszForm*>(d)); });
    form().openWindow();
  }

  // Queues the add dialog's fields for the next "增加"; then presses 确定.
  void queueAdd(const QString& name, const QString& password, const QString& repeat) {
    // The fields are captured by value because the step runs only after this function has
    // returned, when its parameters are gone. Called from within openWith, it queues the step for
    // the dialog that 增加 opens on top of the permission window.
    app.doubles.modal.then([=](QDialog* d) {
      auto* dlg = static_cast<TgzrysingleForm*>(d);
      dlg->nameBox()->setText(name);
      dlg->passwordBox()->setText(password);
      dlg->repeatBox()->setText(repeat);
      click(dlg, QStringLiteral("确定"));
    });
  }

  // Ticks the permission of a function with Space in the 操作权限 column.
  void tick(TczszForm& f, const QString& function) {
    DataGrid* grid = f.permissionGrid();
    // Column 2 holds the function name and column 3 its permission, the only column over which the
    // check box appears.
    const int row = rowOf(grid, 2, function);
    ASSERT_GE(row, 0) << function.toStdString();
    clickCell(grid, row, 3);
    ASSERT_TRUE(f.allowBox()->isVisible());
    // The key goes to the grid, as it would for a user who has just clicked the cell; the window
    // has to pass it on to the check box.
    QTest::keyClick(grid, Qt::Key_Space);
  }
};

// Follows one new operator from the dialog into the grids, then into both tables and finally to
// the gate.
TEST_F(OperatorsTest, AddedOperatorHasEveryFunctionOffAndTheGateRefusesIt) {
  openWith([&](TczszForm& f) {
    // Only 超级用户 exists: the grids start empty.
    EXPECT_EQ(f.operatorGrid()->model()->rowCount(), 0);
    EXPECT_EQ(f.permissionGrid()->model()->rowCount(), 0);
    // The blanks are deliberate. The name must arrive as 张三, and the password with blanks around
    // it must count as equal to the repeated abc.
    queueAdd(QStringLiteral("  张三  "), QStringLiteral(" abc "), QStringLiteral("abc"));
    f.addButton()->click();
    ASSERT_EQ(f.operatorGrid()->model()->rowCount(), 1);
    EXPECT_EQ(f.operatorGrid()->model()->index(0, 0).data().toString(), QStringLiteral("张三"));
    EXPECT_EQ(f.permissionGrid()->model()->rowCount(), int(logic::permissionCatalogue().size()));
    // The operator column is hidden but still in the model, so other tests can read from it whose
    // rows are shown.
    EXPECT_TRUE(f.permissionGrid()->isColumnHidden(0));
    EXPECT_EQ(f.permissionGrid()->columnWidth(1), 120);
    EXPECT_EQ(f.permissionGrid()->columnWidth(3), 100);
  });
  EXPECT_TRUE(app.doubles.messages.shown.isEmpty())
      << app.doubles.messages.lastText().toStdString();

  const auto stored =
      app.rows(QStringLiteral("select [操作密码] from [操作人员] where "
                              "[操作人员]='张三'"));
  ASSERT_EQ(stored.rowCount(), 1);
  EXPECT_TRUE(logic::isHashedPassword(stored.at(0, 0).toString()));
  // The hash has to verify against abc without blanks, so the password is trimmed before it is
  // hashed.
  EXPECT_TRUE(logic::verifyPassword(stored.at(0, 0).toString(), QStringLiteral("abc")));

  const auto perms =
      app.rows(QStringLiteral("select [系统功能名称],[操作权限] from "
                              "[工作人员操作权限] where [操作人员]='张三'"));
  // Equal counts here, together with the search for each catalogue entry below, show that the
  // stored rows cover the catalogue without fixing their order.
  ASSERT_EQ(perms.rowCount(), int(logic::permissionCatalogue().size()));
  QStringList functions;
  for (int r = 0; r < perms.rowCount(); ++r) {
    functions << perms.at(r, 0).toString();
    EXPECT_FALSE(perms.at(r, 1).toBool());
  }
  for (const auto& entry : logic::permissionCatalogue())
    EXPECT_TRUE(functions.contains(entry.function)) << entry.function.toStdString();

  // The permission rows exist but hold 0, so the gate has to read the value and not merely find a
  // row.
  EXPECT_FALSE(gateAdmits(QStringLiteral("张三"), QStringLiteral("车辆档案")));
  EXPECT_EQ(app.doubles.messages.lastText(), QStringLiteral("对不起，您无权进行车辆档案操作！"));
}

// Follows one tick from the keyboard to the grid, the table and the gate. The window offers no
// save step here; closing it is what writes the change.
TEST_F(OperatorsTest, PermissionTickedWithSpaceIsWrittenWhenTheTitleBarClosesTheWindow) {
  arrangeOperator(QStringLiteral("李四"));
  openWith([&](TczszForm& f) {
    DataGrid* grid = f.permissionGrid();
    const int row = rowOf(grid, 2, QStringLiteral("车辆档案"));
    clickCell(grid, row, 3);
    // The check box lies over the focused cell, 2 pixels in.
    const QRect cell = grid->visualRect(grid->model()->index(row, 3));
    // The check box is placed in the window's coordinates while the cell's rectangle is in the
    // viewport's, so the corner has to be mapped before the two can be compared.
    const QPoint at = grid->viewport()->mapTo(&f, cell.topLeft());
    EXPECT_TRUE(f.allowBox()->isVisible());
    // For a cell of 100 by 20 pixels at 300,40 the box lies at 302,42 and measures 99 by 19.
    EXPECT_EQ(f.allowBox()->geometry(),
              QRect(at + QPoint(2, 2), QSize(cell.width() - 1, cell.height() - 1)));
    EXPECT_FALSE(f.allowBox()->isChecked());

    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_TRUE(f.allowBox()->isChecked());
    EXPECT_TRUE(f.allowBox()->hasFocus());
    // The grid's model already has the new value while the table still has the old one: the change
    // waits in the batch.
    EXPECT_TRUE(grid->model()->index(row, 3).data(DatasetModel::RawRole).toBool());
    EXPECT_FALSE(allowed(QStringLiteral("李四"), QStringLiteral("车辆档案")).toBool());

    // Another column hides the box; the cells show the value in words.
    clickCell(grid, row, 1);
    EXPECT_FALSE(f.allowBox()->isVisible());
    // Green marks an allowed permission and red one that is off. Both colours are tested on both
    // rows, so a cell painted with the wrong one, or with both, fails.
    EXPECT_TRUE(cellHasColour(grid, row, QColor(0, 128, 0)));
    EXPECT_FALSE(cellHasColour(grid, row, QColor(200, 50, 50)));
    // The neighbour above is taken, or the one below if the ticked row is the first.
    const int other = row > 0 ? row - 1 : row + 1;
    grid->scrollTo(grid->model()->index(other, 3));
    EXPECT_TRUE(cellHasColour(grid, other, QColor(200, 50, 50)));
    EXPECT_FALSE(cellHasColour(grid, other, QColor(0, 128, 0)));
    f.close();
    EXPECT_FALSE(f.isVisible());
  });
  EXPECT_TRUE(allowed(QStringLiteral("李四"), QStringLiteral("车辆档案")).toBool());
  // A function that was not ticked stays off, so closing writes only what was changed.
  EXPECT_FALSE(allowed(QStringLiteral("李四"), QStringLiteral("驾驶人员")).toBool());
  EXPECT_TRUE(gateAdmits(QStringLiteral("李四"), QStringLiteral("车辆档案")));
  EXPECT_TRUE(app.doubles.messages.shown.isEmpty())
      << app.doubles.messages.lastText().toStdString();
}

// After Space ticks a permission, the arrow keys move through the grid
// from the check box, and the next Space ticks the row they reached;
// nothing is asked, nothing is deleted.
TEST_F(OperatorsTest, ArrowKeysOnTheCheckBoxMoveWithinTheGrid) {
  arrangeOperator(QStringLiteral("李四"));
  openWith([&](TczszForm& f) {
    DataGrid* grid = f.permissionGrid();
    const int row = rowOf(grid, 2, QStringLiteral("驾驶人员"));
    // The moves below need a row on either side of the starting row.
    ASSERT_GT(row, 0);
    ASSERT_LT(row + 1, grid->model()->rowCount());
    clickCell(grid, row, 3);
    QTest::keyClick(grid, Qt::Key_Space);
    ASSERT_TRUE(f.allowBox()->hasFocus());
    // With the start at row 5 the keys lead to 4, 5, 6 and back to 5, so the box is moved in both
    // directions and past its starting place.
    const struct {
      Qt::Key key;
      int row;
    } moves[] = {
        {Qt::Key_Up, row - 1}, {Qt::Key_Down, row}, {Qt::Key_Down, row + 1}, {Qt::Key_Up, row}};
    for (const auto& m : moves) {
      // Keys go to whichever widget has the focus, as on a real keyboard. Sending them to the grid
      // would bypass the check box, which has the focus after a tick.
      QTest::keyClick(QApplication::focusWidget(), m.key);
      // By default a Qt button answers an arrow key by passing the focus to a neighbouring button.
      // Here that could reach the delete or add button, and the next Space would press it.
      EXPECT_FALSE(f.deleteButton()->hasFocus());
      EXPECT_FALSE(f.addButton()->hasFocus());
      EXPECT_EQ(grid->currentIndex().row(), m.row);
      EXPECT_EQ(grid->currentIndex().column(), 3);
      EXPECT_TRUE(f.allowBox()->isVisible());
    }
    // One more step up from the starting row, where Space ticks a second permission.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    f.close();
  });
  EXPECT_TRUE(app.doubles.messages.shown.isEmpty())
      << app.doubles.messages.lastText().toStdString();
  EXPECT_EQ(app.count(QStringLiteral("操作人员")), 2);
  EXPECT_TRUE(allowed(QStringLiteral("李四"), QStringLiteral("驾驶人员")).toBool());
  const auto above =
      app.rows(QStringLiteral("select count(*) from [工作人员操作权限] where [操作人员]='李四' and "
                              "[操作权限]=1"));
  // The two are 驾驶人员 and the row above it. A higher count would mean that a key had ticked a row
  // on the way.
  EXPECT_EQ(above.at(0, 0).toInt(), 2);
}

// Both ways of leaving an operator's rows while the window stays open, choosing another operator
// and adding one, must first write the pending ticks.
TEST_F(OperatorsTest, PendingChangesAreWrittenOnSwitchingOperatorAndOnAdding) {
  arrangeOperator(QStringLiteral("李四"));
  arrangeOperator(QStringLiteral("王五"));
  openWith([&](TczszForm& f) {
    DataGrid* ops = f.operatorGrid();
    tick(f, QStringLiteral("车辆档案"));
    clickCell(ops, rowOf(ops, 0, QStringLiteral("王五")), 0);
    // The table is read while the window is still open, so it was the switch that wrote the tick
    // and not the closing.
    EXPECT_TRUE(allowed(QStringLiteral("李四"), QStringLiteral("车辆档案")).toBool());
    EXPECT_EQ(f.permissionGrid()->model()->index(0, 0).data().toString(), QStringLiteral("王五"));

    // This tick belongs to 王五, now the current operator. Adding 赵六 reloads the grid, so an
    // unwritten tick would be lost.
    tick(f, QStringLiteral("出车登记"));
    queueAdd(QStringLiteral("赵六"), QStringLiteral("x"), QStringLiteral("x"));
    f.addButton()->click();
    EXPECT_TRUE(allowed(QStringLiteral("王五"), QStringLiteral("出车登记")).toBool());
    // After adding, the first operator's permissions are shown.
    EXPECT_EQ(f.permissionGrid()->model()->index(0, 0).data().toString(),
              ops->model()->index(0, 0).data().toString());
  });
  // 超级用户 and the two arranged operators, plus 赵六.
  EXPECT_EQ(app.count(QStringLiteral("操作人员")), 4);
  EXPECT_FALSE(allowed(QStringLiteral("赵六"), QStringLiteral("出车登记")).toBool());
}

// Each case fails exactly one visit to the dialog. The message, the fields left behind, the focus
// and both tables are checked after it.
TEST_F(OperatorsTest, AddDialogChecksInOrderAndWritesNothingOnAFailure) {
  arrangeOperator(QStringLiteral("李四"));
  arrangeOperator(QStringLiteral("Zhang"));
  struct Case {
    const char* name;
    const char* password;
    const char* repeat;
    const char* message;
    const char* nameAfter;  // the three fields after the message
    const char* passwordAfter;
    const char* repeatAfter;
    int focus;  // 0 name, 1 password
  };
  // The order of the checks shows where a row breaks two rules: blank name and password report the
  // name, and 李四 with differing passwords reports the duplicate. Names are compared without outer
  // blanks or letter case, so zHANG meets Zhang. A duplicate clears all three fields, differing
  // passwords clear only the two password fields, and a blank entry clears nothing.
  const Case cases[] = {
      {"", "a", "a", "操作人员不能为空！", "", "a", "a", 0},
      {"   ", "", "", "操作人员不能为空！", "   ", "", "", 0},
      {"新人", "  ", "", "操作密码不能为空！", "新人", "  ", "", 1},
      {" 李四 ", "a", "b", "请输入不同的操作人员！", "", "", "", 0},
      {"超级用户", "a", "a", "请输入不同的操作人员！", "", "", "", 0},
      {"zHANG", "a", "a", "请输入不同的操作人员！", "", "", "", 0},
      {"新人", "a", "b", "两次密码不同,请重新输入！", "新人", "", "", 1},
  };
  const qint64 operators = app.count(QStringLiteral("操作人员"));
  const qint64 permissions = app.count(QStringLiteral("工作人员操作权限"));
  for (const Case& c : cases) {
    // Names the expected message in any failure below, since all cases run in one test.
    SCOPED_TRACE(c.message);
    app.doubles.messages.clear();
    app.doubles.modal.then([&](QDialog* d) {
      auto* dlg = static_cast<TgzrysingleForm*>(d);
      dlg->activateWindow();
      dlg->nameBox()->setText(QString::fromUtf8(c.name));
      dlg->passwordBox()->setText(QString::fromUtf8(c.password));
      dlg->repeatBox()->setText(QString::fromUtf8(c.repeat));
      click(dlg, QStringLiteral("确定"));
      ASSERT_EQ(app.doubles.messages.shown.size(), 1);
      const auto& shown = app.doubles.messages.shown.first();
      EXPECT_EQ(shown.text, QString::fromUtf8(c.message));
      EXPECT_EQ(shown.icon, Icon::Error);
      EXPECT_EQ(shown.caption, QStringLiteral("提示信息"));
      EXPECT_TRUE(dlg->isVisible());
      EXPECT_EQ(dlg->nameBox()->text(), QString::fromUtf8(c.nameAfter));
      EXPECT_EQ(dlg->passwordBox()->text(), QString::fromUtf8(c.passwordAfter));
      EXPECT_EQ(dlg->repeatBox()->text(), QString::fromUtf8(c.repeatAfter));
      EXPECT_EQ(dlg->focusWidget(), c.focus == 0 ? dlg->nameBox() : dlg->passwordBox());
      // The dialog stays open after a refused entry, so it has to be cancelled for addOperator()
      // to return, with false.
      click(dlg, QStringLiteral("取消"));
    });
    EXPECT_FALSE(addDialog().addOperator());
    EXPECT_EQ(app.count(QStringLiteral("操作人员")), operators);
    EXPECT_EQ(app.count(QStringLiteral("工作人员操作权限")), permissions);
  }
}

// The trigger makes the first permission row fail. In SQLite raise(abort) undoes only the
// statement that hit it and leaves the transaction open, so the operator's own row disappears only
// if the whole transaction is rolled back.
TEST_F(OperatorsTest, OperatorAndItsPermissionsAreAddedTogetherOrNotAtAll) {
  app.exec(
      QStringLiteral("create trigger t before insert on [工作人员操作权限] "
                     "begin select raise(abort,'full'); end"));
  app.doubles.modal.then([&](QDialog* d) {
    auto* dlg = static_cast<TgzrysingleForm*>(d);
    dlg->nameBox()->setText(QStringLiteral("张三"));
    dlg->passwordBox()->setText(QStringLiteral("p"));
    dlg->repeatBox()->setText(QStringLiteral("p"));
    click(dlg, QStringLiteral("确定"));
    EXPECT_TRUE(app.doubles.messages.lastText().contains(QStringLiteral("full")));
    EXPECT_TRUE(dlg->isVisible());
    click(dlg, QStringLiteral("取消"));
  });
  EXPECT_FALSE(addDialog().addOperator());
  // Only 超级用户 is left.
  EXPECT_EQ(app.count(QStringLiteral("操作人员")), 1);
}

TEST_F(OperatorsTest, DeletingTheLastOperatorClosesTheWindow) {
  arrangeOperator(QStringLiteral("李四"));
  arrangeOperator(QStringLiteral("王五"));
  // What remains after taking off two full catalogues is the number of rows that belong to neither
  // arranged operator. With 30 functions and 90 rows in all that would be 30, and the count must
  // return to it at the end.
  const qint64 superRows = app.count(QStringLiteral("工作人员操作权限")) -
                           2 * qint64(logic::permissionCatalogue().size());
  openWith([&](TczszForm& f) {
    // The first question is declined, and both operators must still be listed.
    app.doubles.messages.answerNext(false);
    f.deleteButton()->click();
    EXPECT_EQ(f.operatorGrid()->model()->rowCount(), 2);

    // Delete the second one: exactly that operator and its rows go.
    clickCell(f.operatorGrid(), rowOf(f.operatorGrid(), 0, QStringLiteral("王五")), 0);
    app.doubles.messages.answerNext(true);
    f.deleteButton()->click();
    EXPECT_TRUE(f.isVisible());
    ASSERT_EQ(f.operatorGrid()->model()->rowCount(), 1);
    EXPECT_EQ(f.operatorGrid()->model()->index(0, 0).data().toString(), QStringLiteral("李四"));
    EXPECT_EQ(f.permissionGrid()->model()->index(0, 0).data().toString(), QStringLiteral("李四"));
    EXPECT_EQ(app.rows(QStringLiteral("select count(*) from [工作人员操作权限] where "
                                      "[操作人员]='王五'"))
                  .at(0, 0)
                  .toInt(),
              0);
    EXPECT_EQ(app.rows(QStringLiteral("select count(*) from [工作人员操作权限] where "
                                      "[操作人员]='李四'"))
                  .at(0, 0)
                  .toInt(),
              int(logic::permissionCatalogue().size()));

    // With 李四 gone the grid has no operator left to show, and the window closes without a call to
    // close().
    app.doubles.messages.answerNext(true);
    f.deleteButton()->click();
    EXPECT_FALSE(f.isVisible());
  });
  // One question was declined and two were confirmed; the deletes add no message of their own.
  ASSERT_EQ(app.doubles.messages.shown.size(), 3);
  for (const auto& m : app.doubles.messages.shown) {
    EXPECT_EQ(m.text, QStringLiteral("删除后将不能恢复，确定删除吗？"));
    EXPECT_EQ(m.icon, Icon::Question);
  }
  const auto ops = app.rows(QStringLiteral("select [操作人员] from [操作人员]"));
  ASSERT_EQ(ops.rowCount(), 1);
  // 超级用户 is not listed in the window, so it cannot be deleted there and remains in the table.
  EXPECT_EQ(ops.at(0, 0).toString(), QStringLiteral("超级用户"));
  EXPECT_EQ(app.count(QStringLiteral("工作人员操作权限")), superRows);
}

// An empty catalogue is no failure: the operator is stored, without any permission rows.
TEST_F(OperatorsTest, OperatorAddedWithAnEmptyCatalogueHasNoPermissions) {
  app.exec(QStringLiteral("delete from [操作权限集合表]"));
  queueAdd(QStringLiteral("张三"), QStringLiteral("p"), QStringLiteral("p"));
  EXPECT_TRUE(addDialog().addOperator());
  EXPECT_EQ(app.rows(QStringLiteral("select * from [操作人员] where [操作人员]='张三'")).rowCount(),
            1);
  EXPECT_EQ(app.rows(QStringLiteral("select * from [工作人员操作权限] where [操作人员]='张三'"))
                .rowCount(),
            0);
  // A missing row has to be refused just like a row that holds 0.
  EXPECT_FALSE(gateAdmits(QStringLiteral("张三"), QStringLiteral("操作权限")));
  EXPECT_EQ(app.doubles.messages.lastText(), QStringLiteral("对不起，您无权进行操作权限设置！"));
}

TEST_F(OperatorsTest, FailedBatchShowsTheEngineMessageAndKeepsTheChangesPending) {
  arrangeOperator(QStringLiteral("李四"));
  arrangeOperator(QStringLiteral("王五"));
  openWith([&](TczszForm& f) {
    DataGrid* ops = f.operatorGrid();
    ASSERT_EQ(ops->model()->index(0, 0).data().toString(), QStringLiteral("李四"));
    tick(f, QStringLiteral("车辆档案"));
    // The trigger is created after the tick, so the change is already pending when writing starts
    // to fail.
    app.exec(
        QStringLiteral("create trigger t before update on [工作人员操作权限] "
                       "begin select raise(abort,'busy'); end"));

    clickCell(ops, rowOf(ops, 0, QStringLiteral("王五")), 0);
    // Any events still queued by the click are handled before the messages and the current row are
    // examined.
    QApplication::processEvents();
    // One failed write gives one message. Returning the selection to 李四 must not start another
    // write and report it again.
    ASSERT_EQ(app.doubles.messages.shown.size(), 1);
    EXPECT_TRUE(app.doubles.messages.lastText().contains(QStringLiteral("busy")));
    EXPECT_EQ(app.doubles.messages.shown.last().icon, Icon::Error);
    // Still 李四's rows, with the tick, and 李四 chosen again.
    EXPECT_EQ(ops->currentIndex().row(), rowOf(ops, 0, QStringLiteral("李四")));
    DataGrid* grid = f.permissionGrid();
    EXPECT_EQ(grid->model()->index(0, 0).data().toString(), QStringLiteral("李四"));
    const int row = rowOf(grid, 2, QStringLiteral("车辆档案"));
    EXPECT_TRUE(grid->model()->index(row, 3).data(DatasetModel::RawRole).toBool());

    // Closing fails the same way; keeping the changes leaves the window
    // open with them pending.
    app.doubles.messages.answerNext(false);
    f.close();
    EXPECT_TRUE(f.isVisible());
    // The busy message from the switch, the same from closing, and then the question whether to
    // give the changes up.
    ASSERT_EQ(app.doubles.messages.shown.size(), 3);
    EXPECT_EQ(app.doubles.messages.shown[2].icon, Icon::Question);
    // With the trigger gone, the next close writes the batch that was kept. The tick is not
    // repeated, so the final check on the table proves that it had stayed pending.
    app.exec(QStringLiteral("drop trigger t"));
    f.close();
    EXPECT_FALSE(f.isVisible());
  });
  EXPECT_TRUE(allowed(QStringLiteral("李四"), QStringLiteral("车辆档案")).toBool());
}

// The counterpart of the test above: the write keeps failing, and the confirmed question lets the
// window close without it.
TEST_F(OperatorsTest, APersistentWriteFailureCanBeGivenUpToCloseTheWindow) {
  arrangeOperator(QStringLiteral("李四"));
  openWith([&](TczszForm& f) {
    tick(f, QStringLiteral("车辆档案"));
    app.exec(
        QStringLiteral("create trigger t before update on [工作人员操作权限] "
                       "begin select raise(abort,'disk I/O error'); end"));
    app.doubles.messages.answerNext(true);  // give the changes up
    f.close();
    EXPECT_FALSE(f.isVisible());
  });
  // Giving up also closes the dataset, so the abandoned batch does not stay behind in it.
  EXPECT_FALSE(app.dm.ADOQ_czqx.isOpen());
  EXPECT_FALSE(allowed(QStringLiteral("李四"), QStringLiteral("车辆档案")).toBool());
}

}  // namespace
