// "导出": the visible rows and chosen columns of a dataset into .csv and
// .xlsx files, texts that look like formulas kept as texts, a sheet set up
// for screen and paper, files colleagues can open, and failed writes that
// leave nothing behind.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

#include "kit/export.h"
#include "support/fixture.h"
#include "support/zipreader.h"

namespace {

// Runs the export of a dataset or a computed table against real files in a temporary folder and
// reads the result back from disk. The fixture inserts five refuelling rows, filters them down to
// four, queues a file name in the file dialog double and calls exportRows; the message double then
// tells what the user was shown. CSV output is compared as text, while workbooks are unzipped and
// their XML is parsed by the helpers into cells, element attributes and style flags. Tests may
// change the fixture's columns and widths, or the dataset's filter, but must do so before
// exporting.
struct Cell {
  QString type;   // t attribute: "s" shared string, "b" boolean, empty for numbers
  QString value;  // <v> text, or the shared string it points to
  int style = 0;
  bool formula = false;
};

// The cells of the first worksheet of a workbook by reference ("A1").
QMap<QString, Cell> sheetCells(const QString& path, QString* numberFormats = nullptr) {
  const QMap<QString, QByteArray> zip = testsupport::readZip(path);
  // Shared strings are numbered by their order in the part, so this list must be complete before
  // the sheet is read. One entry is added per <t>, which matches the numbering only while no
  // string is split into several formatted runs.
  QStringList shared;
  QXmlStreamReader strings(zip.value(QStringLiteral("xl/sharedStrings.xml")));
  while (!strings.atEnd())
    if (strings.readNext() == QXmlStreamReader::StartElement && strings.name() == u"t")
      shared << strings.readElementText();
  QMap<QString, Cell> cells;
  QXmlStreamReader sheet(zip.value(QStringLiteral("xl/worksheets/sheet1.xml")));
  // Kept across iterations because <f> and <v> carry no reference of their own; they belong to the
  // <c> read last.
  QString ref;
  while (!sheet.atEnd()) {
    if (sheet.readNext() != QXmlStreamReader::StartElement) continue;
    if (sheet.name() == u"c") {
      ref = sheet.attributes().value(QStringLiteral("r")).toString();
      // The lookup creates the entry even when the cell has no value, so contains() on the result
      // tells whether the sheet has a <c> element, not whether it is filled.
      cells[ref].type = sheet.attributes().value(QStringLiteral("t")).toString();
      cells[ref].style = sheet.attributes().value(QStringLiteral("s")).toInt();
    } else if (sheet.name() == u"f") {
      cells[ref].formula = true;
    } else if (sheet.name() == u"v") {
      Cell& c = cells[ref];
      c.value = sheet.readElementText();
      // For type "s" the number in <v> is an index: 3 stands for the fourth shared string. An
      // index outside the list yields an empty text instead of a crash, and the comparison in the
      // test then fails.
      if (c.type == QStringLiteral("s")) c.value = shared.value(c.value.toInt());
    }
  }
  // Hands out the complete styles part, not just the number formats; callers search it for
  // formatCode attributes.
  if (numberFormats) *numberFormats = QString::fromUtf8(zip.value(QStringLiteral("xl/styles.xml")));
  return cells;
}

// The attributes of every element with the given name in a part of a workbook.
QList<QXmlStreamAttributes> elements(const QByteArray& xml, QStringView name) {
  // Names are compared without their namespace prefix. The order of the document is kept, so for
  // <col> elements the list index follows the order of the columns.
  QList<QXmlStreamAttributes> found;
  QXmlStreamReader r(xml);
  while (!r.atEnd())
    if (r.readNext() == QXmlStreamReader::StartElement && r.name() == name) found << r.attributes();
  return found;
}

// Whether the cell style with the given index (s attribute) wraps its text.
bool styleWraps(const QByteArray& stylesXml, int style) {
  QXmlStreamReader r(stylesXml);
  // The styles part may hold <xf> elements in other lists too, such as cellStyleXfs. A cell's s
  // attribute counts only those inside cellXfs, so the others must not advance the index.
  bool inCellXfs = false;
  // Starts at -1 so that the first <xf> gets index 0. For style 2 the third <xf> is the one whose
  // <alignment> child is examined.
  int index = -1;
  while (!r.atEnd()) {
    const QXmlStreamReader::TokenType t = r.readNext();
    if (t == QXmlStreamReader::EndElement && r.name() == u"cellXfs") inCellXfs = false;
    if (t != QXmlStreamReader::StartElement) continue;
    if (r.name() == u"cellXfs") inCellXfs = true;
    if (!inCellXfs) continue;
    if (r.name() == u"xf") ++index;
    if (r.name() == u"alignment" && index == style)
      return r.attributes().value(QStringLiteral("wrapText")) == u"1";
  }
  // Also reached when the style has no <alignment> or the index lies past the end, so a style that
  // does not exist counts as not wrapping.
  return false;
}

// Permission bits of a file, including setuid, setgid and sticky. When stat fails the result is
// ~0u, which no real mode can equal because real ones are cut to 07777, so a missing file fails
// the comparison.
unsigned modeOf(const QString& path) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return ~0u;
  return unsigned(st.st_mode & 07777);
}

// Sets the umask for one test and puts the previous one back.
class Umask {
 public:
  // umask() sets the new mask and returns the old one in one call. The mask belongs to the whole
  // process, so without the destructor it would reach into later tests, even after a failed ASSERT
  // leaves the test early.
  explicit Umask(mode_t mask) : previous_(::umask(mask)) {}
  ~Umask() { ::umask(previous_); }
  Umask(const Umask&) = delete;
  Umask& operator=(const Umask&) = delete;

 private:
  mode_t previous_;
};

// Googletest builds a new fixture for each test, so changes to columns and widths and files left
// in the folder do not carry over to the next one.
class ExportTest : public testsupport::AppTest {
 protected:
  void SetUp() override {
    const QString insert = QStringLiteral(
        "insert into [燃料费用] ([日期],[车牌号码],[金额],[用油量],[备注]) "
        "values(:rq,:cphm,:je,:yyl,:bz)");
    struct Row {
      const char* date;
      const char* plate;
      double amount;
      double litres;
      const char* remark;
    };
    // Four rows share the plate 京A0001 and one does not. The remarks of the four cover the leading
    // characters =, - and @, and a text with a comma, quotes and a line break, which CSV has to
    // quote.
    for (const Row& r : {Row{"2026-12-01", "京A0001", 12.5, 3.25, "=1+2"},
                         Row{"2026-12-02", "京B0002", 99, 10, "不导出"},
                         Row{"2026-12-03", "京A0001", 7, 1.5, "-3"},
                         Row{"2026-12-04", "京A0001", 0.1, 2, "@SUM(A1)"},
                         Row{"2026-12-05", "京A0001", 1, 1, "带,逗号和\"引号\"\n第二行"}}) {
      app.exec(insert, {{QStringLiteral("rq"), QString::fromUtf8(r.date)},
                        {QStringLiteral("cphm"), QString::fromUtf8(r.plate)},
                        {QStringLiteral("je"), r.amount},
                        {QStringLiteral("yyl"), r.litres},
                        {QStringLiteral("bz"), QString::fromUtf8(r.remark)}});
    }
    ds().open();
    // The condition takes effect with setFiltered(true) below. It drops only the row of
    // 2026-12-02, whose remark 不导出 must then appear in no export.
    ds().setFilter(engine::Filter::cond(QStringLiteral("车牌号码"), engine::Filter::Op::Eq,
                                        QStringLiteral("京A0001")));
    ds().setFiltered(true);
    // A fatal failure in SetUp keeps the test body from running, so the tests can rely on exactly
    // four visible rows.
    ASSERT_EQ(ds().recordCount(), 4);
    // 日期, 车牌号码, 金额, 用油量, 备注: the grid hides 编号.
    for (const char* name : {"日期", "车牌号码", "金额", "用油量", "备注"})
      columns << ds().fieldIndex(QString::fromUtf8(name));
  }
  void TearDown() override {
    ds().setFiltered(false);
    ds().close();
  }
  engine::Dataset& ds() { return app.dm.ADODS_rlfy; }
  // Queues the name the file dialog double will answer with, then exports. The name must be queued
  // first, since the dialog is asked during exportRows; an empty name plays a cancelled dialog.
  bool exportTo(const QString& name) {
    app.doubles.files.next.push_back(name);
    return exportRows(nullptr, ds(), columns, widths);
  }
  QString path(const QString& name) const { return QDir(folder.path()).filePath(name); }
  // Hidden entries are included so that a temporary file with a leading dot would be noticed. QDir
  // sorts by name by default, which the comparisons with fixed lists depend on.
  QStringList folderEntries() const {
    return QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  }

  QTemporaryDir folder;
  // Field indexes in the order they are exported, looked up by name in SetUp; the position here
  // decides the column letter in the workbook.
  QVector<int> columns;
  QVector<int> widths{90, 80, 70, 60, 150};  // the grid's, in pixels
};

TEST_F(ExportTest, CsvHoldsTheVisibleRowsWithFormulaTextsDefused) {
  const QString file = path(QStringLiteral("加油.csv"));
  ASSERT_TRUE(exportTo(file));
  EXPECT_EQ(app.doubles.files.lastFilter,
            QStringLiteral("Excel 工作簿 (*.xlsx);;CSV 文件 (*.csv)"));
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  // The UTF-8 byte order mark, by which Excel recognises the encoding. It is three bytes long,
  // hence the mid(3) below.
  ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
  // Amounts get two decimals (12.5 becomes 12.50), litres keep their own (3.25, 1.5, 2). Remarks
  // starting with =, - or @ get an apostrophe in front. The last remark is enclosed in quotes with
  // its inner quotes doubled, and its line break stays a bare \n while rows end with \r\n.
  EXPECT_EQ(QString::fromUtf8(bytes.mid(3)),
            QStringLiteral("日期,车牌号码,金额,用油量,备注\r\n"
                           "2026-12-01,京A0001,12.50,3.25,'=1+2\r\n"
                           "2026-12-03,京A0001,7.00,1.5,'-3\r\n"
                           "2026-12-04,京A0001,0.10,2,'@SUM(A1)\r\n"
                           "2026-12-05,京A0001,1.00,1,\"带,逗号和\"\"引号\"\"\n第二行\"\r\n"));
  ASSERT_EQ(app.doubles.messages.shown.size(), 1);
  // Success is expected with the Warning icon too; only the failed writes further down show Error.
  EXPECT_EQ(app.doubles.messages.shown[0].icon, platform::Icon::Warning);
  EXPECT_EQ(app.doubles.messages.shown[0].text, QStringLiteral("导出完成！"));
  EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("加油.csv")});
}

// A text in a money or number column (an older or restored file holds
// them) is defused by its value, whatever the column's type; a real
// negative number there stays a number.
TEST_F(ExportTest, CsvDefusesFormulaTextsStoredInNumberColumns) {
  // The dataset is closed for the inserts and opened again with a filter on another plate, so only
  // the three rows added here are exported and not those from SetUp.
  ds().close();
  const QString insert = QStringLiteral(
      "insert into [燃料费用] ([日期],[车牌号码],[金额],[用油量]) values(:rq,'沪C0003',:je,:yyl)");
  // Numbers and texts are mixed across the two arrays: row 1 has a text amount and numeric litres,
  // row 2 the reverse, row 3 two texts. A decision made per column instead of per value would get
  // at least one of them wrong.
  const engine::Value amounts[] = {QStringLiteral("=cmd|' /C calc'!A0"), -12.5,
                                   QStringLiteral("@SUM(A1)")};
  const engine::Value litres[] = {-2.5, QStringLiteral("+1+2"), QStringLiteral("-2+3")};
  for (int i = 0; i < 3; ++i)
    app.exec(insert, {{QStringLiteral("rq"), QStringLiteral("2026-12-0%1").arg(i + 1)},
                      {QStringLiteral("je"), amounts[i]},
                      {QStringLiteral("yyl"), litres[i]}});
  ds().open();
  ds().setFilter(engine::Filter::cond(QStringLiteral("车牌号码"), engine::Filter::Op::Eq,
                                      QStringLiteral("沪C0003")));
  ds().setFiltered(true);
  ASSERT_EQ(ds().recordCount(), 3);
  const QString file = path(QStringLiteral("数字列.csv"));
  ASSERT_TRUE(exportTo(file));
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The number -12.5 comes out as -12.50 without an apostrophe, while the text "-2+3" gets one
  // although both start with a minus. 备注 is not inserted, so the rows end with an empty field
  // after the last comma.
  EXPECT_EQ(f.readAll().mid(3).toStdString(),
            std::string("日期,车牌号码,金额,用油量,备注\r\n"
                        "2026-12-01,沪C0003,'=cmd|' /C calc'!A0,-2.5,\r\n"
                        "2026-12-02,沪C0003,-12.50,'+1+2,\r\n"
                        "2026-12-03,沪C0003,'@SUM(A1),'-2+3,\r\n"));
}

TEST_F(ExportTest, XlsxKeepsNumbersDatesAndTextsAsTheirOwnKinds) {
  const QString file = path(QStringLiteral("加油"));  // no extension: a workbook
  ASSERT_TRUE(exportTo(file));
  const QString written = file + QStringLiteral(".xlsx");
  ASSERT_TRUE(QFile::exists(written));
  EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("加油.xlsx")});
  QString styles;
  // Also fetches the styles part, which is searched below for the two number formats.
  const QMap<QString, Cell> cells = sheetCells(written, &styles);

  const char* titles[] = {"日期", "车牌号码", "金额", "用油量", "备注"};
  for (int c = 0; c < 5; ++c) {
    // Adding c to 'A' gives the references A1 to E1; this works for single-letter columns only. A
    // missing cell comes back as a default Cell and fails the type check.
    const Cell t = cells.value(QString(QChar(u'A' + c)) + QStringLiteral("1"));
    EXPECT_EQ(t.type, QStringLiteral("s"));
    EXPECT_EQ(t.value, QString::fromUtf8(titles[c]));
  }
  // Four visible rows, the filtered-out one nowhere.
  EXPECT_TRUE(cells.contains(QStringLiteral("A5")));
  // One title row and four data rows fill rows 1 to 5, so a sixth would mean the filter was
  // ignored.
  EXPECT_FALSE(cells.contains(QStringLiteral("A6")));
  for (const Cell& c : cells) {
    EXPECT_NE(c.value, QStringLiteral("不导出"));
    EXPECT_FALSE(c.formula);
  }

  const Cell date = cells.value(QStringLiteral("A2"));
  EXPECT_TRUE(date.type.isEmpty());
  // Dates are stored as a count of days from 1899-12-30, so 2026-12-01 is 46357. Only the cell's
  // style makes it appear as a date.
  EXPECT_EQ(date.value.toInt(), QDate(1899, 12, 30).daysTo(QDate(2026, 12, 1)));
  // Index 0 is the workbook's default style, so a number format shows as an index above it.
  EXPECT_GT(date.style, 0);
  const Cell amount = cells.value(QStringLiteral("C2"));
  EXPECT_TRUE(amount.type.isEmpty());
  EXPECT_DOUBLE_EQ(amount.value.toDouble(), 12.5);
  EXPECT_GT(amount.style, 0);
  EXPECT_NE(amount.style, date.style);
  // Row 3 holds the record of 2026-12-03: the filtered-out record of the day before leaves no gap
  // between the rows.
  EXPECT_DOUBLE_EQ(cells.value(QStringLiteral("D3")).value.toDouble(), 1.5);
  EXPECT_TRUE(styles.contains(QStringLiteral("formatCode=\"0.00\"")));
  EXPECT_TRUE(styles.contains(QStringLiteral("formatCode=\"yyyy-mm-dd\"")));

  struct Text {
    const char* ref;
    const char* text;
  };
  // Unlike in CSV, no apostrophe is added here. The shared string type already marks the cell as
  // text, so the original text must come back unchanged.
  for (const Text& t : {Text{"B2", "京A0001"}, Text{"E2", "=1+2"}, Text{"E3", "-3"},
                        Text{"E4", "@SUM(A1)"}, Text{"E5", "带,逗号和\"引号\"\n第二行"}}) {
    const Cell c = cells.value(QString::fromUtf8(t.ref));
    EXPECT_EQ(c.type, QStringLiteral("s")) << t.ref;
    EXPECT_EQ(c.value, QString::fromUtf8(t.text)) << t.ref;
  }
}

TEST_F(ExportTest, XlsxWrapsTextsOfSeveralLines) {
  const QString file = path(QStringLiteral("加油.xlsx"));
  ASSERT_TRUE(exportTo(file));
  const QByteArray styles = testsupport::readZip(file).value(QStringLiteral("xl/styles.xml"));
  const QMap<QString, Cell> cells = sheetCells(file);
  // "带,逗号和"引号"\n第二行": both lines shown.
  EXPECT_TRUE(styleWraps(styles, cells.value(QStringLiteral("E5")).style));
  // Single-line texts keep the plain style.
  for (const char* ref : {"B2", "E2", "E3", "E4", "A1"})
    EXPECT_FALSE(styleWraps(styles, cells.value(QString::fromUtf8(ref)).style)) << ref;
}

TEST_F(ExportTest, XlsxSheetKeepsTitlesInViewFiltersAndPrintsThemOnEveryPage) {
  const QString file = path(QStringLiteral("加油.xlsx"));
  ASSERT_TRUE(exportTo(file));
  const QMap<QString, QByteArray> zip = testsupport::readZip(file);
  const QByteArray sheet = zip.value(QStringLiteral("xl/worksheets/sheet1.xml"));

  // The title row stays in view while scrolling.
  const QList<QXmlStreamAttributes> panes = elements(sheet, u"pane");
  // The size is asserted before panes[0] is read; on a failure the test ends here instead of
  // indexing an empty list.
  ASSERT_EQ(panes.size(), 1);
  EXPECT_EQ(panes[0].value(QStringLiteral("state")), u"frozen");
  EXPECT_EQ(panes[0].value(QStringLiteral("ySplit")), u"1");
  EXPECT_EQ(panes[0].value(QStringLiteral("topLeftCell")), u"A2");
  // No xSplit means no column is frozen, only the title row.
  EXPECT_TRUE(panes[0].value(QStringLiteral("xSplit")).isEmpty());

  // A filter over the titles and the four rows.
  const QList<QXmlStreamAttributes> filters = elements(sheet, u"autoFilter");
  ASSERT_EQ(filters.size(), 1);
  // Five columns A to E, and rows 1 to 5 for the titles plus four records; a range that is too
  // short would leave the last records out of the filter.
  EXPECT_EQ(filters[0].value(QStringLiteral("ref")), u"A1:E5");

  // The title row repeats on every printed page.
  QXmlStreamReader book(zip.value(QStringLiteral("xl/workbook.xml")));
  QString printTitles;
  while (!book.atEnd())
    if (book.readNext() == QXmlStreamReader::StartElement && book.name() == u"definedName" &&
        book.attributes().value(QStringLiteral("name")) == u"_xlnm.Print_Titles")
      printTitles = book.readElementText();
  // The absolute range $1:$1 stands for the whole first row, and the sheet name in front of it is
  // that of the dataset's table.
  EXPECT_EQ(printTitles, QStringLiteral("'燃料费用'!$1:$1"));

  // A4, all columns across one page, as many pages down as needed.
  const QList<QXmlStreamAttributes> setup = elements(sheet, u"pageSetup");
  ASSERT_EQ(setup.size(), 1);
  EXPECT_EQ(setup[0].value(QStringLiteral("paperSize")), u"9");
  const QStringView fitToWidth = setup[0].value(QStringLiteral("fitToWidth"));
  // One page across is the format's default for fitToWidth, so a missing attribute means the same
  // as "1".
  EXPECT_TRUE(fitToWidth.isEmpty() || fitToWidth == u"1") << fitToWidth.toString().toStdString();
  // Zero leaves the number of pages down open. It has to be written out, because the default of 1
  // would squeeze a long table onto a single page.
  EXPECT_EQ(setup[0].value(QStringLiteral("fitToHeight")), u"0");
  const QList<QXmlStreamAttributes> fit = elements(sheet, u"pageSetUpPr");
  ASSERT_EQ(fit.size(), 1);
  // The fit values take effect only with this flag; without it the sheet prints at its fixed
  // scale.
  EXPECT_EQ(fit[0].value(QStringLiteral("fitToPage")), u"1");
}

TEST_F(ExportTest, XlsxColumnsAreAsWideAsInTheGridAndTurnThePageWhenMany) {
  struct Case {
    const char* name;
    QVector<int> widths;
    int columns;  // the grid's five, repeated
    const char* orientation;
  };
  // Width or number of columns can turn the page on its own. The first case adds up to 450 pixels
  // and stays upright, the second to 760 and turns. Nine columns of 40 turn at only 360 pixels,
  // while eight at 320 do not.
  const Case cases[] = {
      {"five narrow columns", {90, 80, 70, 60, 150}, 5, "portrait"},
      {"five columns wider than a portrait page", {200, 120, 120, 120, 200}, 5, "landscape"},
      {"nine narrow columns", {40, 40, 40, 40, 40, 40, 40, 40, 40}, 9, "landscape"},
      {"eight narrow columns", {40, 40, 40, 40, 40, 40, 40, 40}, 8, "portrait"},
  };
  // A copy is needed because columns is cleared and refilled for each case.
  const QVector<int> grid = columns;
  for (const Case& c : cases) {
    columns.clear();
    // The remainder starts over after the fifth field, so nine columns are the grid's fields 0 to
    // 4 followed by 0 to 3. The same field may thus be exported twice.
    for (int i = 0; i < c.columns; ++i) columns << grid[i % grid.size()];
    widths = c.widths;
    const QString file = path(QString::fromUtf8(c.name) + QStringLiteral(".xlsx"));
    ASSERT_TRUE(exportTo(file)) << c.name;
    const QByteArray sheet =
        testsupport::readZip(file).value(QStringLiteral("xl/worksheets/sheet1.xml"));

    const QList<QXmlStreamAttributes> cols = elements(sheet, u"col");
    // One <col> per column is expected even when neighbours are equally wide, so ranges merged
    // through min and max would fail here.
    ASSERT_EQ(cols.size(), c.columns) << c.name;
    for (int i = 0; i < c.columns; ++i) {
      EXPECT_EQ(cols[i].value(QStringLiteral("min")).toInt(), i + 1) << c.name;
      // Stored in characters of the default font (7 pixels), margins included.
      const double width = cols[i].value(QStringLiteral("width")).toDouble();
      // A width of 40 pixels is stored as about 5.71 characters; multiplying by 7 and rounding
      // brings back 40 despite the lost decimals.
      EXPECT_EQ(qRound(width * 7), c.widths[i]) << c.name << " column " << i;
    }
    const QList<QXmlStreamAttributes> setup = elements(sheet, u"pageSetup");
    ASSERT_EQ(setup.size(), 1) << c.name;
    EXPECT_EQ(setup[0].value(QStringLiteral("orientation")), QString::fromUtf8(c.orientation))
        << c.name;
  }
}

TEST_F(ExportTest, XlsxWithoutGridWidthsFitsColumnsToTheirTexts) {
  // An empty list means that no grid widths are known, and exportRows then derives the widths from
  // the texts.
  widths.clear();
  const QString file = path(QStringLiteral("加油.xlsx"));
  ASSERT_TRUE(exportTo(file));
  const QList<QXmlStreamAttributes> cols = elements(
      testsupport::readZip(file).value(QStringLiteral("xl/worksheets/sheet1.xml")), u"col");
  ASSERT_EQ(cols.size(), 5);
  // "2026-12-01" and two characters to spare, 7 pixels each plus 5 of margin.
  EXPECT_EQ(qRound(cols[0].value(QStringLiteral("width")).toDouble() * 7), 12 * 7 + 5);
  // 备注's longest text is wider than the eight-character minimum.
  EXPECT_GT(cols[4].value(QStringLiteral("width")).toDouble(), 20.0);
}

TEST_F(ExportTest, ExportedFilesGetTheOrdinaryModeForNewFiles) {
  struct Case {
    const char* name;
    bool targetExists;
  };
  // New files are normally requested with 0666, and the mask 022 takes the write bits of group and
  // others away, which leaves the 0644 expected below. Fixing the mask makes the result
  // independent of the environment the tests run in.
  const Umask mask(022);
  for (const char* suffix : {".xlsx", ".csv"}) {
    for (const Case& c : {Case{"new file", false}, Case{"over a private file", true}}) {
      const QString file = path(QStringLiteral("加油") + QString::fromUtf8(suffix));
      // Clears what the previous case left, so "new file" starts without a target. The result is
      // ignored because there may be nothing to remove.
      QFile::remove(file);
      if (c.targetExists) {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.close();
        // Mode 0600. The export has to end up with 0644 here as well, so the permissions of the
        // replaced file must not be carried over.
        ASSERT_TRUE(old.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
      }
      ASSERT_TRUE(exportTo(file)) << suffix << " " << c.name;
      EXPECT_EQ(modeOf(file), 0644u) << suffix << " " << c.name;
    }
  }
  // Two names remain after four exports, as the second case for each suffix replaces the file of
  // the first.
  EXPECT_EQ(folderEntries(),
            (QStringList{QStringLiteral("加油.csv"), QStringLiteral("加油.xlsx")}));
}

TEST_F(ExportTest, ExportOverwritesAnEarlierFile) {
  const QString file = path(QStringLiteral("加油.csv"));
  {
    // The inner block closes the file and flushes its content before the export starts.
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old content that is longer than nothing");
  }
  ASSERT_TRUE(exportTo(file));
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The date of the last visible row shows that the new content was written through to its end.
  EXPECT_TRUE(f.readAll().contains("2026-12-05"));
}

TEST_F(ExportTest, CancelledDialogWritesAndShowsNothing) {
  // The empty name is what the dialog returns on cancel. Cancelling gives false like a failed
  // write, but without a message.
  EXPECT_FALSE(exportTo(QString()));
  EXPECT_TRUE(app.doubles.messages.shown.isEmpty());
  EXPECT_TRUE(folderEntries().isEmpty());
}

TEST_F(ExportTest, FailedWriteShowsWhyAndLeavesNothingUnderTheName) {
  struct Case {
    const char* name;
    const char* file;
    bool targetIsFolder;
  };
  for (const Case& c : {Case{"csv into a missing folder", "没有/加油.csv", false},
                        Case{"xlsx into a missing folder", "没有/加油.xlsx", false},
                        Case{"csv over a folder", "占用.csv", true},
                        Case{"xlsx over a folder", "占用.xlsx", true}}) {
    // One fixture serves all four cases, so earlier messages must go for the count of one below to
    // hold.
    app.doubles.messages.clear();
    const QString file = path(QString::fromUtf8(c.file));
    if (c.targetIsFolder) {
      ASSERT_TRUE(QDir().mkpath(file));
    }
    // Taken after mkpath, so the folder in the target's place belongs to the expected state, as do
    // folders from earlier cases.
    const QStringList before = folderEntries();

    EXPECT_FALSE(exportTo(file)) << c.name;
    ASSERT_EQ(app.doubles.messages.shown.size(), 1) << c.name;
    const auto& m = app.doubles.messages.shown[0];
    EXPECT_EQ(m.icon, platform::Icon::Error) << c.name;
    EXPECT_EQ(m.caption, QStringLiteral("提示信息"));
    const QString prefix =
        QStringLiteral("文件“") + QDir::toNativeSeparators(file) + QStringLiteral("”无法写入：");
    EXPECT_TRUE(m.text.startsWith(prefix)) << c.name << " " << m.text.toStdString();
    EXPECT_GT(m.text.size(), prefix.size()) << c.name;  // the reason follows
    // No file under the name, no temporary file left beside it.
    EXPECT_EQ(QFileInfo(file).isFile(), false) << c.name;
    // Also shows that a missing folder is not created by the failed export.
    EXPECT_EQ(folderEntries(), before) << c.name;
  }
}

// A computed table: texts, whole numbers and two-decimal numbers as their
// own kinds, in both formats, with the same file choice and boxes.
TEST_F(ExportTest, AComputedTableIsExportedLikeADataset) {
  ExportTable t;
  t.name = QStringLiteral("每公里费用");
  t.titles = {QStringLiteral("车牌号码"), QStringLiteral("里程"), QStringLiteral("每公里")};
  t.widths = {100, 0, 80};
  // The kind of each value decides its form: qint64 is a whole number, double has two decimals,
  // QString is a text and an empty QVariant is a blank cell. The last column mixes numbers with
  // the text "—", so the kind cannot be taken from the column.
  t.rows = {{QStringLiteral("京A1"), qint64(1200), 1.5},
            {QStringLiteral("=沪B2"), qint64(0), QStringLiteral("—")},
            {QStringLiteral("粤C3"), QVariant(), 0.125}};
  const QString csv = path(QStringLiteral("表.csv"));
  app.doubles.files.next.push_back(csv);
  ASSERT_TRUE(exportRows(nullptr, t));
  QFile f(csv);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // 1200 stays without decimals and 1.5 becomes 1.50. 0.125 lies exactly halfway and must round up
  // to 0.13, where rounding half to even would give 0.12. The empty value leaves nothing between
  // its commas.
  EXPECT_EQ(QString::fromUtf8(f.readAll().mid(3)),
            QStringLiteral("车牌号码,里程,每公里\r\n京A1,1200,1.50\r\n'=沪B2,0,—\r\n"
                           "粤C3,,0.13\r\n"));
  EXPECT_EQ(app.doubles.messages.lastText(), QStringLiteral("导出完成！"));
  EXPECT_TRUE(app.doubles.files.lastFilter.contains(QStringLiteral("*.csv")));

  // Has no extension, so the workbook is written with .xlsx appended, and that name is read back
  // below.
  const QString book = path(QStringLiteral("表"));
  app.doubles.files.next.push_back(book);
  ASSERT_TRUE(exportRows(nullptr, t));
  QString styles;
  const QMap<QString, Cell> cells = sheetCells(book + QStringLiteral(".xlsx"), &styles);
  EXPECT_EQ(cells.value(QStringLiteral("A1")).value, QStringLiteral("车牌号码"));
  EXPECT_EQ(cells.value(QStringLiteral("A3")).type, QStringLiteral("s"));
  EXPECT_EQ(cells.value(QStringLiteral("A3")).value, QStringLiteral("=沪B2"));
  EXPECT_FALSE(cells.value(QStringLiteral("A3")).formula);
  const Cell whole = cells.value(QStringLiteral("B2"));
  EXPECT_TRUE(whole.type.isEmpty());
  EXPECT_EQ(whole.value, QStringLiteral("1200"));
  // Whole numbers keep the default style; only the two-decimal numbers need a format of their own.
  EXPECT_EQ(whole.style, 0);
  const Cell decimal = cells.value(QStringLiteral("C2"));
  EXPECT_TRUE(decimal.type.isEmpty());
  EXPECT_DOUBLE_EQ(decimal.value.toDouble(), 1.5);
  EXPECT_GT(decimal.style, 0);
  EXPECT_EQ(cells.value(QStringLiteral("C3")).value, QStringLiteral("—"));
  // The empty value in row 4 writes no cell at all, while its neighbour C4 is there; a blank is
  // therefore not turned into 0 or an empty text.
  EXPECT_FALSE(cells.contains(QStringLiteral("B4")));
  EXPECT_TRUE(cells.contains(QStringLiteral("C4")));
  EXPECT_FALSE(cells.contains(QStringLiteral("A5")));
  EXPECT_TRUE(styles.contains(QStringLiteral("formatCode=\"0.00\"")));
  // The sheet is named after the table; a failed write names the file.
  const QMap<QString, QByteArray> zip = testsupport::readZip(book + QStringLiteral(".xlsx"));
  EXPECT_TRUE(QString::fromUtf8(zip.value(QStringLiteral("xl/workbook.xml")))
                  .contains(QStringLiteral("name=\"每公里费用\"")));
  app.doubles.files.next.push_back(path(QStringLiteral("无此文件夹/表.csv")));
  EXPECT_FALSE(exportRows(nullptr, t));
  // The messages of the two successful exports are still in the list, so the last one is checked.
  EXPECT_EQ(app.doubles.messages.shown.last().icon, platform::Icon::Error);
}

}  // namespace
