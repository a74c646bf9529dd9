// Reading CSV files and workbooks written by other programs (Python's csv
// module and openpyxl, see make-fixtures.py): encodings, separators,
// quoting, the cell kinds of a workbook, and the files that are refused.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "import/sheet.h"

namespace {

QString fixture(const char* name) {
  return QDir(QString::fromUtf8(QT_TESTCASE_SOURCEDIR))
      .filePath(QStringLiteral("import/fixtures/") + QString::fromUtf8(name));
}

std::vector<import::SheetRow> readAll(const QString& path, import::FileInfo* info = nullptr,
                                      const import::ReadOptions& options = {}) {
  auto reader = import::openRows(path, options, info);
  std::vector<import::SheetRow> rows;
  import::SheetRow r;
  while (reader->next(&r)) rows.push_back(r);
  return rows;
}

QStringList texts(std::initializer_list<const char*> list) {
  QStringList out;
  for (const char* s : list) out << QString::fromUtf8(s);
  return out;
}

// The rows every CSV fixture holds, whatever its encoding and separator.
const std::vector<QStringList>& expectedRows() {
  static const std::vector<QStringList> rows = {
      texts({"车牌号码", "备注", "金额"}), texts({"京A12345", "他说\"好\"", "12.50"}),
      texts({"沪B 6789", "一,二;三\t四", "0"}), texts({"粤C00001", "第一行\n第二行", "-3"})};
  return rows;
}

struct CsvCase {
  const char* file;
  import::Encoding encoding;
  bool bom;
  char separator;
};

TEST(SheetTest, CsvFilesOfEachEncodingAndSeparatorReadTheSameRows) {
  const CsvCase cases[] = {
      {"utf8-bom-comma.csv", import::Encoding::Utf8, true, ','},
      {"utf8-semicolon.csv", import::Encoding::Utf8, false, ';'},
      {"gb18030-tab.csv", import::Encoding::Gb18030, false, '\t'},
      {"gbk-comma.csv", import::Encoding::Gb18030, false, ','},
  };
  for (const CsvCase& c : cases) {
    SCOPED_TRACE(c.file);
    import::FileInfo info;
    const auto rows = readAll(fixture(c.file), &info);
    EXPECT_EQ(info.format, import::Format::Csv);
    EXPECT_EQ(info.encoding, c.encoding);
    EXPECT_EQ(info.bom, c.bom);
    EXPECT_EQ(info.separator, c.separator);
    ASSERT_EQ(rows.size(), expectedRows().size());
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].cells, expectedRows()[i]);
      EXPECT_EQ(rows[i].number, qint64(i + 1));
    }
  }
}

// Blank lines are no rows but keep the numbers of the lines after them; a
// line of empty fields is no row either.
TEST(SheetTest, CsvRowsKeepTheirLineNumbersAcrossBlankLines) {
  const auto rows = readAll(fixture("blank-lines.csv"));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].number, 1);
  EXPECT_EQ(rows[1].number, 3);
  EXPECT_EQ(rows[1].cells, texts({"甲", "1"}));
  EXPECT_EQ(rows[2].number, 5);
  EXPECT_EQ(rows[2].cells, texts({"乙", "2"}));
}

// A text of several lines counts as one row: the next row has the number a
// spreadsheet program gives it.
TEST(SheetTest, ATextOfSeveralLinesIsOneRow) {
  const auto rows = readAll(fixture("utf8-semicolon.csv"));
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[3].number, 4);
}

// Long files are read in blocks: a field across a block's end and a row
// count beyond one block.
TEST(SheetTest, ALongCsvFileReadsEveryRow) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("long.csv"));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  QByteArray out("\xEF\xBB\xBF");
  out += QStringLiteral("序号,文字\r\n").toUtf8();
  for (int i = 1; i <= 20000; ++i)
    out += QStringLiteral("%1,\"第%1行，有逗号,和\"\"引号\"\"\"\r\n").arg(i).toUtf8();
  f.write(out);
  f.close();
  const auto rows = readAll(path);
  ASSERT_EQ(rows.size(), 20001u);
  EXPECT_EQ(rows.back().number, 20001);
  EXPECT_EQ(rows.back().cells,
            QStringList({QStringLiteral("20000"), QStringLiteral("第20000行，有逗号,和\"引号\"")}));
}

TEST(SheetTest, WorkbookCellKindsReadAsTheirTexts) {
  import::FileInfo info;
  const auto rows = readAll(fixture("kinds.xlsx"), &info);
  EXPECT_EQ(info.format, import::Format::Xlsx);
  EXPECT_EQ(info.sheets, texts({"车辆", "第二页"}));
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].cells,
            texts({"文字", "整数", "小数", "日期", "日期文字", "时间", "是否", "空后", "公式"}));
  // Numbers in their shortest form, dates shown as dates by their format,
  // a formula without a kept result as its text, an empty cell in between.
  EXPECT_EQ(rows[1].cells, texts({"京A12345", "42", "12.5", "2026-03-01", "2026-03-02",
                                  "2026-03-01 08:30:15", "TRUE", "", "=B2*2"}));
  // A text that looks like a formula is the text; a CJK date format is a
  // date; the first day of the 1900 system.
  EXPECT_EQ(rows[2].cells, texts({"=不是公式", "13800138000", "0.1", "1900-01-01", "2026/3/5", "",
                                  "FALSE", "", "+86"}));
  EXPECT_EQ(rows[3].cells, texts({"第三行", "", "", "", "", "", "", "", "末尾"}));
  EXPECT_EQ(rows[3].number, 4);
}

TEST(SheetTest, TheChosenSheetIsRead) {
  import::FileInfo info;
  import::ReadOptions o;
  o.sheet = 1;
  const auto rows = readAll(fixture("kinds.xlsx"), &info, o);
  EXPECT_EQ(info.sheet, 1);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].cells, texts({"张三"}));
}

TEST(SheetTest, SharedTextsDateCellsAndFormulaResults) {
  import::FileInfo info;
  const auto rows = readAll(fixture("shared.xlsx"), &info);
  EXPECT_EQ(info.sheets, texts({"数据"}));
  ASSERT_EQ(rows.size(), 2u);
  // Runs joined, a phonetic guide left out, blanks kept as written.
  EXPECT_EQ(rows[0].cells, texts({"名称", "日期", " 空格 "}));
  EXPECT_EQ(rows[1].number, 3);
  EXPECT_EQ(rows[1].cells, texts({"乙", "", "2023-03-15", "2026-03-01", "乙!", "1234.5"}));
}

TEST(SheetTest, DatesOfA1904WorkbookCountFrom1904) {
  const auto rows = readAll(fixture("date1904.xlsx"));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].cells, texts({"1904-01-01", "1905-01-01"}));
}

struct RefusedCase {
  const char* file;
  const char* says;  // a part of the message
  qint64 limit = import::kPartLimit;
};

// Each refused file with a message that says why; the zip bombs before
// they are read whole, whether the container states their size or hides it.
TEST(SheetTest, FilesThatCannotBeReadAreRefusedWithTheirReason) {
  const RefusedCase cases[] = {
      {"empty.csv", "是空的"},
      {"bom-only.csv", "是空的"},
      {"picture.csv", "不是CSV文件或Excel工作簿"},
      {"latin1.csv", "既不是 UTF-8 也不是 GB18030"},
      {"open-quote.csv", "引号没有结束"},
      {"office-encrypted.xlsx", "加密的工作簿或旧版 .xls"},
      {"zip-encrypted.xlsx", "已加密"},
      {"truncated.xlsx", "已损坏"},
      {"garbled.xlsx", "已损坏"},
      {"bomb.xlsx", "解压后超过 1 MB", 1 << 20},
      {"bomb-hidden.xlsx", "解压后超过 1 MB", 1 << 20},
      {"bomb-claimed.xlsx", "解压后超过 256 MB"},
      {"no-such-file.csv", "找不到文件"},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.file);
    import::ReadOptions o;
    o.partLimit = c.limit;
    try {
      readAll(fixture(c.file), nullptr, o);
      ADD_FAILURE() << "read without an error";
    } catch (const import::ReadError& e) {
      EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.says))) << e.message().toStdString();
    }
  }
}

// Within the limit the same sheet is read.
TEST(SheetTest, ASheetWithinTheLimitIsRead) {
  const auto rows = readAll(fixture("bomb.xlsx"));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].cells, texts({"a"}));
}

}  // namespace
