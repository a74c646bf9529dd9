// The dispatch register, its entry form and the printed dispatch slip,
// through the real windows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPrinter>
#include <QTimeEdit>

#include "kit/entryform.h"
#include "operations/ccdj.h"
#include "operations/ccjl.h"
#include "operations/operations_fixture.h"
#include "operations/pcdreport.h"
#include "reports/mypreview.h"
#include "reports/render/output.h"

namespace {

// Drives the dispatch register and its entry form through their real windows, checks what reaches
// the table, and then measures the printed slip on its own. A step for a modal window is queued
// first, through inRegister, whileShown or fromToolBar, and runs while the window opened next is
// shown, so queueing has to come before the click or call that opens it. Results are read back
// with stored() and row counts, and messages from the recording double. SlipLayout needs neither
// windows nor tables: it renders a DispatchSlip and compares the rectangles, fonts and texts of
// the page items.
class DispatchTest : public OperationsTest {
 protected:
  TccjlForm* reg() { return w().ccjl; }
  TccdjForm* form() { return w().ccdj; }
  QWidget* box(const char* column) { return form()->field(QString::fromUtf8(column)); }
  // The cast to a list yields null for other widgets, which sends the text to a line edit instead.
  // The second cast is not checked, so the column's box must be one of these two kinds; date boxes
  // are cast separately in the tests.
  void set(const char* column, const QString& text) {
    if (auto* l = list(box(column)))
      selectChoice(l, text);
    else
      edit(box(column))->setText(text);
  }
  // The three mandatory fields.
  void fill(const QString& plate, const QString& slip, const QString& driver) {
    set("车牌号码", plate);
    set("派车单号", slip);
    set("驾驶员", driver);
  }
  // Opens the form from the tool bar and runs step while it is shown.
  void fromToolBar(const std::function<void()>& step) {
    // The step has to be waiting before showForm brings the form up, or nothing would run in it.
    whileShown(step);
    // MainWindow as the caller is what sets this route apart from the register's add button: here
    // a save ends with a confirmation message, there it is silent.
    form()->prepareAdd(CallerMode::MainWindow);
    form()->showForm();
  }
  void save() { click(form()->saveButton()); }
  // Plants a row by SQL, past the form's checks. The driver, the departure on 2026-12-10 at
  // 08:00:00 and the odometer of 800 are constant, and the change test expects to find them in the
  // form.
  void addDispatch(const char* slip, const char* plate = "京A1") {
    app.exec(QStringLiteral("insert into [出车登记] ([车牌号码],[派车单号],[驾驶员],[出车时间],"
                            "[出车里程]) values(:p,:s,'张三','2026-12-10 08:00:00',800)"),
             {{QStringLiteral("p"), QString::fromUtf8(plate)},
              {QStringLiteral("s"), QString::fromUtf8(slip)}});
  }
  // The tests read the columns by position: 0 slip, 1 odometer, 2 departure, 3 expected return, 4
  // plate, 5 driver, 6 department. Appending an empty text to the times makes them compare as
  // plain strings.
  engine::ResultSet stored() {
    return app.rows(
        QStringLiteral("select [派车单号],[出车里程],[出车时间]||'',[预计回车]||'',"
                       "[车牌号码],[驾驶员],[用车部门] from [出车登记] order by [编号]"));
  }
};

TEST_F(DispatchTest, ANewDispatchStartsFromTheClockAndIsListedWhenInTheRange) {
  inRegister(reg(), [&] {
    EXPECT_EQ(shownRows(reg()), 0);
    whileShown([&] {
      // Lists in table order with nothing chosen; both times the clock's.
      EXPECT_EQ(list(box("车牌号码"))->currentIndex(), -1);
      EXPECT_EQ(list(box("车牌号码"))->itemText(0), QStringLiteral("京A1"));
      EXPECT_EQ(list(box("驾驶员"))->currentIndex(), -1);
      // Position 1 is the second driver inserted by SetUp, which pins the table order.
      EXPECT_EQ(list(box("驾驶员"))->itemText(1), QStringLiteral("李四"));
      EXPECT_EQ(qobject_cast<DateBox*>(box("出车时间"))->text(), QStringLiteral("2026-12-15"));
      // The test clock stands at 2026-12-15 10:30:00, and the return is proposed seven days later:
      // 15 + 7 = 22, at the same time of day.
      EXPECT_EQ(qobject_cast<DateBox*>(box("预计回车"))->text(), QStringLiteral("2026-12-22"));
      EXPECT_EQ(form()->timeBox(QStringLiteral("预计回车"))->text(), QStringLiteral("10:30:00"));
      // The slip number can be typed only while adding; the change test expects this box disabled.
      EXPECT_TRUE(box("派车单号")->isEnabled());
      QStringList buttons;
      for (auto* b : form()->findChildren<QPushButton*>()) buttons << b->text();
      // The whole list is compared, so an extra, absent or reordered button fails.
      EXPECT_EQ(buttons, (QStringList{QStringLiteral("打单"), QStringLiteral("保存"),
                                      QStringLiteral("退出")}));
      // The quote would break a statement built by splicing text, and % and _ are wildcards in a
      // LIKE pattern. The outer blanks must go while these three characters stay.
      fill(QStringLiteral("京A1"), QStringLiteral(" A'1%_ "), QStringLiteral("张三"));
      form()->timeBox(QStringLiteral("出车时间"))->setTime(QTime(8, 5, 9));
      save();
      EXPECT_FALSE(form()->isVisible());
    });
    // This click opens the form and so runs the step queued above; the grid is read only once the
    // form has closed.
    click(reg()->button(QStringLiteral("增加登记")));
    EXPECT_EQ(gridColumn(reg(), QStringLiteral("派车单号")), QStringList{QStringLiteral("A'1%_")});

    // A dispatch of next month is written but lies outside the range.
    whileShown([&] {
      fill(QStringLiteral("京A1"), QStringLiteral("PC002"), QStringLiteral("李四"));
      qobject_cast<DateBox*>(box("出车时间"))->setValue(QDate(2027, 1, 5));
      set("出车里程", QStringLiteral("1200"));
      save();
    });
    click(reg()->button(QStringLiteral("增加登记")));
    // Still the first dispatch alone. The second one does not show here but is counted among the
    // two stored rows below.
    EXPECT_EQ(shownRows(reg()), 1);
  });
  // Saving from within the register shows no message, unlike the route from the tool bar.
  EXPECT_TRUE(app.doubles.messages.shown.isEmpty()) << lastMessage().toStdString();
  const auto rs = stored();
  // Asserted rather than expected, because the reads below need both rows to exist.
  ASSERT_EQ(rs.rowCount(), 2);
  EXPECT_EQ(rs.at(0, 0), QStringLiteral("A'1%_"));
  EXPECT_EQ(rs.at(0, 1), qint64(0));  // an empty odometer is 0
  EXPECT_EQ(rs.at(0, 2), QStringLiteral("2026-12-15 08:05:09"));
  EXPECT_EQ(rs.at(0, 3), QStringLiteral("2026-12-22 10:30:00"));
  EXPECT_EQ(rs.at(1, 1), qint64(1200));
  // The dataset was open for both saves and must be closed again once the register has been left.
  EXPECT_FALSE(app.dm.ADODS_ccdj.isOpen());
}

TEST_F(DispatchTest, RefusalsComeInTheFieldsOrderAndWriteNothing) {
  // This row is the one that every count below still finds; a second would mean that a refused
  // entry was written.
  addDispatch("PC001");
  // A return whose dispatch was deleted still holds its slip number.
  app.exec(QStringLiteral("insert into [回车登记] ([派车单号],[车牌号码]) values('RT9','沪B2')"));
  // The first two rows leave later fields blank as well, so a single message proves the order
  // plate, slip, driver. The last three show how a slip is compared: trimmed (" PC001 " meets
  // PC001), without regard to case (pc001), and against returns too (rt9 meets RT9).
  const struct {
    const char *name, *plate, *slip, *driver, *message, *focus;
  } cases[] = {
      {"all blank", "", " ", "", "车牌号码不能为空！", "车牌号码"},
      {"blank slip", "京A1", "  ", "", "派车单号不能为空！", "派车单号"},
      {"no driver", "京A1", "X1", "", "驾驶员不能为空！", "驾驶员"},
      {"slip with blanks", "京A1", " PC001 ", "张三", "重复的派车单号！", "派车单号"},
      {"slip in other case", "京A1", "pc001", "张三", "重复的派车单号！", "派车单号"},
      {"slip of a return", "京A1", "rt9", "张三", "重复的派车单号！", "派车单号"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, so that the size of 1 below counts this case's message only.
    app.doubles.messages.clear();
    fromToolBar([&] {
      fill(QString::fromUtf8(c.plate), QString::fromUtf8(c.slip), QString::fromUtf8(c.driver));
      save();
      EXPECT_TRUE(form()->isVisible());
      EXPECT_EQ(QApplication::focusWidget(), box(c.focus));
    });
    ASSERT_EQ(app.doubles.messages.shown.size(), 1);
    EXPECT_EQ(lastMessage(), QString::fromUtf8(c.message));
    EXPECT_EQ(lastIcon(), platform::Icon::Error);
    EXPECT_EQ(app.count(QStringLiteral("出车登记")), 1);
  }
}

TEST_F(DispatchTest, TheOdometerTakesDigitsOfA32BitNumber) {
  fromToolBar([&] {
    fill(QStringLiteral("京A1"), QStringLiteral("PC001"), QStringLiteral("张三"));
    // Pasted letters are refused by the box.
    edit(box("出车里程"))->insert(QStringLiteral("12a3"));
    // QLineEdit::insert validates the result, which setText does not do. The text is refused whole
    // and not reduced to its digits.
    EXPECT_EQ(edit(box("出车里程"))->text(), QString());
    box("出车里程")->setFocus();
    // Key presses pass through the box's input rules like real typing. Digits are let in, so a
    // number that is too large is only refused by the save.
    QTest::keyClicks(box("出车里程"), QStringLiteral("99999999999"));
    save();
    EXPECT_TRUE(form()->isVisible());
  });
  EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("出车里程"))) << lastMessage().toStdString();
  EXPECT_EQ(lastIcon(), platform::Icon::Error);
  EXPECT_EQ(app.count(QStringLiteral("出车登记")), 0);

  app.doubles.messages.clear();
  fromToolBar([&] {
    fill(QStringLiteral("京A1"), QStringLiteral("PC001"), QStringLiteral("张三"));
    set("出车里程", QStringLiteral("2147483647"));
    save();
  });
  // 2147483647 is 2^31 - 1, the largest signed 32-bit number, and must still be accepted; the
  // typed nines lie above it.
  EXPECT_EQ(stored().at(0, 1), qint64(2147483647));
}

TEST_F(DispatchTest, FromTheToolBarTheSaveIsConfirmedAndTheRegisterStaysClosed) {
  addDispatch("PC001");  // a vehicle may leave again while out
  fromToolBar([&] {
    fill(QStringLiteral("京A1"), QStringLiteral("PC002"), QStringLiteral("张三"));
    save();
    EXPECT_FALSE(form()->isVisible());
  });
  // The full list is compared, so the vehicle's earlier dispatch must not add a warning of its
  // own.
  EXPECT_EQ(app.doubles.messages.texts(), QStringList{QStringLiteral("出车登记保存成功！")});
  EXPECT_EQ(lastIcon(), platform::Icon::Warning);
  // A save from the tool bar must not open the register's dataset as a side effect.
  EXPECT_FALSE(app.dm.ADODS_ccdj.isOpen());
  EXPECT_EQ(app.count(QStringLiteral("出车登记")), 2);
}

TEST_F(DispatchTest, ChangingKeepsTheSlipAndRefusesADriverNoLongerListed) {
  addDispatch("PC001");
  // 王五 is not among the drivers SetUp inserts, so the stored name has no entry to select and the
  // list opens at -1.
  app.exec(QStringLiteral("update [出车登记] set [驾驶员]='王五'"));
  inRegister(reg(), [&] {
    whileShown([&] {
      EXPECT_FALSE(box("派车单号")->isEnabled());
      EXPECT_EQ(list(box("车牌号码"))->currentText(), QStringLiteral("京A1"));
      EXPECT_EQ(list(box("驾驶员"))->currentIndex(), -1);
      EXPECT_EQ(form()->timeBox(QStringLiteral("出车时间"))->text(), QStringLiteral("08:00:00"));
      EXPECT_EQ(edit(box("出车里程"))->text(), QStringLiteral("800"));
      // Saved with nothing touched: the unlisted driver counts as blank, and the old name is not
      // quietly kept.
      save();
      EXPECT_EQ(lastMessage(), QStringLiteral("驾驶员不能为空！"));
      EXPECT_TRUE(form()->isVisible());
      set("驾驶员", QStringLiteral("李四"));
      set("用车部门", QStringLiteral(" 办公室 "));
      save();
      EXPECT_FALSE(form()->isVisible());
    });
    click(reg()->button(QStringLiteral("修改")));
    EXPECT_EQ(gridColumn(reg(), QStringLiteral("驾驶员")), QStringList{QStringLiteral("李四")});
  });
  const auto rs = stored();
  ASSERT_EQ(rs.rowCount(), 1);
  EXPECT_EQ(rs.at(0, 0), QStringLiteral("PC001"));
  EXPECT_EQ(rs.at(0, 5), QStringLiteral("李四"));
  EXPECT_EQ(rs.at(0, 6), QStringLiteral("办公室"));
  // The only message is the refusal above; the change that went through is silent.
  EXPECT_EQ(app.doubles.messages.shown.size(), 1);
}

// "修改" on an empty register opens nothing; "打印" previews the empty list.
TEST_F(DispatchTest, ChangeOnAnEmptyRegisterOpensNothingAndPrintPreviewsTheList) {
  inRegister(reg(), [&] {
    click(reg()->button(QStringLiteral("修改")));
    click(reg()->button(QStringLiteral("打印")));
    // The register is shown through the same modal double, so its own title comes first. No title
    // between the two means that the change button opened no form.
    EXPECT_EQ(app.doubles.modal.shownTitles,
              (QStringList{QStringLiteral("出车记录"), QStringLiteral("打印预览")}));
  });
}

// The slip previewed before saving shows the values as typed, trimmed.
TEST_F(DispatchTest, TheSlipShowsTheUnsavedValuesAndWritesNothing) {
  // Declared outside the steps, because the pages are examined after the preview and the form have
  // closed.
  reports::RenderedReport shown;
  fromToolBar([&] {
    fill(QStringLiteral("沪B2"), QStringLiteral(" PC009 "), QStringLiteral("李四"));
    set("目的地", QStringLiteral(" 机场 "));
    set("出车里程", QStringLiteral("1234"));
    form()->timeBox(QStringLiteral("出车时间"))->setTime(QTime(7, 45, 0));
    // Queued while the form is already shown, so it waits for the next modal window, the preview
    // opened by the slip button below.
    app.doubles.modal.then([&](QDialog* d) {
      auto* preview = qobject_cast<TMavoPreview*>(d);
      shown = preview->report();
      // The printer and its set-up keep the slip's paper.
      app.doubles.printer.answer = true;
      click(preview->button(QStringLiteral("打印机和页面设置")));
      EXPECT_EQ(app.doubles.printer.asked, 1);
      // The printer's page is measured in millimetres with half a millimetre of tolerance, since a
      // page layout may round sizes to its own units; the report's own paper size is compared
      // exactly.
      const QSizeF paper =
          preview->printer()->pageLayout().fullRect(QPageLayout::Millimeter).size();
      EXPECT_NEAR(paper.width(), 210, 0.5);
      EXPECT_NEAR(paper.height(), 149, 0.5);
      EXPECT_EQ(preview->report().paperMm, QSizeF(210, 149));
    });
    click(form()->slipButton());
    EXPECT_TRUE(form()->isVisible());
  });
  EXPECT_EQ(app.doubles.modal.shownTitles.last(), QStringLiteral("打印预览"));
  EXPECT_EQ(app.count(QStringLiteral("出车登记")), 0);
  EXPECT_TRUE(app.doubles.messages.shown.isEmpty());
  ASSERT_EQ(shown.pages.size(), 1u);
  // Contains on a string list matches whole entries, so a value still carrying its blanks, or a
  // departure split over two items, would not be found.
  QStringList texts;
  for (const auto& item : shown.pages[0].items) texts << item.text;
  // The departure is the date, a blank and the time: on one line of its cell.
  for (const char* t : {"PC009", "沪B2", "李四", "机场", "1234", "2026-12-15 07:45:00"})
    EXPECT_TRUE(texts.contains(QString::fromUtf8(t))) << t;
}

// The slip as the renderer lays it out.
class SlipLayout : public ::testing::Test {
 protected:
  static DispatchSlip ordinary() {
    DispatchSlip s;
    s.slipNumber = QStringLiteral("PC20261215");
    s.department = QStringLiteral("办公室");
    s.plate = QStringLiteral("京A12345");
    s.driver = QStringLiteral("张三");
    s.odometer = QStringLiteral("45678");
    s.user = QStringLiteral("李经理");
    s.companions = QStringLiteral("王五、赵六");
    s.departure = QStringLiteral("2026-12-15 08:30:00");
    s.destination = QStringLiteral("首都国际机场");
    s.purpose = QStringLiteral("接待来访客户");
    s.remarks = QStringLiteral("当日返回");
    return s;
  }
  // The longest values the form takes.
  static DispatchSlip longest() {
    DispatchSlip s = ordinary();
    // A full-width character, so that the count of characters also gives close to the greatest
    // width. Where a different character follows, 39 + 1 = 40 or 59 + 1 = 60, a lost ending shows
    // up in the comparison.
    const QString wide = QStringLiteral("鑫");
    s.slipNumber = QStringLiteral("WWWWWWWWWWWWWWWWWWWW");
    s.department = wide.repeated(39) + QStringLiteral("部");
    s.user = wide.repeated(20);
    s.companions = wide.repeated(39) + QStringLiteral("人");
    s.destination = wide.repeated(39) + QStringLiteral("地");
    s.purpose = wide.repeated(59) + QStringLiteral("因");
    s.remarks = wide.repeated(59) + QStringLiteral("注");
    s.odometer = QStringLiteral("2147483647");
    return s;
  }
  // Returns the first item whose text matches exactly, or null. The pointer leads into the page's
  // own items, so the report must outlive it.
  static const reports::PageItem* item(const reports::Page& p, const QString& text) {
    for (const auto& i : p.items)
      if (i.text == text) return &i;
    return nullptr;
  }
  // The ruled value cell right of a label.
  static const reports::PageItem* valueCell(const reports::Page& p, const char* label) {
    const auto* l = item(p, QString::fromUtf8(label));
    if (!l) return nullptr;
    const reports::PageItem* cell = nullptr;
    // The value cell is recognised by position, not by text: it is bordered, shares the label's
    // top and begins where the label ends. A label from 10 to 31.2 mm has its cell at 31.2. The
    // tolerance absorbs the rounding of added doubles; null means that no such cell was found.
    for (const auto& i : p.items)
      if (i.border && std::abs(i.rect.left() - l->rect.right()) < 1e-9 &&
          std::abs(i.rect.top() - l->rect.top()) < 1e-9)
        cell = &i;
    return cell;
  }
  // The texts inside a cell, in order.
  static QStringList textsIn(const reports::Page& p, const reports::PageItem& cell) {
    QStringList out;
    // A text belongs to the cell when its whole rectangle lies inside, with a hair's breadth
    // allowed for shared edges. The ruled cell itself is skipped when its text is empty.
    for (const auto& i : p.items)
      if (!i.text.isEmpty() && cell.rect.adjusted(-1e-9, -1e-9, 1e-9, 1e-9).contains(i.rect))
        out << i.text;
    return out;
  }
  // Width of a text in a font as printed, in millimetres.
  static double widthMm(const QString& text, const QFont& font) {
    // 10000 dots per metre are 10 dots per millimetre, so an advance of 452 dots is 45.2 mm. The
    // font is measured at this resolution and not at the screen's.
    QImage device(1, 1, QImage::Format_RGB32);
    device.setDotsPerMeterX(10000);
    device.setDotsPerMeterY(10000);
    return QFontMetricsF(font, &device).horizontalAdvance(text) / 10.0;
  }
};

TEST_F(SlipLayout, PaperTitleAndSixRowsOfLabelledCells) {
  const auto r = TpcdreportForm::render(ordinary());
  EXPECT_EQ(r.paperMm, QSizeF(210, 149));
  EXPECT_DOUBLE_EQ(r.margins.top, 15);
  EXPECT_DOUBLE_EQ(r.margins.bottom, 15);
  EXPECT_DOUBLE_EQ(r.margins.left, 10);
  EXPECT_DOUBLE_EQ(r.margins.right, 10);
  ASSERT_EQ(r.pages.size(), 1u);
  const auto& page = r.pages[0];
  const auto* title = item(page, QStringLiteral("车 辆 调 度 单"));
  ASSERT_NE(title, nullptr);
  EXPECT_TRUE(title->font.bold());
  EXPECT_DOUBLE_EQ(title->font.pointSizeF(), 21.75);
  EXPECT_TRUE(title->alignment & Qt::AlignHCenter);
  // Label, value and value width by row; rows from 17.5 mm under the band.
  const struct {
    const char* label;
    const char* value;
    int row;
    // Millimetres from the left margin. The second label of a row starts at 66.2, the 21.2 of the
    // first label plus the 45.0 of its value.
    double x, width;
  } cells[] = {
      {"派车单号", "PC20261215", 0, 0, 45.0},       {"用车部门", "办公室", 0, 66.2, 100.5},
      {"车牌号码", "京A12345", 1, 0, 45.0},         {"驾驶人员", "张三", 1, 66.2, 39.7},
      {"里程表数", "45678", 1, 127.1, 39.7},        {"用 车 人", "李经理", 2, 0, 45.0},
      {"随行人员", "王五、赵六", 2, 66.2, 100.5},   {"出车时间", "2026-12-15 08:30:00", 3, 0, 45.0},
      {"目 的 地", "首都国际机场", 3, 66.2, 100.5}, {"出车原因", "接待来访客户", 4, 0, 166.7},
      {"出车备注", "当日返回", 5, 0, 166.7},
  };
  int labels = 0;
  for (const auto& c : cells) {
    SCOPED_TRACE(c.label);
    const auto* label = item(page, QString::fromUtf8(c.label));
    const auto* value = valueCell(page, c.label);
    ASSERT_NE(label, nullptr);
    ASSERT_NE(value, nullptr);
    // Compared joined first, so that a wrong text can be told from a wrong line break, which only
    // the next check reports.
    EXPECT_EQ(textsIn(page, *value).join(QLatin1Char(' ')), QString::fromUtf8(c.value));
    // Ordinary values, the departure's date and time included, on one line
    // in the designed face.
    EXPECT_EQ(textsIn(page, *value), QStringList{QString::fromUtf8(c.value)});
    EXPECT_EQ(item(page, QString::fromUtf8(c.value))->font.pointSizeF(), 12);
    // Top margin, then the offset of the rows, then 10.6 mm for each row: row 3 starts at 15 +
    // 17.5 + 31.8 = 64.3.
    const double top = 15 + 17.5 + 10.6 * c.row;
    EXPECT_NEAR(label->rect.left(), 10 + c.x, 1e-9);
    EXPECT_NEAR(label->rect.top(), top, 1e-9);
    EXPECT_NEAR(label->rect.width(), 21.2, 1e-9);
    EXPECT_NEAR(label->rect.height(), 10.6, 1e-9);
    EXPECT_TRUE(label->border);
    EXPECT_EQ(label->font.pointSizeF(), 12);
    EXPECT_NEAR(value->rect.left(), label->rect.right(), 1e-9);
    EXPECT_NEAR(value->rect.top(), top, 1e-9);
    EXPECT_NEAR(value->rect.width(), c.width, 1e-9);
    EXPECT_NEAR(value->rect.height(), 10.6, 1e-9);
    EXPECT_TRUE(value->border);
    EXPECT_TRUE(value->alignment & Qt::AlignLeft);
    ++labels;
  }
  EXPECT_EQ(labels, 11);
}

TEST_F(SlipLayout, TheLongestValuesStayInsideTheirCells) {
  for (const DispatchSlip& s : {ordinary(), longest()}) {
    const auto r = TpcdreportForm::render(s);
    const auto& page = r.pages[0];
    // Plate and driver are left out because longest() keeps their ordinary values.
    const std::pair<const char*, QString> cells[] = {
        {"派车单号", s.slipNumber},  {"用车部门", s.department}, {"里程表数", s.odometer},
        {"用 车 人", s.user},        {"随行人员", s.companions}, {"出车时间", s.departure},
        {"目 的 地", s.destination}, {"出车原因", s.purpose},    {"出车备注", s.remarks}};
    for (const auto& [label, value] : cells) {
      SCOPED_TRACE(value.toStdString());
      const auto* cell = valueCell(page, label);
      ASSERT_NE(cell, nullptr);
      QString joined;
      int lines = 0;
      for (const auto& i : page.items) {
        if (i.text.isEmpty() || !cell->rect.adjusted(-1e-9, -1e-9, 1e-9, 1e-9).contains(i.rect))
          continue;
        joined += i.text;
        ++lines;
        // The text inset is taken off on both sides, so a text that only just fits the rectangle
        // but would touch the rule fails.
        EXPECT_LE(widthMm(i.text, i.font), i.rect.width() - 2 * reports::kTextInsetMm);
        EXPECT_GE(i.font.pointSizeF(), 9);  // still reads
      }
      // Blanks are removed on both sides, as a break between lines may swallow one; every other
      // character must still be there, in order.
      EXPECT_EQ(joined.remove(QLatin1Char(' ')), QString(value).remove(QLatin1Char(' ')));
      // A long value may wrap once and shrink from 12 points to 9, but no further.
      EXPECT_LE(lines, 2);
    }
  }
}

}  // namespace
