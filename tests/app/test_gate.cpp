// The command gate: 超级用户 passes without any read; other operators need
// a permission row whose 操作权限 is true.
#include <gtest/gtest.h>

#include "app/gate.h"
#include "support/fixture.h"

// Readable QString values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) {
  *os << '"' << s.toStdString() << '"';
}

namespace {

// Runs passGate() against a test data file. Tests arrange permission rows with grant(), set the
// signed-in operator on the session, and read refusals from the recorded message boxes.
class GateTest : public testsupport::AppTest {
 protected:
  // The permission is an engine::Value so that a null can be stored as well as true and false. The
  // category is the same for every row, as the cases vary only the operator and the function.
  void grant(const QString& who, const QString& function, const engine::Value& allowed) {
    app.exec(QStringLiteral("insert into [工作人员操作权限] ([操作人员],[系统功能类别],"
                            "[系统功能名称],[操作权限]) values(:czry,:lb,:gnmc,:qx)"),
             {{QStringLiteral("czry"), who},
              {QStringLiteral("lb"), QStringLiteral("基础档案")},
              {QStringLiteral("gnmc"), function},
              {QStringLiteral("qx"), allowed}});
  }
};

// Dropping the table proves that the operator is checked before any query: for 张三 the same drop
// ends in a refusal, in the last test of this file.
TEST_F(GateTest, SuperUserPassesWithoutReadingThePermissions) {
  // Any read would fail on the missing table.
  app.exec(QStringLiteral("drop table [工作人员操作权限]"));
  app.session.setSignedInOperator(QStringLiteral("超级用户"));
  for (const char* f : {"车辆档案", "加油费用", "操作权限", "浏览车辆", "数据清理"})
    EXPECT_TRUE(passGate(app.ctx, QString::fromUtf8(f), nullptr)) << f;
  EXPECT_TRUE(app.doubles.messages.shown.isEmpty());
}

// One question to the gate and at most one stored row, with the expected verdict. refusal stays
// empty where the gate passes, since no box may appear then.
struct GateCase {
  // Becomes part of the test's name, where GoogleTest takes only letters, digits and underscores.
  const char* name;
  const char* who;       // signed-in operator
  const char* function;  // asked about
  // The one permission row arranged, if any.
  const char* rowWho;
  const char* rowFunction;
  // Null stores a row whose permission is empty; NoRow stores nothing, and rowWho and rowFunction
  // are then unused.
  enum { True, False, Null, NoRow } value;
  bool passes;
  const char* refusal;
};
// GoogleTest finds this by the argument's type and prints the case name instead of raw bytes.
void PrintTo(const GateCase& c, std::ostream* os) {
  *os << c.name;
}

class GateCases : public GateTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(GateCases, OnlyATruePermissionOfThatOperatorAndFunctionPasses) {
  const GateCase& c = GetParam();
  // A default engine::Value stands for null; otherwise the comparison yields true for True and
  // false for False.
  if (c.value != GateCase::NoRow)
    grant(QString::fromUtf8(c.rowWho), QString::fromUtf8(c.rowFunction),
          c.value == GateCase::Null ? engine::Value() : engine::Value(c.value == GateCase::True));
  app.session.setSignedInOperator(QString::fromUtf8(c.who));
  // Counted after the row is arranged, so the comparison at the end shows that asking the gate
  // neither adds nor removes permissions.
  const qint64 rowsBefore = app.count(QStringLiteral("工作人员操作权限"));

  EXPECT_EQ(passGate(app.ctx, QString::fromUtf8(c.function), nullptr), c.passes);

  if (c.passes) {
    EXPECT_TRUE(app.doubles.messages.shown.isEmpty());
  } else {
    // An ASSERT, because first() on an empty list would be invalid.
    ASSERT_EQ(app.doubles.messages.shown.size(), 1);
    const auto& box = app.doubles.messages.shown.first();
    EXPECT_EQ(box.icon, platform::Icon::Error);
    EXPECT_EQ(box.caption, QStringLiteral("提示信息"));
    EXPECT_EQ(box.text, QString::fromUtf8(c.refusal));
  }
  EXPECT_EQ(app.count(QStringLiteral("工作人员操作权限")), rowsBefore);
}

// In otherFunction and otherOperator the row is true but differs in one key, so a gate matching
// only the other key would wrongly pass. quoteInName needs a name with an apostrophe to survive
// the query. superUserLookAlike ends in a blank and must not get the bypass. permissionsWindow
// expects its own wording, ending in 设置 instead of 操作.
INSTANTIATE_TEST_SUITE_P(
    Permission, GateCases,
    ::testing::Values(
        GateCase{"granted", "张三", "车辆档案", "张三", "车辆档案", GateCase::True, true, ""},
        GateCase{"denied", "张三", "车辆档案", "张三", "车辆档案", GateCase::False, false,
                 "对不起，您无权进行车辆档案操作！"},
        GateCase{"empty", "张三", "加油费用", "张三", "加油费用", GateCase::Null, false,
                 "对不起，您无权进行加油费用操作！"},
        GateCase{"missing", "张三", "浏览车辆", "", "", GateCase::NoRow, false,
                 "对不起，您无权进行浏览车辆操作！"},
        GateCase{"otherFunction", "张三", "回车登记", "张三", "出车登记", GateCase::True, false,
                 "对不起，您无权进行回车登记操作！"},
        GateCase{"otherOperator", "张三", "车辆档案", "李四", "车辆档案", GateCase::True, false,
                 "对不起，您无权进行车辆档案操作！"},
        GateCase{"permissionsWindow", "张三", "操作权限", "张三", "操作权限", GateCase::False,
                 false, "对不起，您无权进行操作权限设置！"},
        GateCase{"quoteInName", "王'五", "数据备份", "王'五", "数据备份", GateCase::True, true, ""},
        GateCase{"superUserLookAlike", "超级用户 ", "车辆档案", "", "", GateCase::NoRow, false,
                 "对不起，您无权进行车辆档案操作！"}),
    [](const ::testing::TestParamInfo<GateCase>& i) { return std::string(i.param.name); });

// A failed query must refuse too. The engine's wording is not pinned down: the text need only be
// present and differ from the ordinary refusal.
TEST_F(GateTest, EngineErrorRefusesWithTheEngineText) {
  app.exec(QStringLiteral("drop table [工作人员操作权限]"));
  app.session.setSignedInOperator(QStringLiteral("张三"));
  EXPECT_FALSE(passGate(app.ctx, QStringLiteral("车辆档案"), nullptr));
  ASSERT_EQ(app.doubles.messages.shown.size(), 1);
  EXPECT_EQ(app.doubles.messages.shown.first().icon, platform::Icon::Error);
  EXPECT_FALSE(app.doubles.messages.lastText().isEmpty());
  EXPECT_NE(app.doubles.messages.lastText(), QStringLiteral("对不起，您无权进行车辆档案操作！"));
}

}  // namespace
