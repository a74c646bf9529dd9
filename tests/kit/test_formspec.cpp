// Entry-form descriptions: the statements generated from them, the values
// converted by the columns' declared types, and the check against the
// schema.
#include <gtest/gtest.h>

#include "engine/error.h"
#include "kit/formspec.h"

namespace {

// A field captioned with its column.
FieldSpec field(const char* column, const char* param, FieldKind kind = FieldKind::Text) {
  // The column name is UTF-8 here, so the full-width colon is appended as bytes. The array is a
  // named local so that the pointer from constData() stays valid during the describeField call.
  const QByteArray caption = QByteArray(column).append("：");
  return describeField(column, caption.constData(), param, kind);
}

// A tyre cost form, fields in Enter order (the remark before the total on
// purpose: statements follow the table's order, not the fields').
FormSpec tyres() {
  // Neither a key column nor a window class is set. The tests below count on both gaps: the key
  // falls back to 编号, and the schema check reports the missing class.
  FormSpec s;
  s.caption = QStringLiteral("轮胎费用");
  s.table = QStringLiteral("轮胎费用");
  // Positions matter as well as names: the check test spoils fields by index, 2 being 轮胎型号, 4
  // 单价金额, 5 备注 and 6 合计金额. Adding or moving a field means changing those indexes.
  s.fields = {field("日期", "rq", FieldKind::Date),
              field("车牌号码", "cphm", FieldKind::PlateList),
              field("轮胎型号", "ltxh"),
              field("数量", "sl", FieldKind::WholeNumber),
              field("单价金额", "djje", FieldKind::Money),
              field("备注", "bz", FieldKind::Remark),
              field("合计金额", "hjje", FieldKind::Computed)};
  return s;
}

TEST(FormStatements, FollowTheTableOrderWithTheDescribedParameters) {
  const FormSpec t = tyres();
  // Passing no values still names each described column, so the statement's shape comes from the
  // form and not from what was filled in. Here 合计金额 precedes 备注 although the fields list them the
  // other way round.
  EXPECT_EQ(insertStatement(t, {}).sql,
            QStringLiteral("insert into [轮胎费用] ([日期],[车牌号码],[轮胎型号],[数量],[单价金额],"
                           "[合计金额],[备注]) values(:rq,:cphm,:ltxh,:sl,:djje,:hjje,:bz)"));
  // With no key column set, the row is found by 编号 through the parameter bh. No field of the form
  // describes that column, so it is missing from the insert and from the set list.
  EXPECT_EQ(updateStatement(t, {}, qint64(7)).sql,
            QStringLiteral("update [轮胎费用] set [日期]=:rq,[车牌号码]=:cphm,[轮胎型号]=:ltxh,"
                           "[数量]=:sl,[单价金额]=:djje,[合计金额]=:hjje,[备注]=:bz "
                           "where [编号]=:bh"));
  // The key's parameter comes last, after those of the set list, and keeps the type it was given:
  // a qint64 7 and not a text.
  EXPECT_EQ(updateStatement(t, {}, qint64(7)).params.last(),
            (QPair<QString, engine::Value>(QStringLiteral("bh"), qint64(7))));

  // A key that is a field: inserted, never set, and the condition.
  FormSpec v;
  v.table = QStringLiteral("车辆档案");
  v.keyColumn = QStringLiteral("车牌号码");
  // The remark and the plate are again out of table order, so both statements must sort them:
  // 车牌号码, 购入价格, 备注.
  v.fields = {field("备注", "bz"), field("车牌号码", "cphm"),
              field("购入价格", "grjg", FieldKind::Money)};
  EXPECT_EQ(insertStatement(v, {}).sql,
            QStringLiteral("insert into [车辆档案] ([车牌号码],[购入价格],[备注]) "
                           "values(:cphm,:grjg,:bz)"));
  // The box holds 新 while the key argument holds the old plate with blanks around it. The two
  // differ so that the test can tell which one reaches the condition.
  const FormStatement up = updateStatement(v, {{QStringLiteral("车牌号码"), QStringLiteral("新")}},
                                           QStringLiteral(" 京A1 "));
  EXPECT_EQ(up.sql, QStringLiteral("update [车辆档案] set [购入价格]=:grjg,[备注]=:bz "
                                   "where [车牌号码]=:cphm"));
  // The row is found by the key it was loaded with, not by the box.
  EXPECT_EQ(up.params.last().second, QStringLiteral(" 京A1 "));
}

TEST(FormStatements, ValuesAreConvertedByTheColumnsDeclaredTypes) {
  using engine::ColumnType;
  using engine::Value;
  // Each row gives a column type, a value as a control might deliver it and the value to be
  // written. Blank text becomes 0 for number and money columns, but null for a date, since no day
  // can stand for an empty one. Money rounds half a cent away from zero: 1.015 gives 1.02 and
  // -0.005 gives -0.01. The number 2.675 must give 2.68 although its nearest double lies slightly
  // below it.
  const struct {
    const char* name;
    ColumnType type;
    Value given;
    Value stored;
  } cases[] = {
      {"text trimmed", ColumnType::Text, QStringLiteral("  京A1 "), QStringLiteral("京A1")},
      {"null text empty", ColumnType::Text, Value(), QString()},
      {"whole number", ColumnType::Integer, QStringLiteral(" 12 "), qint64(12)},
      {"empty whole number", ColumnType::Integer, QString(), qint64(0)},
      {"decimal", ColumnType::Decimal, QStringLiteral("12.5"), 12.5},
      {"empty decimal", ColumnType::Decimal, QStringLiteral(" "), 0.0},
      {"lone point", ColumnType::Decimal, QStringLiteral("."), 0.0},
      {"money text", ColumnType::Money, QStringLiteral("1.015"), 1.02},
      {"money half cent below", ColumnType::Money, QStringLiteral("-0.005"), -0.01},
      {"money number", ColumnType::Money, 2.675, 2.68},
      {"empty money", ColumnType::Money, QString(), 0.0},
      {"date", ColumnType::Date, QDate(2024, 2, 3), QDate(2024, 2, 3)},
      {"date of a date-time", ColumnType::Date,
       engine::storedDateTime(QDate(2024, 2, 3), QTime(10, 5)), QDate(2024, 2, 3)},
      {"date text with a time", ColumnType::Date, QStringLiteral("2024-02-03 10:05:00"),
       QDate(2024, 2, 3)},
      {"empty date", ColumnType::Date, QString(), Value()},
      {"invalid date", ColumnType::Date, QDate(), Value()},
      {"date-time", ColumnType::DateTime, QStringLiteral("2024-02-03 10:05:00"),
       engine::storedDateTime(QDate(2024, 2, 3), QTime(10, 5))},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    const Value v = storedValue(k.type, k.given);
    // The type is compared apart from the value: " 12 " must come back as a qint64, and a null
    // text as an empty string rather than as an untyped null.
    EXPECT_EQ(v.typeId(), k.stored.typeId());
    EXPECT_EQ(v, k.stored);
  }
  // Text that is no number must throw, not turn into 0 as blank text does; otherwise a typing
  // mistake would be stored as an amount.
  for (const auto& bad : {QStringLiteral("1.2.3"), QStringLiteral("abc")}) {
    EXPECT_THROW(storedValue(ColumnType::Decimal, bad), engine::EngineError);
    EXPECT_THROW(storedValue(ColumnType::Money, bad), engine::EngineError);
    EXPECT_THROW(storedValue(ColumnType::Integer, bad), engine::EngineError);
  }
  // The text has the form of a date, but there is no month 13. It must fail rather than become the
  // null that an empty date gives.
  EXPECT_THROW(storedValue(ColumnType::Date, QStringLiteral("2026-13-45")), engine::EngineError);
}

TEST(FormSpecCheck, FindsWhatDoesNotFitTheSchema) {
  const FormSpec good = tyres();
  // Even the unspoilt form yields one problem, as it has no window class. Comparing the whole list
  // proves that nothing else about it is reported.
  EXPECT_EQ(formSpecProblems({&good}), QStringList{QStringLiteral("轮胎费用: 没有窗口类")});

  // Each case breaks one thing in a fresh form and names the message expected. Of two fields that
  // clash, the later one is reported: giving 轮胎型号 the parameter sl is reported against 数量, which
  // follows it. The key's parameter bh counts as taken before the fields are looked at, so there
  // 轮胎型号 itself is named.
  const struct {
    const char* name;
    std::function<void(FormSpec&)> spoil;
    const char* problem;
  } cases[] = {
      {"unknown column", [](FormSpec& s) { s.fields[2].column = QStringLiteral("轮胎品牌"); },
       "轮胎品牌: 列不存在"},
      {"column twice", [](FormSpec& s) { s.fields.push_back(field("备注", "bz2")); },
       "备注: 列重复"},
      {"parameter twice", [](FormSpec& s) { s.fields[2].param = QStringLiteral("sl"); },
       "数量: 参数名“sl”重复"},
      {"parameter of the key", [](FormSpec& s) { s.fields[2].param = QStringLiteral("bh"); },
       "轮胎型号: 参数名“bh”重复"},
      {"no parameter", [](FormSpec& s) { s.fields[0].param.clear(); }, "日期: 没有参数名"},
      {"kind against type", [](FormSpec& s) { s.fields[4].kind = FieldKind::Decimal; },
       "单价金额: 字段类型与列类型“MONEY”不符"},
      {"required read-only", [](FormSpec& s) { s.fields[6].required = QStringLiteral("合计"); },
       "合计金额: 必填字段不能输入"},
      {"required money", [](FormSpec& s) { s.fields[4].required = QStringLiteral("单价"); },
       "单价金额: 金额字段总有值，不能必填"},
      {"list without table",
       [](FormSpec& s) {
         // Only the list's table is filled in. The column within it stays empty, which is why the
         // expected message ends in an empty pair of quotes.
         s.fields[2].kind = FieldKind::LookupChoice;
         s.fields[2].listTable = QStringLiteral("轮胎型号");
       },
       "轮胎型号: 列表“轮胎型号”.“”不存在"},
      {"page without tab", [](FormSpec& s) { s.fields[5].page = 1; }, "备注: 页不存在"},
      {"unknown key", [](FormSpec& s) { s.keyColumn = QStringLiteral("序号"); },
       "键列“序号”不存在"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    // A new copy per case keeps one case's damage out of the next.
    FormSpec s = tyres();
    k.spoil(s);
    const QStringList problems = formSpecProblems({&s});
    // The message is looked for among the others because the missing window class is still
    // reported too. The text before the colon is the form's caption.
    EXPECT_TRUE(problems.contains(QStringLiteral("轮胎费用: ") + QString::fromUtf8(k.problem)))
        << problems.join(u'\n').toStdString();
  }
  FormSpec unknownTable = tyres();
  // The caption is left alone, so the message still begins with 轮胎费用 while the table it names is
  // 轮胎.
  unknownTable.table = QStringLiteral("轮胎");
  EXPECT_TRUE(
      formSpecProblems({&unknownTable}).contains(QStringLiteral("轮胎费用: 表“轮胎”不存在")));
}

}  // namespace
