// The fields that take the input method follow from the entry forms'
// descriptions.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFocusEvent>

#include "records/cldasz.h"
#include "records/jsrysz.h"
#include "shell/inputfields.h"
#include "shell/shell_fixture.h"

namespace {

// Checks the list of input-method fields from both ends. This helper gathers the names listed for
// one window class, which are compared with the expected ones, and the last test sends focus
// events to real form fields after applyInputMethodToFields has attached the method.
QStringList fieldsOf(const char* windowClass) {
  QStringList out;
  for (const auto& entry : inputMethodFields())
    if (qstrcmp(entry.windowClass, windowClass) == 0) out << entry.fields;
  return out;
}

TEST(InputFields, DescribedFormsGiveTheirFlaggedTextFields) {
  const struct {
    const char* window;
    QStringList fields;
  } cases[] = {
      {"TcldaszForm",
       {QStringLiteral("车牌号码"), QStringLiteral("载重[吨]"), QStringLiteral("座位数"),
        QStringLiteral("车辆油耗"), QStringLiteral("初始里程"), QStringLiteral("发动机号"),
        QStringLiteral("车架号"), QStringLiteral("供应商"), QStringLiteral("驾驶员"),
        QStringLiteral("备注")}},
      {"TjsryszForm",
       {QStringLiteral("姓名"), QStringLiteral("民族"), QStringLiteral("籍贯"),
        QStringLiteral("身份证号"), QStringLiteral("毕业院校"), QStringLiteral("联系电话"),
        QStringLiteral("手机"), QStringLiteral("家庭住址"), QStringLiteral("驾驶证号"),
        QStringLiteral("有效期限"), QStringLiteral("准驾车型"), QStringLiteral("发证机关"),
        QStringLiteral("驾龄"), QStringLiteral("备注")}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.window);
    // The comparison covers the order of the fields as well as their names.
    EXPECT_EQ(fieldsOf(k.window), k.fields);
  }
  // Each window is listed once.
  QStringList windows;
  for (const auto& entry : inputMethodFields()) windows << QString::fromLatin1(entry.windowClass);
  // removeDuplicates returns how many entries it dropped, so 0 means that no class name occurs
  // twice.
  EXPECT_EQ(windows.removeDuplicates(), 0);
}

class InputFieldsTest : public testsupport::WindowsTest {};

// Every subsystem's descriptions, walked as the program walks them.
TEST_F(InputFieldsTest, EverySubsystemsDescriptionsFitTheSchema) {
  for (const Descriptions* d : subsystemDescriptions())
    EXPECT_EQ(descriptionProblems(app.dm, *d), QStringList());
}

TEST_F(InputFieldsTest, AFlaggedFieldSwitchesAndAListDoesNot) {
  Windows& w = app.windows();
  applyInputMethodToFields(w, QStringLiteral("pinyin"));
  // Two text fields that are listed above, 车牌号码 and 家庭住址, and two fields that are not.
  for (QWidget* f : {w.records().cldasz->field(QStringLiteral("车牌号码")),
                     w.records().cldasz->field(QStringLiteral("车辆品牌")),
                     w.records().jsrysz->field(QStringLiteral("家庭住址")),
                     w.records().jsrysz->field(QStringLiteral("出生日期"))}) {
    // The event is sent straight to the field, so the forms need not be shown or active.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(f, &in);
  }
  // Four focus events but two activations: only the listed fields switch.
  EXPECT_EQ(app.doubles.inputMethods.activated,
            (QStringList{QStringLiteral("pinyin"), QStringLiteral("pinyin")}));
}

}  // namespace
