// The toolkit's own dialogs speak the interface's Chinese whatever the
// machine's locale (the tests run under LANG=C.UTF-8).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>

namespace {

TEST(ApplicationTest, ToolkitTextsAreChinese) {
  struct Case {
    const char* context;
    const char* source;
    const char* shown;
  };
  for (const Case& c :
       {Case{"QFileDialog", "Look in:", "查找范围："},
        Case{"QFileDialog", "File &name:", "文件名称(&N)："},
        Case{"QFileDialog", "Files of type:", "文件类型："},
        Case{"QFileDialog", "&Save", "保存(&S)"}, Case{"QFileDialog", "&Open", "打开(&O)"},
        Case{"QPlatformTheme", "Cancel", "取消"}, Case{"QPrintDialog", "Print", "打印"}}) {
    EXPECT_EQ(QCoreApplication::translate(c.context, c.source), QString::fromUtf8(c.shown))
        << c.context << " " << c.source;
  }
}

TEST(ApplicationTest, SaveDialogShowsChineseCaptions) {
  QFileDialog dialog(nullptr, QStringLiteral("导出"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  auto label = [&dialog](const char* name) {
    auto* l = dialog.findChild<QLabel*>(QString::fromUtf8(name));
    return l ? l->text() : QString();
  };
  EXPECT_EQ(label("lookInLabel"), QStringLiteral("查找范围："));
  EXPECT_EQ(label("fileNameLabel"), QStringLiteral("文件名称(&N)："));
  EXPECT_EQ(label("fileTypeLabel"), QStringLiteral("文件类型："));
  auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
  ASSERT_NE(buttons, nullptr);
  QStringList texts;
  for (QAbstractButton* b : buttons->buttons()) texts << b->text();
  texts.sort();
  EXPECT_EQ(texts, (QStringList{QStringLiteral("保存(&S)"), QStringLiteral("取消")}));
}

}  // namespace
