// "导入" of the vehicle archive, the drivers and the mileage registration:
// the registers' own exports read back into an empty data file cell for
// cell, the preview and its matches, the checks of the entry forms, and
// the files and rows refused with nothing written.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include "import/sheet.h"
#include "kit/drcw.h"
#include "kit/sjdr.h"
#include "kit/ysgc.h"
#include "records/clda.h"
#include "records/glsdj.h"
#include "records/jsry.h"
#include "records/records_fixture.h"
#include "support/ui.h"

// Runs the import through the registers' own buttons: a file is chosen, the preview shows its
// rows, the start button checks them and writes all or none, and refused rows appear in a further
// window. importInto queues these steps in the order in which the windows open, so a test supplies
// just what happens in the preview. Stored rows are compared as text through cellsOf. The function
// here makes GoogleTest print a QString as quoted text; it stands outside the unnamed namespace,
// where the lookup by argument type finds it.
inline void PrintTo(const QString& s, std::ostream* os) {
  *os << '"' << s.toStdString() << '"';
}

namespace {

using testsupport::clickButton;

QString q(const char* s) {
  return QString::fromUtf8(s);
}

// A file that cannot be opened gives an empty array, just like an empty file, so exportFrom checks
// the success message before exports are compared.
QByteArray bytesOf(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// LUMORA_SHOT_DIR=folder saves a picture of a window there, to look at.
void shoot(QWidget* w, const char* name) {
  // Without the variable no picture is taken, so an ordinary run leaves no files behind.
  const QString dir = qEnvironmentVariable("LUMORA_SHOT_DIR");
  if (!dir.isEmpty()) w->grab().save(dir + u'/' + QString::fromUtf8(name) + QStringLiteral(".png"));
}

// The file is closed when f goes out of scope, so the import that follows reads all of it. A
// failed assertion leaves this helper, not the test that called it.
void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// Every cell of a table as text, rows in the given order.
QList<QStringList> cellsOf(testsupport::TestApp& app, const QString& table, const QString& order,
                           const QStringList& columns) {
  QStringList cols;
  // Each name is put in brackets, so 载重 and 备注 become [载重],[备注] and the cells come back in the
  // order asked for.
  for (const QString& c : columns) cols << u'[' + c + u']';
  const auto rs = app.rows(QStringLiteral("select ") + cols.join(u',') + QStringLiteral(" from [") +
                           table + QStringLiteral("] order by [") + order + u']');
  QList<QStringList> out;
  for (int r = 0; r < rs.rowCount(); ++r) {
    QStringList row;
    for (int c = 0; c < rs.columns.size(); ++c) {
      const engine::Value& v = rs.at(r, c);
      // Null gets a text of its own, so that a comparison can tell it from an empty string. Other
      // values are formatted by the type of their column.
      row << (v.isNull() ? QStringLiteral("<null>") : engine::displayText(v, rs.types[size_t(c)]));
    }
    out << row;
  }
  return out;
}

class ImportTest : public testsupport::WindowsTest {
 protected:
  void SetUp() override {
    // The import asks for a permission, and this operator has it. The test for the refusal signs
    // in another one.
    app.session.setSignedInOperator(q("超级用户"));
    ASSERT_TRUE(dir.isValid());
  }
  Windows& w() { return app.windows(); }
  QString path(const QString& name) const { return dir.filePath(name); }

  // "导出" of a register into a file.
  void exportFrom(RegisterWindow* reg, const QString& file) {
    // The path and the button press are queued first, because openRegister goes through the whole
    // export before it returns.
    app.doubles.files.next.push_back(file);
    app.doubles.modal.then([](QDialog* d) { clickButton(d, q("导出")); });
    reg->openRegister();
    ASSERT_EQ(app.doubles.messages.lastText(), q("导出完成！"));
  }
  // "导入" of a register from a file; preview runs while the preview shows
  // and presses its buttons.
  void importInto(RegisterWindow* reg, const QString& file,
                  const std::function<void(TsjdrForm*)>& preview) {
    app.doubles.files.next.push_back(file);
    // Steps are used up in the order in which they are queued: this one belongs to the register,
    // whose button leads to the preview, and the next one to the preview. The other way round, the
    // cast below would be given the register and yield null.
    app.doubles.modal.then([](QDialog* d) { clickButton(d, q("导入")); });
    app.doubles.modal.then([preview](QDialog* d) {
      auto* f = qobject_cast<TsjdrForm*>(d);
      ASSERT_NE(f, nullptr);
      preview(f);
    });
    reg->openRegister();
  }
  void importAll(RegisterWindow* reg, const QString& file) {
    importInto(reg, file, [](TsjdrForm* f) { f->startButton()->click(); });
  }
  // Another data file, new and empty, in place of the test's.
  void switchToEmptyDataFile() {
    // Disconnecting comes first because each call uses the same path: from the second call on, the
    // file being replaced is the one that was connected. The fresh copy removes the rows of the
    // round before.
    app.dm.mainADOC.disconnect();
    const QString other = path(QStringLiteral("other/car.cld"));
    testsupport::copyFreshDataFile(other);
    app.dm.connect(other, app.settings.databaseKey());
  }

  QTemporaryDir dir;
};

// Nineteen columns in the order of the values in addVehicles, where the price has index 12 and the
// purchase date index 13.
const QStringList kVehicleColumns = {q("车牌号码"), q("车辆品牌"), q("车辆型号"), q("车辆类型"),
                                     q("车辆颜色"), q("载重"),     q("座位数"),   q("车辆油耗"),
                                     q("初始里程"), q("发动机号"), q("车架号"),   q("供应商"),
                                     q("购入价格"), q("购入日期"), q("驾驶员"),   q("所属部门"),
                                     q("备注"),     q("正面照片"), q("侧面照片")};

void addVehicles(testsupport::TestApp& app) {
  // Values that a CSV file or a spreadsheet could distort: commas, quotes, a line break, texts
  // beginning with =, +, - or @, and texts that already begin with an apostrophe. The space inside
  // 沪B 6789 has to survive as well.
  const char* rows[][19] = {{"京A12345", "红旗", "H9", "轿车", "黑色", "1.5", "5", "8.5", "12000",
                             "FD-001", "CJ,001", "北京\"汽车\"公司", "123456.78", "2026-03-01",
                             "王五", "车队", "第一行\n第二行，有逗号,", "/照片/京A12345.jpg", ""},
                            {"沪B 6789", "", "", "", "", "", "", "", "", "", "", "@供应商", "0", "",
                             "-王", "", "=1+2", "", "/照片/侧面.jpg"},
                            {"粤C00001", "比亚迪", "汉", "", "白", "", "", "", "", "'=引号开头",
                             "+86'", "", "0.01", "1999-12-31", "", "", "''@两个引号", "", ""}};
  for (const auto& r : rows) {
    engine::Params p;
    QStringList names;
    for (int i = 0; i < 19; ++i) {
      names << QStringLiteral(":p%1").arg(i);
      engine::Value v = q(r[i]);
      // The price goes in as a number and the date as a date. An empty date becomes null, because
      // an empty text would be a different value when the cells are compared.
      if (i == 12) v = q(r[i]).toDouble();
      if (i == 13)
        v = *r[i] ? engine::Value(QDate::fromString(q(r[i]), Qt::ISODate)) : engine::Value();
      p.append({QStringLiteral("p%1").arg(i), v});
    }
    // The statement names no columns, so there must be one value for each column, in the order of
    // the table.
    app.exec(QStringLiteral("insert into [车辆档案] values(") + names.join(u',') + u')', p);
  }
}

void addDrivers(testsupport::TestApp& app) {
  // 张三 occurs twice, but the second has no identity number, so the two are different drivers and
  // both must pass the import. 2000-02-29 is a real leap day.
  const char* rows[][20] = {{"张三",
                             "男",
                             "1980-05-06",
                             "汉",
                             "北京",
                             "110101198005060011",
                             "本科",
                             "清华, 大学",
                             "010-1234",
                             "13800138000",
                             "北京市\n海淀区",
                             "2010-01-01",
                             "J001",
                             "2000-02-29",
                             "6年",
                             "A1",
                             "公安局",
                             "20",
                             "他说\"好\"",
                             ""},
                            {"张三", "", "", "", "", "", "", "", "",         "",
                             "",     "", "", "", "", "", "", "", "=SUM(A1)", "/照片/张三.jpg"},
                            {"李四", "女", "", "回", "", "x12", "研究生", "", "", "",
                             "",     "",   "", "",   "", "",    "",       "", "", ""}};
  // The columns are named here because the table also has 编号, which these rows do not supply.
  const QStringList cols = {q("姓名"),     q("性别"),     q("出生日期"), q("民族"),
                            q("籍贯"),     q("身份证号"), q("学历"),     q("毕业院校"),
                            q("联系电话"), q("手机"),     q("家庭住址"), q("入职时间"),
                            q("驾驶证号"), q("领证日期"), q("有效期限"), q("准驾车型"),
                            q("发证机关"), q("驾龄"),     q("备注"),     q("照片")};
  for (const auto& r : rows) {
    engine::Params p;
    QStringList names, brackets;
    for (int i = 0; i < 20; ++i) {
      names << QStringLiteral(":p%1").arg(i);
      brackets << u'[' + cols[i] + u']';
      engine::Value v = q(r[i]);
      // Indexes 2, 11 and 13 are 出生日期, 入职时间 and 领证日期; where the text is empty they are stored as
      // null.
      if ((i == 2 || i == 11 || i == 13))
        v = *r[i] ? engine::Value(QDate::fromString(q(r[i]), Qt::ISODate)) : engine::Value();
      p.append({QStringLiteral("p%1").arg(i), v});
    }
    app.exec(QStringLiteral("insert into [驾驶人员] (") + brackets.join(u',') +
                 QStringLiteral(") values(") + names.join(u',') + u')',
             p);
  }
}

// One register's way out and back: fill puts the rows in, reg finds the window, and the two column
// lists separate what must survive from what must come back empty. The sort column needs a
// different value in each row, since ties could change the order between the two readings. Drivers
// are therefore sorted by remark, as the name 张三 occurs twice.
struct RoundTrip {
  const char* name;
  const char* table;
  const char* order;
  void (*fill)(testsupport::TestApp&);
  RegisterWindow* (*reg)(Windows&);
  QStringList exported;  // the columns the register's grid shows
  QStringList left;      // hidden columns: not in the file, stored empty
};

std::vector<RoundTrip> roundTrips() {
  // Begins with all nineteen columns and takes out the two that the grid does not show, which
  // leaves seventeen for the file.
  QStringList vehicleShown = kVehicleColumns;
  vehicleShown.removeAll(q("购入价格"));
  vehicleShown.removeAll(q("侧面照片"));
  const QStringList driverShown = {q("姓名"),     q("性别"),     q("出生日期"), q("民族"),
                                   q("籍贯"),     q("身份证号"), q("学历"),     q("毕业院校"),
                                   q("联系电话"), q("手机"),     q("家庭住址"), q("入职时间"),
                                   q("驾驶证号"), q("领证日期"), q("有效期限"), q("准驾车型"),
                                   q("发证机关"), q("驾龄"),     q("备注")};
  return {
      {"vehicles",
       "车辆档案",
       "车牌号码",
       addVehicles,
       [](Windows& w) -> RegisterWindow* { return w.clda; },
       vehicleShown,
       {q("购入价格"), q("侧面照片")}},
      {"drivers",
       "驾驶人员",
       "备注",
       addDrivers,
       [](Windows& w) -> RegisterWindow* { return w.jsry; },
       driverShown,
       {q("照片")}},
  };
}

// An export of the archive read back into an empty data file gives the
// same rows, cell for cell, in both formats; exported again, the same file.
TEST_F(ImportTest, AnExportReadBackIntoAnEmptyDataFileGivesTheSameRows) {
  for (const RoundTrip& t : roundTrips()) {
    for (const char* format : {"csv", "xlsx"}) {
      SCOPED_TRACE(std::string(t.name) + "." + format);
      switchToEmptyDataFile();
      t.fill(app);
      // Read now, because the data file is replaced before the import and these rows are gone by
      // then.
      const QList<QStringList> before = cellsOf(app, q(t.table), q(t.order), t.exported);
      const QString file = path(QStringLiteral("%1.%2").arg(q(t.name), q(format)));
      exportFrom(t.reg(w()), file);

      // The import needs an empty archive: with the rows still there, their plates would be
      // refused as duplicates.
      switchToEmptyDataFile();
      importAll(t.reg(w()), file);
      EXPECT_EQ(app.doubles.messages.lastText(), q("导入完成，共导入3行！"));
      EXPECT_EQ(cellsOf(app, q(t.table), q(t.order), t.exported), before);
      // Columns missing from the file come back null or empty, except that a price which was not
      // given is stored as 0.00.
      for (const auto& row : cellsOf(app, q(t.table), q(t.order), t.left))
        for (const QString& cell : row)
          EXPECT_TRUE(cell == QStringLiteral("<null>") || cell.isEmpty() ||
                      cell == QStringLiteral("0.00"))
              << cell.toStdString();

      const QString again = path(QStringLiteral("%1-again.%2").arg(q(t.name), q(format)));
      exportFrom(t.reg(w()), again);
      if (QByteArray(format) == "csv") {
        EXPECT_EQ(bytesOf(again), bytesOf(file));
      } else {
        // Workbooks are compared by their cells, not by their bytes. The last call on b makes sure
        // that the second file has no further rows.
        auto a = import::openRows(file), b = import::openRows(again);
        import::SheetRow ra, rb;
        while (a->next(&ra)) {
          ASSERT_TRUE(b->next(&rb));
          EXPECT_EQ(ra.cells, rb.cells);
        }
        EXPECT_FALSE(b->next(&rb));
      }
    }
  }
}

// The register's headings match at once; a heading of a caption matches
// too, a column without a field is left out, and a changed match moves
// the column.
TEST_F(ImportTest, ThePreviewMatchesHeadingsAndShowsTheRowsAsStored) {
  // Each heading tries another rule: 载重[吨] is matched without its unit, 备    注 in spite of its
  // inner spaces, and 不是字段 finds no field. The two dates are written in different ways, and 12.345
  // has a decimal more than an amount keeps.
  writeFile(path(QStringLiteral("v.csv")),
            q("车牌号码,载重[吨],购入日期,购入价格,不是字段,备    注\r\n"
              "京A00001,5,2026/3/1,12.345,x,  有空格  \r\n"
              "京A00002,,2026年3月2日,,y,\r\n")
                .toUtf8());
  importInto(w().clda, path(QStringLiteral("v.csv")), [this](TsjdrForm* f) {
    EXPECT_EQ(f->windowTitle(), q("导入车辆档案"));
    // One entry for each column of the file, in its order; the empty one stands for the heading
    // without a field.
    EXPECT_EQ(f->match(), (QStringList{q("车牌号码"), q("载重"), q("购入日期"), q("购入价格"),
                                       QString(), q("备注")}));
    EXPECT_EQ(f->countLabel()->text(), q("共2行数据（不含标题行）"));
    QTableWidget* p = f->previewTable();
    ASSERT_EQ(p->rowCount(), 2);
    // Columns are found by their heading, because a changed match can change what the preview
    // shows. The text for a missing column differs from that of an empty cell.
    auto cell = [p](int r, const QString& heading) {
      for (int c = 0; c < p->columnCount(); ++c)
        if (p->horizontalHeaderItem(c)->text() == heading) return p->item(r, c)->text();
      return QStringLiteral("<no column>");
    };
    EXPECT_EQ(cell(0, q("行号")), q("2"));
    EXPECT_EQ(cell(0, q("购入日期")), q("2026-03-01"));
    // 12.345 is rounded to two decimals, giving 12.35. The empty price in the next row is shown as
    // 0.00, which is also what gets stored.
    EXPECT_EQ(cell(0, q("购入价格")), q("12.35"));
    EXPECT_EQ(cell(0, q("备注")), q("有空格"));
    EXPECT_EQ(cell(1, q("购入日期")), q("2026-03-02"));
    EXPECT_EQ(cell(1, q("购入价格")), q("0.00"));
    EXPECT_EQ(cell(1, q("检查")), q("✓"));
    // The unmatched column goes to 驾驶员; the remark column is left out.
    auto* box = qobject_cast<QComboBox*>(f->matchTable()->cellWidget(4, 1));
    ASSERT_NE(box, nullptr);
    // Rows of the match table follow the columns of the file, so row 4 is the fifth heading, 不是字段.
    // The entry is looked up by the field name it carries as data.
    box->setCurrentIndex(box->findData(q("驾驶员")));
    auto* remark = qobject_cast<QComboBox*>(f->matchTable()->cellWidget(5, 1));
    // The first entry of the box stands for no field.
    remark->setCurrentIndex(0);
    EXPECT_EQ(cell(0, q("驾驶员")), q("x"));
    // The result is an empty text and not the one for a missing column: 备注 keeps its place in the
    // preview but takes nothing from the file.
    EXPECT_EQ(cell(0, q("备注")), QString());
    shoot(f, "preview");
    f->startButton()->click();
  });
  EXPECT_EQ(app.doubles.messages.lastText(), q("导入完成，共导入2行！"));
  EXPECT_EQ(
      cellsOf(app, q("车辆档案"), q("车牌号码"),
              {q("车牌号码"), q("载重"), q("购入日期"), q("购入价格"), q("驾驶员"), q("备注")}),
      (QList<QStringList>{
          {q("京A00001"), q("5"), q("2026-03-01"), q("12.35"), q("x"), QString()},
          {q("京A00002"), QString(), q("2026-03-02"), q("0.00"), q("y"), QString()}}));
}

// A plate in the archive and a plate twice in the file are refused as the
// entry form refuses them; nothing is written, the list names line, field
// and reason and saves as CSV.
TEST_F(ImportTest, RefusedRowsAreListedWithLineFieldAndReasonAndNothingIsWritten) {
  app.exec(q("insert into [车辆档案] ([车牌号码]) values('京A00001')"));
  writeFile(path(QStringLiteral("v.csv")), q("车牌号码,购入日期,购入价格\n"
                                             "京a00001,2026-01-01,1\n"
                                             "京B00002,2026-13-01,1\n"
                                             "京B00003,,1.2.3\n"
                                             ",2026-01-01,1\n"
                                             "京B00003,,\n"
                                             "京B00003,,\n")
                                               .toUtf8());
  const QString saved = path(QStringLiteral("refused.csv"));
  QList<QStringList> listed;
  QString summary;
  importInto(w().clda, path(QStringLiteral("v.csv")), [&](TsjdrForm* f) {
    // The path and the step for the list are queued before the start button is clicked, since that
    // click opens the list and runs the step.
    app.doubles.files.next.push_back(saved);
    app.doubles.modal.then([&](QDialog* d) {
      auto* list = qobject_cast<TdrcwForm*>(d);
      ASSERT_NE(list, nullptr);
      summary = list->summary()->text();
      for (int r = 0; r < list->table()->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < 3; ++c) row << list->table()->item(r, c)->text();
        listed << row;
      }
      shoot(d, "refused");
      clickButton(d, q("保存"));
      clickButton(d, q("关闭"));
    });
    shoot(f, "preview-refused");
    f->startButton()->click();
    // After a refusal the preview is still there; the import has not ended with the closing of the
    // list.
    EXPECT_TRUE(f->isVisible());
  });
  EXPECT_EQ(summary, q("以下5行不能导入，没有写入任何数据。改正文件后再导入。"));
  EXPECT_EQ(app.doubles.messages.lastText(), q("保存完成！"));
  EXPECT_EQ(listed,
            (QList<QStringList>{{q("2"), q("车牌号码"), q("重复的车牌号码！")},
                                {q("3"), q("购入日期"), q("购入日期“2026-13-01”不是有效的日期！")},
                                {q("4"), q("购入价格"), q("购入价格“1.2.3”不是有效的金额！")},
                                {q("5"), q("车牌号码"), q("车牌号码不能为空！")},
                                {q("7"), q("车牌号码"), q("重复的车牌号码！")}}));
  EXPECT_EQ(app.count(q("车辆档案")), 1);
  auto reader = import::openRows(saved);
  import::SheetRow row;
  ASSERT_TRUE(reader->next(&row));
  // The saved list puts line, field and reason in front of the file's own columns, and repeats the
  // cells as they were read, with the small a in the plate.
  EXPECT_EQ(row.cells, (QStringList{q("行号"), q("字段"), q("原因"), q("车牌号码"), q("购入日期"),
                                    q("购入价格")}));
  ASSERT_TRUE(reader->next(&row));
  EXPECT_EQ(row.cells, (QStringList{q("2"), q("车牌号码"), q("重复的车牌号码！"), q("京a00001"),
                                    q("2026-01-01"), q("1")}));
}

struct BadFile {
  const char* name;
  QByteArray bytes;
  const char* says;
};

// Files that are no spreadsheet, or lack what the register needs: a clear
// message, no preview, nothing written.
TEST_F(ImportTest, FilesThatCannotBeImportedSayWhyAndWriteNothing) {
  // The length is passed for the picture because its bytes include zeros, at which a plain string
  // would end. The broken workbook begins like a ZIP archive, as real ones do, so it is reported
  // as damaged and not as the wrong kind of file.
  const BadFile files[] = {
      {"empty.csv", QByteArray(), "是空的"},
      {"picture.xlsx", QByteArray("\x89PNG\r\n\x1a\n\0\0\0", 11), "不是CSV文件或Excel工作簿"},
      {"broken.xlsx", QByteArray("PK\x03\x04garbage", 11), "已损坏"},
  };
  for (const BadFile& b : files) {
    SCOPED_TRACE(b.name);
    writeFile(path(q(b.name)), b.bytes);
    app.doubles.files.next.push_back(path(q(b.name)));
    // Just the register gets a step: these files are refused before a preview opens.
    app.doubles.modal.then([](QDialog* d) { clickButton(d, q("导入")); });
    w().clda->openRegister();
    EXPECT_TRUE(app.doubles.messages.lastText().contains(q(b.says)))
        << app.doubles.messages.lastText().toStdString();
    EXPECT_EQ(app.doubles.messages.shown.last().icon, platform::Icon::Error);
  }
  // A file without the plate's column: refused at "开始导入".
  writeFile(path(QStringLiteral("noplate.csv")), q("车辆品牌,备注\n红旗,x\n").toUtf8());
  // This file can be read, so it does reach the preview, and the missing column is reported when
  // the start button is pressed.
  importInto(w().clda, path(QStringLiteral("noplate.csv")),
             [](TsjdrForm* f) { f->startButton()->click(); });
  EXPECT_EQ(app.doubles.messages.lastText(),
            q("没有导入到“车牌号码”的列，不能导入！请在“导入到”中为它选定文件中的列。"));
  EXPECT_EQ(app.count(q("车辆档案")), 0);
}

// "导入" passes the gate of 数据导入: an operator without it is refused.
TEST_F(ImportTest, AnOperatorWithoutThePermissionIsRefused) {
  app.session.setSignedInOperator(q("张三"));
  app.doubles.modal.then([](QDialog* d) { clickButton(d, q("导入")); });
  w().jsry->openRegister();
  EXPECT_EQ(app.doubles.messages.lastText(), q("对不起，您无权进行数据导入操作！"));
  // The refusal comes before the file dialog, so no path was asked for and none had to be queued.
  EXPECT_EQ(app.doubles.files.asked, 0);
}

// Mileage rows: an empty start reading follows from the latest earlier
// registration, the rows of the file before it included; the distance is
// computed and a given one must agree; an end below the start is refused.
TEST_F(ImportTest, MileageRowsDeriveTheirStartReadingAndComputeTheDistance) {
  app.exec(q("insert into [车辆档案] ([车牌号码]) values('京A00001')"));
  // January ends at 1000, which is the reading that the first row of the file has to start from.
  app.exec(
      q("insert into [公里数登记] ([登记日期],[车牌号码],[月初里程数],[月末里程数],[本月里程],"
        "[备注]) values('2026-01-31','京A00001',0,1000,1000,'')"));
  // February gives no start and takes January's 1000, so its distance is 1500 - 1000 = 500. March
  // takes 1500 from the row before it in the file, and 2100 - 1500 = 600 agrees with the distance
  // given.
  writeFile(path(QStringLiteral("m.csv")), q("登记日期,车牌号码,月初里程数,月末里程数,本月里程\n"
                                             "2026-02-28,京A00001,,1500,\n"
                                             "2026-03-31,京A00001,,2100,600\n")
                                               .toUtf8());
  importAll(w().glsdj, path(QStringLiteral("m.csv")));
  EXPECT_EQ(app.doubles.messages.lastText(), q("导入完成，共导入2行！"));
  EXPECT_EQ(cellsOf(app, q("公里数登记"), q("登记日期"),
                    {q("登记日期"), q("月初里程数"), q("月末里程数"), q("本月里程")}),
            (QList<QStringList>{{q("2026-01-31"), q("0"), q("1000"), q("1000")},
                                {q("2026-02-28"), q("1000"), q("1500"), q("500")},
                                {q("2026-03-31"), q("1500"), q("2100"), q("600")}}));

  writeFile(path(QStringLiteral("bad.csv")), q("登记日期,车牌号码,月初里程数,月末里程数,本月里程\n"
                                               "2026-04-30,京A00001,2100,2000,\n"
                                               "2026-04-30,京A00001,2100,2200,50\n"
                                               "2026-04-30,京Z99999,0,10,\n")
                                                 .toUtf8());
  QList<QStringList> listed;
  importInto(w().glsdj, path(QStringLiteral("bad.csv")), [&](TsjdrForm* f) {
    app.doubles.modal.then([&](QDialog* d) {
      auto* list = qobject_cast<TdrcwForm*>(d);
      for (int r = 0; r < list->table()->rowCount(); ++r)
        listed << QStringList{list->table()->item(r, 0)->text(), list->table()->item(r, 2)->text()};
    });
    f->startButton()->click();
  });
  EXPECT_EQ(listed, (QList<QStringList>{{q("2"), q("月末里程数不能小于月初里程数！")},
                                        {q("3"), q("本月里程应为100，与文件中的50不符！")},
                                        {q("4"), q("车牌号码“京Z99999”不在车辆档案中！")}}));
  // January's row and the two from the good file; the refused file added none.
  EXPECT_EQ(app.count(q("公里数登记")), 3);
}

// "取消" of the progress window: nothing written, and said so.
TEST_F(ImportTest, CancelWritesNothing) {
  QByteArray csv = q("姓名,备注\r\n").toUtf8();
  // There must be enough rows for progress to be reported at least twice, because the second
  // report is where the import is cancelled.
  for (int i = 0; i < 2000; ++i) csv += QStringLiteral("人员%1,x\r\n").arg(i).toUtf8();
  writeFile(path(QStringLiteral("d.csv")), csv);
  int advanced = 0;
  importInto(w().jsry, path(QStringLiteral("d.csv")), [&](TsjdrForm* f) {
    // The handler runs inside the click on the start button below, while the rows are being worked
    // through, so the local counter it refers to still exists. With f as the context, the
    // connection ends when the preview is destroyed.
    QObject::connect(f->progressWindow(), &TysgcForm::advanced, f, [&, f] {
      ++advanced;
      EXPECT_TRUE(f->progressWindow()->isVisible());
      if (advanced == 2) f->progressWindow()->cancelButton()->click();
    });
    f->startButton()->click();
    EXPECT_FALSE(f->progressWindow()->isVisible());
  });
  // A higher count would mean that the import went on after "取消" was pressed.
  EXPECT_EQ(advanced, 2);
  EXPECT_EQ(app.doubles.messages.lastText(), q("导入已取消，没有写入任何数据。"));
  EXPECT_EQ(app.count(q("驾驶人员")), 0);
}

// The drivers' rule: the same name and number again is the same driver;
// the same name with another number is another driver.
TEST_F(ImportTest, ADriverOfTheSameNameAndNumberIsRefused) {
  app.exec(q("insert into [驾驶人员] ([姓名],[身份证号]) values('张三','110')"));
  writeFile(path(QStringLiteral("d.csv")),
            q("姓名,身份证号,性别\n张三,111,男\n张三,110,男\n李四,,未知\n").toUtf8());
  QList<QStringList> listed;
  importInto(w().jsry, path(QStringLiteral("d.csv")), [&](TsjdrForm* f) {
    app.doubles.modal.then([&](QDialog* d) {
      auto* list = qobject_cast<TdrcwForm*>(d);
      for (int r = 0; r < list->table()->rowCount(); ++r)
        listed << QStringList{list->table()->item(r, 0)->text(), list->table()->item(r, 2)->text()};
    });
    f->startButton()->click();
  });
  EXPECT_EQ(listed,
            (QList<QStringList>{{q("3"), q("重复的驾驶人员：姓名和身份证号与已有的驾驶人员相同！")},
                                {q("4"), q("性别只能是男、女！")}}));
  EXPECT_EQ(app.count(q("驾驶人员")), 1);
}

}  // namespace
