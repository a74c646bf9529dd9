// A list report over its register's dataset: the rows as filtered, and the
// printer set-up kept from one preview to the next.
#include <gtest/gtest.h>

#include <QPrinter>
#include <QToolButton>

#include "records/cldareport.h"
#include "records/records_fixture.h"
#include "reports/mypreview.h"
#include "support/fixture.h"

namespace {

class ThreeCopies final : public platform::PrinterDialogService {
 public:
  bool setup(QPrinter* printer, QWidget*, int pageCount) override {
    pages = pageCount;
    printer->setCopyCount(3);
    printer->setPageOrientation(QPageLayout::Landscape);
    return true;
  }
  int pages = 0;
};

TEST(ListReport, PrinterSetUpCarriesOverToTheNextPreviewOfTheSameReport) {
  testsupport::WindowsApp app;
  ThreeCopies dialog;
  platform::services().printer = &dialog;
  for (int i = 0; i < 60; ++i)
    app.exec(QStringLiteral("insert into [车辆档案] ([车牌号码]) values(:p)"),
             {{QStringLiteral("p"), QStringLiteral("京A%1").arg(i, 5, 10, QLatin1Char('0'))}});
  engine::Dataset& ds = app.dm.ADODS_clda;
  ds.open();
  TcldareportForm* report = app.windows().cldareport;
  int copies = 0;
  app.doubles.modal.then([&](QDialog* d) {
    auto* preview = static_cast<TMavoPreview*>(d);
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("打印预览"));
    // The dialog offers the pages shown when it opens.
    const int shown = preview->pageCount();
    preview->button(QStringLiteral("打印机和页面设置"))->click();
    EXPECT_EQ(dialog.pages, shown);
    EXPECT_GT(shown, 1);
    EXPECT_EQ(preview->report().paperMm, QSizeF(297, 210));
  });
  report->preview(ds, nullptr);
  app.doubles.modal.then([&](QDialog* d) {
    auto* preview = static_cast<TMavoPreview*>(d);
    copies = preview->printer()->copyCount();
    EXPECT_EQ(preview->printer()->pageLayout().orientation(), QPageLayout::Landscape);
    // Laid out for the landscape page from the start: every vehicle once.
    EXPECT_EQ(preview->report().paperMm, QSizeF(297, 210));
    int cells = 0;
    for (const reports::Page& page : preview->report().pages)
      for (const reports::PageItem& item : page.items)
        if (item.role == reports::PageItem::Role::Cell) ++cells;
    EXPECT_EQ(cells, 60 * 8);
  });
  report->preview(ds, nullptr);
  EXPECT_EQ(copies, 3);
  platform::services().printer = &app.doubles.printer;
}

}  // namespace
