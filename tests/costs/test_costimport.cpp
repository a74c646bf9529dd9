// "导入" of the cost register: two cost types read back from their own
// exports into an empty data file, the computed total from its parts, a
// plate the archive does not hold, and a file of 200,000 rows.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QTableWidget>
#include <QTemporaryDir>

#include "costs/costs_fixture.h"
#include "import/sheet.h"
#include "kit/drcw.h"
#include "kit/sjdr.h"
#include "support/ui.h"

// Stays outside the unnamed namespace: gtest finds it by argument-dependent lookup, which for
// QString searches the global namespace. With it, failed comparisons print readable text.
inline void PrintTo(const QString& s, std::ostream* os) {
  *os << '"' << s.toStdString() << '"';
}

namespace {

using testsupport::clickButton;

QString q(const char* s) {
  return QString::fromUtf8(s);
}

// A file that cannot be opened comes back as an empty array, without a test failure here.
QByteArray bytesOf(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE needs a function returning void and leaves only this helper, so the calling test
// goes on after a failed open. The QFile destructor closes the file, so the bytes are written out
// before an import reads them.
void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

class CostImportTest : public CostsTest {
 protected:
  void SetUp() override {
    CostsTest::SetUp();
    app.session.setSignedInOperator(q("超级用户"));
    ASSERT_TRUE(dir.isValid());
  }
  QString path(const QString& name) const { return dir.filePath(name); }
  // Reads the rows as display text, so two data files compare by what a user would see. Sorting by
  // date, plate and note makes the order independent of 编号; the table must have these three
  // columns even when they are not asked for.
  QList<QStringList> cells(const QString& table, const QStringList& columns) {
    QStringList cols;
    for (const QString& c : columns) cols << u'[' + c + u']';
    const auto rs =
        app.rows(QStringLiteral("select ") + cols.join(u',') + QStringLiteral(" from [") + table +
                 QStringLiteral("] order by [日期],[车牌号码],[备注]"));
    QList<QStringList> out;
    for (int r = 0; r < rs.rowCount(); ++r) {
      QStringList row;
      for (int c = 0; c < rs.columns.size(); ++c)
        row << engine::displayText(rs.at(r, c), rs.types[size_t(c)]);
      out << row;
    }
    return out;
  }
  // The file name and the click are queued before openType, because they are used up while the
  // register is open. The message can then be checked as soon as openType returns.
  void exportType(int code, const QString& file) {
    app.doubles.files.next.push_back(file);
    app.doubles.modal.then([](QDialog* d) { clickButton(d, q("导出")); });
    reg()->openType(code);
    ASSERT_EQ(app.doubles.messages.lastText(), q("导出完成！"));
  }
  // Two dialogs are answered in order: the register, where 导入 is clicked, then the import form
  // that this click opens, which is handed to the caller's step. The outcome is left for the
  // caller to check.
  void importType(int code, const QString& file, const std::function<void(TsjdrForm*)>& step) {
    app.doubles.files.next.push_back(file);
    app.doubles.modal.then([](QDialog* d) { clickButton(d, q("导入")); });
    app.doubles.modal.then([step](QDialog* d) { step(qobject_cast<TsjdrForm*>(d)); });
    reg()->openType(code);
  }
  // The same path is used on every call, so the old connection is dropped before a fresh file is
  // copied there. The three plates are added because an import refuses rows whose plate is not in
  // 车辆档案.
  void switchToEmptyDataFile() {
    app.dm.mainADOC.disconnect();
    const QString other = path(QStringLiteral("other/car.cld"));
    testsupport::copyFreshDataFile(other);
    app.dm.connect(other, app.settings.databaseKey());
    app.exec(q("insert into [车辆档案] ([车牌号码]) values('京A1'),('沪B2'),('粤C3')"));
  }
  QTemporaryDir dir;
};

struct CostCase {
  int code;
  const char* table;
  QStringList columns;  // exported: every column but 编号
  const char* insert;
};

// Fuel and tyres (a computed total): amounts to the cent, dates, texts with
// quotes, commas, line breaks, CJK and formula-like starts.
TEST_F(CostImportTest, AnExportReadBackIntoAnEmptyDataFileGivesTheSameRows) {
  // The totals must equal count × unit price or the import would refuse the rows: 4 × 650.25 =
  // 2601, 1 × 0.1 = 0.1, 3 × 333.33 = 999.99.
  const CostCase cases[] = {
      {2,
       "燃料费用",
       {q("日期"), q("车牌号码"), q("金额"), q("用油量"), q("备注")},
       "insert into [燃料费用] ([日期],[车牌号码],[金额],[用油量],[备注]) values "
       "('2026-12-01','京A1',300.1,45.67,'他说\"加满\"'),"
       "('2026-12-01','沪B2',0.01,0,'一,二\n三'),"
       "('2026-12-15','粤C3',99999999.99,12.5,'=SUM(A1)'),"
       "('2026-12-15','京A1',-20,1.333,'-退款')"},
      {5,
       "轮胎费用",
       {q("日期"), q("车牌号码"), q("轮胎型号"), q("数量"), q("单价金额"), q("合计金额"),
        q("备注")},
       "insert into [轮胎费用] ([日期],[车牌号码],[轮胎型号],[数量],[单价金额],[合计金额],[备注]) "
       "values ('2026-12-02','京A1','米其林 205/55R16',4,650.25,2601,'@换胎'),"
       "('2026-12-03','沪B2','\"全季\",加厚',1,0.1,0.1,''),"
       "('2026-12-14','粤C3','普通',3,333.33,999.99,'第一行\n第二行')"},
  };
  for (const CostCase& c : cases) {
    for (const char* format : {"csv", "xlsx"}) {
      SCOPED_TRACE(std::string(c.table) + "." + format);
      switchToEmptyDataFile();
      app.exec(q(c.insert));
      const auto before = cells(q(c.table), c.columns);
      const QString file = path(QStringLiteral("%1.%2").arg(c.code).arg(q(format)));
      exportType(c.code, file);
      // Starting again from an empty file means that the rows compared below can only come from
      // the import.
      switchToEmptyDataFile();
      importType(c.code, file, [](TsjdrForm* f) {
        // The register's own headings match every field.
        EXPECT_FALSE(f->match().contains(QString()));
        f->startButton()->click();
      });
      EXPECT_TRUE(app.doubles.messages.lastText().startsWith(q("导入完成")))
          << app.doubles.messages.lastText().toStdString();
      EXPECT_EQ(cells(q(c.table), c.columns), before);
      // Only CSV is compared byte for byte; an xlsx file is a zip package, whose bytes may differ
      // for equal cells.
      if (QByteArray(format) == "csv") {
        const QString again = path(QStringLiteral("%1-again.csv").arg(c.code));
        exportType(c.code, again);
        EXPECT_EQ(bytesOf(again), bytesOf(file));
      }
    }
  }
}

// The total of a count × unit price is the form's: computed when the file
// leaves it out, refused when the file's disagrees; a plate the archive
// does not hold is refused; nothing is written.
TEST_F(CostImportTest, TotalsArePartsOfTheFormAndPlatesMustBeInTheArchive) {
  // The price is rounded before it is multiplied: 10.005 becomes 10.01, and 2 × 10.01 gives 20.02,
  // where the unrounded price would give 20.01. The plate 京a1 is stored as 京A1.
  writeFile(path(QStringLiteral("t.csv")),
            q("日期,车牌号码,数量,单价金额\n2026-12-01,京a1,2,10.005\n").toUtf8());
  importType(5, path(QStringLiteral("t.csv")), [](TsjdrForm* f) { f->startButton()->click(); });
  EXPECT_EQ(app.doubles.messages.lastText(), q("导入完成，共导入1行！"));
  EXPECT_EQ(cells(q("轮胎费用"), {q("车牌号码"), q("数量"), q("单价金额"), q("合计金额")}),
            (QList<QStringList>{{q("京A1"), q("2"), q("10.01"), q("20.02")}}));

  // Each row breaks one rule: 3 × 10 is not 31, 京X9 is not in the archive though its total agrees,
  // and a count of 0 is treated as empty.
  writeFile(path(QStringLiteral("bad.csv")), q("日期,车牌号码,数量,单价金额,合计金额\n"
                                               "2026-12-02,京A1,3,10,31\n"
                                               "2026-12-02,京X9,1,10,10\n"
                                               "2026-12-02,京A1,0,10,0\n")
                                                 .toUtf8());
  QList<QStringList> listed;
  importType(5, path(QStringLiteral("bad.csv")), [&](TsjdrForm* f) {
    // Queued before the start button is clicked, since the list of refused rows opens during that
    // click.
    app.doubles.modal.then([&](QDialog* d) {
      auto* list = qobject_cast<TdrcwForm*>(d);
      for (int r = 0; r < list->table()->rowCount(); ++r)
        listed << QStringList{list->table()->item(r, 0)->text(), list->table()->item(r, 2)->text()};
    });
    f->startButton()->click();
  });
  // Row numbers count the heading as row 1, so the first data row is reported as 2.
  EXPECT_EQ(listed, (QList<QStringList>{{q("2"), q("合计金额应为30.00，与文件中的31.00不符！")},
                                        {q("3"), q("车牌号码“京X9”不在车辆档案中！")},
                                        {q("4"), q("数量不能为空！")}}));
  // The one row left is from the first import above.
  EXPECT_EQ(app.count(q("轮胎费用")), 1);
}

// 200,000 fuel rows: the preview keeps its first rows only, counts them
// all, and every row is written.
TEST_F(CostImportTest, AFileOf200000RowsIsImported) {
  QByteArray csv = q("日期,车牌号码,金额,用油量,备注\r\n").toUtf8();
  // A row takes at most 41 bytes in UTF-8, about 8.2 million in all, which fits in the 9,437,184
  // reserved.
  csv.reserve(9 << 20);
  for (int i = 0; i < 200000; ++i)
    csv += QStringLiteral("2026-%1-%2,京A1,%3.%4,%5,第%6行\r\n")
               .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
               .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
               .arg(i % 1000)
               .arg(i % 100, 2, 10, QLatin1Char('0'))
               .arg(i % 60)
               .arg(i + 2)
               .toUtf8();
  writeFile(path(QStringLiteral("big.csv")), csv);
  importType(2, path(QStringLiteral("big.csv")), [](TsjdrForm* f) {
    EXPECT_EQ(f->countLabel()->text(), q("共200000行数据（不含标题行）"));
    EXPECT_EQ(f->previewTable()->rowCount(), TsjdrForm::kPreviewRows);
    f->startButton()->click();
  });
  EXPECT_EQ(app.doubles.messages.lastText(), q("导入完成，共导入200000行！"));
  EXPECT_EQ(app.count(q("燃料费用")), 200000);
  // The highest 编号 must belong to the file's last line: i = 199999 gives 200001.
  EXPECT_EQ(app.rows(q("select [备注] from [燃料费用] where [编号]=(select max([编号]) from "
                       "[燃料费用])"))
                .at(0, 0)
                .toString(),
            q("第200001行"));
}

}  // namespace
