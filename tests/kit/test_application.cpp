// The toolkit's own dialogs speak the interface's Chinese whatever the
// machine's locale (the tests run under LANG=C.UTF-8); the skin keeps the
// items of open drop-down lists readable.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// QCoreApplication::translate gives back the source text when no installed translator has an entry
// for it, so a missing translation fails here with the English text as the actual value.
TEST(ApplicationTest, ToolkitTextsAreChinese) {
  struct Case {
    // The context belongs to the lookup key: the same source under another context is a different
    // entry, as with "Cancel", which is looked up under the platform theme.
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
  // The labels and the button box searched for below exist as child widgets because Qt builds the
  // dialog itself; a native dialog would offer none of them.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  auto label = [&dialog](const char* name) {
    auto* l = dialog.findChild<QLabel*>(QString::fromUtf8(name));
    // A label that is not found yields an empty text, so the comparison fails with a message
    // instead of crashing on a null pointer.
    return l ? l->text() : QString();
  };
  EXPECT_EQ(label("lookInLabel"), QStringLiteral("查找范围："));
  EXPECT_EQ(label("fileNameLabel"), QStringLiteral("文件名称(&N)："));
  EXPECT_EQ(label("fileTypeLabel"), QStringLiteral("文件类型："));
  auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
  ASSERT_NE(buttons, nullptr);
  QStringList texts;
  for (QAbstractButton* b : buttons->buttons()) texts << b->text();
  // The order of the buttons depends on the platform's layout; sorting leaves just the captions to
  // compare.
  texts.sort();
  EXPECT_EQ(texts, (QStringList{QStringLiteral("保存(&S)"), QStringLiteral("取消")}));
}

// In an open drop-down list the highlighted item's caption shows: its row
// holds pixels of two clearly different colours, as the other rows do.
TEST(ApplicationTest, HighlightedItemOfAnOpenDropDownListIsReadable) {
  QWidget window;
  auto* combo = new QComboBox(&window);
  combo->addItems({QStringLiteral("男"), QStringLiteral("女"), QStringLiteral("Excel 文件")});
  combo->setMinimumWidth(160);
  window.show();
  QApplication::setActiveWindow(&window);
  for (int highlighted = 0; highlighted < combo->count(); ++highlighted) {
    SCOPED_TRACE(highlighted);
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    ASSERT_TRUE(view->isVisible());
    view->setCurrentIndex(view->model()->index(highlighted, 0));
    const QImage image = view->viewport()->grab().toImage();
    for (int row = 0; row < combo->count(); ++row) {
      const QRect r = view->visualRect(view->model()->index(row, 0)) & image.rect();
      ASSERT_FALSE(r.isEmpty());
      // The row's background is sampled two pixels in from the right edge, which the short
      // captions do not reach.
      const QColor fill = image.pixelColor(r.right() - 2, r.center().y());
      int ink = 0;
      for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
          const QColor c = image.pixelColor(x, y);
          // Lightness runs from 0 to 255. A caption drawn in nearly the colour of its background
          // differs by far less than 100 and counts no pixel.
          if (std::abs(c.lightness() - fill.lightness()) > 100) ++ink;
        }
      EXPECT_GT(ink, 10) << "row " << row;
    }
    combo->hidePopup();
  }
}

}  // namespace
