// The input method setting: the dialog that writes it and the fields that
// take it at start-up.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QTest>
#include <functional>

#include "app/gzrysingle.h"
#include "app/srf.h"
#include "shell/inputfields.h"

#include <QDir>
#include "app/userinfo.h"
#include "shell/shell_fixture.h"
#include "support/ui.h"

namespace {

void click(QWidget* dialog, const QString& caption) {
  testsupport::clickButton(dialog, caption);
}

class InputMethodTest : public testsupport::WindowsTest {
 protected:
  void SetUp() override {
    app.doubles.inputMethods.names = {QStringLiteral("pinyin"), QStringLiteral(" wubi "),
                                      QStringLiteral("rime")};
  }
  void runWith(const std::function<void(TsrfForm&)>& actions) {
    app.doubles.modal.then([actions](QDialog* d) { actions(*static_cast<TsrfForm*>(d)); });
    app.windows().dialogs().srf->run();
  }
  // What the settings file holds, read as the next start reads it.
  QString written() { return logic::Settings(app.folder.paths.settingsFile()).inputMethod(); }
};

TEST_F(InputMethodTest, ConfirmWithNothingChosenWritesAnEmptyName) {
  app.settings.setInputMethod(QStringLiteral("pinyin"));
  runWith([&](TsrfForm& f) {
    QComboBox* list = f.methodList();
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->itemText(0), QStringLiteral("pinyin"));
    EXPECT_EQ(list->itemText(2), QStringLiteral("rime"));
    EXPECT_EQ(list->currentIndex(), -1);
    click(&f, QStringLiteral("确定"));
    EXPECT_FALSE(f.isVisible());
  });
  EXPECT_TRUE(written().isEmpty());
}

TEST_F(InputMethodTest, ChoiceIsWrittenTrimmedStaysChosenAndCancelWritesNothing) {
  runWith([&](TsrfForm& f) {
    f.methodList()->setCurrentIndex(1);
    click(&f, QStringLiteral("确定"));
  });
  EXPECT_EQ(written(), QStringLiteral("wubi"));

  // The list was read once; later changes of the system do not show.
  app.doubles.inputMethods.names = {QStringLiteral("other")};
  app.settings.setInputMethod(QStringLiteral("kept"));
  runWith([&](TsrfForm& f) {
    EXPECT_EQ(f.methodList()->count(), 3);
    EXPECT_EQ(f.methodList()->currentIndex(), 1);
    f.methodList()->setCurrentIndex(2);
    click(&f, QStringLiteral("取消"));
  });
  runWith([&](TsrfForm& f) {
    f.methodList()->setCurrentIndex(0);
    QTest::keyClick(&f, Qt::Key_Escape);
  });
  EXPECT_EQ(written(), QStringLiteral("kept"));
  EXPECT_TRUE(app.doubles.messages.shown.isEmpty());
}

void focus(QWidget* field) {
  QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
  QCoreApplication::sendEvent(field, &in);
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QCoreApplication::sendEvent(field, &out);
}

TEST_F(InputMethodTest, ListedFieldsSwitchToTheNamedMethodWhenFocused) {
  Windows& windows = app.windows();
  applyInputMethodToFields(windows, QStringLiteral("pinyin"));
  QWidget* name = windows.dialogs().gzrysingle->findChild<QWidget*>(QStringLiteral("操作人员"));
  QWidget* password = windows.dialogs().gzrysingle->findChild<QWidget*>(QStringLiteral("操作密码"));
  QWidget* email = windows.dialogs().userinfo->findChild<QWidget*>(QStringLiteral("Email"));
  ASSERT_TRUE(name && password && email);

  focus(name);
  focus(password);  // not listed
  focus(email);
  EXPECT_EQ(app.doubles.inputMethods.activated,
            QStringList({QStringLiteral("pinyin"), QStringLiteral("pinyin")}));
}

TEST_F(InputMethodTest, EmptyNameAttachesNothing) {
  Windows& windows = app.windows();
  applyInputMethodToFields(windows, QString());
  applyInputMethodToFields(windows, QStringLiteral("  "));
  focus(windows.dialogs().gzrysingle->findChild<QWidget*>(QStringLiteral("操作人员")));
  focus(windows.dialogs().userinfo->findChild<QWidget*>(QStringLiteral("用户名称")));
  EXPECT_TRUE(app.doubles.inputMethods.activated.isEmpty());
}

// A listed field that a window does not have would silently miss the
// input method: every window that exists has all of its listed fields.
TEST_F(InputMethodTest, EveryListedFieldOfACreatedWindowExists) {
  // Every window of the program, those made at first use included.
  app.windows().dialogs();
  app.windows().kit();
  app.windows().records();
  app.windows().costs();
  int windowsChecked = 0;
  for (const auto& entry : inputMethodFields()) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (qstrcmp(w->metaObject()->className(), entry.windowClass) != 0) continue;
      ++windowsChecked;
      for (const QString& field : entry.fields)
        EXPECT_NE(w->findChild<QWidget*>(field), nullptr)
            << entry.windowClass << " " << field.toStdString();
    }
  }
  EXPECT_GE(windowsChecked, 2);
}

}  // namespace

namespace {

TEST_F(InputMethodTest, AnUnwritableSettingsFileIsReportedAndTheDialogStays) {
  // A folder where the settings file should be cannot be written as a file.
  ASSERT_TRUE(QDir().mkpath(app.folder.paths.settingsFile()));
  runWith([&](TsrfForm& f) {
    click(&f, QStringLiteral("确定"));
    EXPECT_TRUE(f.isVisible());
  });
  EXPECT_TRUE(app.doubles.messages.lastText().startsWith(QStringLiteral("无法写入设置文件：")));
}

}  // namespace
