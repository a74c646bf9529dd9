/*
 * Exports rows of data to an xlsx workbook or a CSV file that the user picks in a save dialog. The
 * callers' data, a grid, a dataset or a computed table, is put behind one row source that hands
 * out typed cells, so both writers share the same loop over titles and rows. A cell carries its
 * typed value and the text shown: the workbook takes mainly the value, the CSV the text. Both
 * writers open a user file, fill it and finish it last, and return false with a reason at the
 * first step that fails. The row sources only refer to the caller's data, which has to outlive the
 * export.
 */
#include "kit/export.h"

#include <xlsxwriter.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>

#include "engine/dataset.h"
#include "kit/datagrid.h"
#include "platform/services.h"
#include "platform/userfile.h"

namespace {

using Kind = ExportCell::Kind;

// exportRows looks for "*.csv" in the filter chosen, so the CSV entry has to keep that pattern.
const QString kFilter = QStringLiteral("Excel 工作簿 (*.xlsx);;CSV 文件 (*.csv)");

// Texts that a spreadsheet program would take for a formula.
bool looksLikeFormula(const QString& s) {
  if (s.isEmpty()) return false;
  // A text that starts as a defused one does is defused too, so that the
  // import, which reads the apostrophe off, gives it back as it was.
  if (s.front() == QLatin1Char('\'') && s.size() > 1) return looksLikeFormula(s.mid(1));
  // A lone apostrophe gets this far and is no formula. With the step above, '=1 is reduced to =1
  // and gives true, while 'abc is reduced to abc and gives false.
  return s.front() == QLatin1Char('=') || s.front() == QLatin1Char('+') ||
         s.front() == QLatin1Char('-') || s.front() == QLatin1Char('@') ||
         s.front() == QLatin1Char('\t') || s.front() == QLatin1Char('\r');
}

// Quotes a field only when it holds a comma, a quote or a line break: a"b,c becomes "a""b,c",
// while abc stays as it is.
QString csvField(QString s) {
  if (s.contains(QLatin1Char(',')) || s.contains(QLatin1Char('"')) ||
      s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r'))) {
    // The inner quotes are doubled before the outer ones are added, or the outer ones would be
    // doubled too.
    s.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
  }
  return s;
}

// Display width of a text in spreadsheet columns: wide characters count twice.
double textWidth(const QString& s) {
  // Counts UTF-16 units, so 导出ab gives 2 + 2 + 1 + 1 = 6, and a character stored as a surrogate
  // pair counts four.
  double w = 0;
  for (const QChar c : s) w += c.unicode() >= 0x2E80 ? 2 : 1;
  return w;
}

// Owns the library's workbook. Closing it both writes the file and frees the memory, so it must
// happen exactly once: either through close(), which reports the result, or in the destructor,
// which drops it.
class Workbook {
 public:
  explicit Workbook(const QString& path)
      : book_(workbook_new(QFile::encodeName(path).constData())) {}
  ~Workbook() {
    // A workbook not closed on purpose is still released (and written).
    if (book_) workbook_close(book_);
  }
  // A copy would close the same workbook a second time.
  Workbook(const Workbook&) = delete;
  Workbook& operator=(const Workbook&) = delete;
  lxw_workbook* get() const { return book_; }
  // Needs a workbook that was created and is not closed yet. The pointer is cleared even after an
  // error, because the library frees the workbook in either case.
  lxw_error close() {
    const lxw_error e = workbook_close(book_);
    book_ = nullptr;
    return e;
  }

 private:
  lxw_workbook* book_;
};

// Milliseconds are dropped; the date and time format used here shows whole seconds.
lxw_datetime toLxw(const QDateTime& dt) {
  const QDate d = dt.date();
  const QTime t = dt.time();
  return lxw_datetime{d.year(), d.month(), d.day(), t.hour(), t.minute(), double(t.second())};
}

QString lxwReason(lxw_error e) {
  return QString::fromUtf8(lxw_strerror(e));
}

bool isMultiLine(const QString& s) {
  return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r'));
}

// Pixels of a column of the given width in characters, as a spreadsheet
// program draws it at its default font.
int columnPixels(double characters) {
  // Seven pixels a character and five of padding: 10 characters give 75 pixels.
  return int(characters * 7 + 5);
}

// The formats of one workbook's cells.
struct Formats {
  // The formats belong to the workbook and are freed with it, so they must not be used once it is
  // closed.
  explicit Formats(lxw_workbook* book)
      : bold(workbook_add_format(book)),
        money(workbook_add_format(book)),
        date(workbook_add_format(book)),
        dateTime(workbook_add_format(book)),
        wrapped(workbook_add_format(book)) {
    format_set_bold(bold);
    format_set_num_format(money, "0.00");
    format_set_num_format(date, "yyyy-mm-dd");
    format_set_num_format(dateTime, "yyyy-mm-dd hh:mm:ss");
    // Texts of several lines show all their lines, from the top of the cell.
    format_set_text_wrap(wrapped);
    format_set_align(wrapped, LXW_ALIGN_VERTICAL_TOP);
  }
  lxw_format* bold;
  lxw_format* money;
  lxw_format* date;
  lxw_format* dateTime;
  lxw_format* wrapped;
};

// Writes the sheet's cells; the first failure is kept.
class SheetWriter {
 public:
  // The formats are held by reference and must outlive the writer.
  SheetWriter(lxw_worksheet* sheet, const Formats& formats) : sheet_(sheet), formats_(formats) {}
  lxw_error failed() const { return failed_; }
  void check(lxw_error e) {
    // Later failures do not replace the first, so the reason shown is that of the first cell or
    // setting that went wrong.
    if (e != LXW_NO_ERROR && failed_ == LXW_NO_ERROR) failed_ = e;
  }
  // A format passed in wins over wrapping: a title of several lines stays bold and is not given
  // the wrapped format.
  void text(lxw_row_t row, lxw_col_t col, const QString& text, lxw_format* format = nullptr) {
    check(worksheet_write_string(sheet_, row, col, text.toUtf8().constData(),
                                 format              ? format
                                 : isMultiLine(text) ? formats_.wrapped
                                                     : nullptr));
  }
  void cell(lxw_row_t row, lxw_col_t col, const ExportCell& c) {
    switch (c.kind) {
      case Kind::Empty:
        return;
      case Kind::Text:
        text(row, col, c.value.toString());
        return;
      case Kind::Number:
      case Kind::Money:
        check(worksheet_write_number(sheet_, row, col, c.value.toDouble(),
                                     c.kind == Kind::Money ? formats_.money : nullptr));
        return;
      case Kind::Date:
      case Kind::DateTime: {
        const QDateTime dt = c.value.toDateTime();
        // Spreadsheet dates count from 1900, so an earlier date goes in as its shown text. An
        // invalid date has the year 0 and takes this path as well.
        if (dt.date().year() < 1900) {
          text(row, col, c.shown);
        } else {
          lxw_datetime x = toLxw(dt);
          check(worksheet_write_datetime(sheet_, row, col, &x,
                                         c.kind == Kind::Date ? formats_.date : formats_.dateTime));
        }
        return;
      }
      case Kind::Boolean:
        check(worksheet_write_boolean(sheet_, row, col, c.value.toBool() ? 1 : 0, nullptr));
        return;
    }
  }

 private:
  lxw_worksheet* sheet_;
  const Formats& formats_;
  lxw_error failed_ = LXW_NO_ERROR;
};

// Columns as wide as in the grid; fitted to their texts where the grid gave
// no width. Returns the sheet's width in pixels.
int setColumnWidths(SheetWriter& w, lxw_worksheet* sheet, const QVector<int>& widths,
                    const std::vector<double>& fitted) {
  int totalPixels = 0;
  for (size_t c = 0; c < fitted.size(); ++c) {
    const lxw_col_t col = lxw_col_t(c);
    // The width list may be shorter than the columns; a missing width counts as 0 and is fitted
    // like one that is not positive.
    const int given = qsizetype(c) < widths.size() ? widths[qsizetype(c)] : 0;
    if (given > 0) {
      w.check(worksheet_set_column_pixels(sheet, col, col, uint32_t(given), nullptr));
      totalPixels += given;
    } else {
      // Two characters of air are added: a fitted width of 8 gives a column of 10, counted as 75
      // pixels in the total.
      w.check(worksheet_set_column(sheet, col, col, fitted[c] + 2, nullptr));
      totalPixels += columnPixels(fitted[c] + 2);
    }
  }
  return totalPixels;
}

// A writer's failure: the reason into error; false.
bool failWith(QString* error, const QString& why) {
  if (error) *error = why;
  return false;
}

// A dataset's visible rows, the chosen columns.
class DatasetRows : public ExportSource {
 public:
  // Keeps references to the dataset and both lists, so it may live only as long as they do.
  DatasetRows(const engine::Dataset& ds, const QVector<int>& columns, const QVector<int>& widths)
      : ds_(ds), columns_(columns), widths_(widths) {}
  QString sheetName() const override { return ds_.baseTable(); }
  QStringList titles() const override {
    QStringList t;
    for (const int f : columns_) t << ds_.fieldName(f);
    return t;
  }
  QVector<int> widths() const override { return widths_; }
  int rowCount() const override { return ds_.recordCount(); }
  ExportCell cell(int row, int column) const override {
    // The column counts within the chosen ones; with columns 0, 2, 5 chosen, column 1 reads field
    // 2.
    const int f = columns_[column];
    const engine::Value& v = ds_.value(row, f);
    if (v.isNull() || !v.isValid()) return {};
    const engine::ColumnType type = ds_.fieldType(f);
    const QString shown = ds_.displayText(row, f);
    // Tested before the value's own type, so that a number held in a text column stays text in the
    // sheet.
    if (type == engine::ColumnType::Text || v.typeId() == QMetaType::QString)
      return {Kind::Text, v.toString(), shown};
    switch (v.typeId()) {
      case QMetaType::QDate:
        // A plain date becomes midnight of that day, since the writer takes a date with a time for
        // both kinds.
        return {Kind::Date, QDateTime(v.toDate(), QTime(0, 0)), shown};
      case QMetaType::QDateTime:
        return {Kind::DateTime, v.toDateTime(), shown};
      case QMetaType::Bool:
        return {Kind::Boolean, v.toBool(), shown};
      case QMetaType::LongLong:
      case QMetaType::Int:
      case QMetaType::Double:
        // The value alone cannot tell money from other numbers; the column's type decides.
        return {type == engine::ColumnType::Money ? Kind::Money : Kind::Number, v.toDouble(),
                shown};
      default:
        return {Kind::Text, shown, shown};
    }
  }

 private:
  const engine::Dataset& ds_;
  const QVector<int>& columns_;
  const QVector<int>& widths_;
};

// A computed table's rows.
class TableRows : public ExportSource {
 public:
  explicit TableRows(const ExportTable& t) : t_(t) {}
  QString sheetName() const override { return t_.name; }
  QStringList titles() const override { return t_.titles; }
  QVector<int> widths() const override { return t_.widths; }
  int rowCount() const override { return int(t_.rows.size()); }
  ExportCell cell(int row, int column) const override {
    const QVector<QVariant>& cells = t_.rows[row];
    // A row may have fewer cells than there are titles; the missing ones come out empty.
    const QVariant v = column < cells.size() ? cells[column] : QVariant();
    if (v.isNull() || !v.isValid()) return {};
    switch (v.typeId()) {
      case QMetaType::Int:
      case QMetaType::LongLong:
      case QMetaType::UInt:
      case QMetaType::ULongLong:
        return {Kind::Number, v.toDouble(), v.toString()};
      case QMetaType::Double:
        // A computed table has no column types, so every double is taken for money: 1.5 is shown
        // as 1.50. Counts have to come as integers to stay plain numbers.
        return {Kind::Money, v.toDouble(), QString::number(v.toDouble(), 'f', 2)};
      default:
        return {Kind::Text, v.toString(), v.toString()};
    }
  }

 private:
  const ExportTable& t_;
};

}  // namespace

// Writes the title row and the rows below it, then sets widths and page layout, which need the
// measured texts. The error pointer may be null.
bool writeXlsx(const ExportSource& rows, const QString& fileName, QString* error) {
  const auto fail = [error](const QString& why) { return failWith(error, why); };
  // The workbook is written beside the target and put in its place only
  // when complete.
  platform::UserFile out(fileName);
  QString why;
  if (!out.open(&why)) return fail(why);
  // The library opens the file itself by name, so the handle is given up first.
  out.file().close();

  lxw_error failed = LXW_NO_ERROR;
  {
    // The block ends the workbook's life before the file is finished below, so that only a fully
    // written file is put in place.
    Workbook book(out.writtenName());
    if (!book.get()) return fail(QStringLiteral("无法创建工作簿"));
    const QByteArray sheetName = rows.sheetName().toUtf8();
    // An empty name or one the library rejects, such as one longer than 31 characters, is replaced
    // by the library's default sheet name.
    const bool validName =
        !sheetName.isEmpty() &&
        workbook_validate_sheet_name(book.get(), sheetName.constData()) == LXW_NO_ERROR;
    lxw_worksheet* sheet =
        workbook_add_worksheet(book.get(), validName ? sheetName.constData() : nullptr);
    const Formats formats(book.get());
    SheetWriter w(sheet, formats);

    const QStringList titles = rows.titles();
    const int columns = int(titles.size());
    // No fitted column is narrower than 8 characters.
    std::vector<double> fitted(size_t(columns), 8);
    for (int c = 0; c < columns; ++c) {
      fitted[size_t(c)] = std::max(fitted[size_t(c)], textWidth(titles[c]));
      w.text(0, lxw_col_t(c), titles[c], formats.bold);
    }
    const int count = rows.rowCount();
    for (int r = 0; r < count; ++r) {
      for (int c = 0; c < columns; ++c) {
        const ExportCell cell = rows.cell(r, c);
        if (cell.kind == Kind::Empty) continue;
        // One long text widens its column to 60 characters at most; a longer title still counts in
        // full.
        fitted[size_t(c)] = std::max(fitted[size_t(c)], std::min(60.0, textWidth(cell.shown)));
        // Row 0 holds the titles, so data row r goes to sheet row r + 1.
        w.cell(lxw_row_t(r + 1), lxw_col_t(c), cell);
      }
    }
    const int totalPixels = setColumnWidths(w, sheet, rows.widths(), fitted);
    if (columns > 0) {
      // On screen: the title row stays in view and filters every column.
      worksheet_freeze_panes(sheet, 1, 0);
      w.check(worksheet_autofilter(sheet, 0, 0, lxw_row_t(count), lxw_col_t(columns - 1)));
      // On paper: the title row on every page, all columns across one page.
      w.check(worksheet_repeat_rows(sheet, 0, 0));
    }
    worksheet_set_paper(sheet, 9);  // A4
    // Either too many columns or too great a total width turns the page.
    if (columns > kPortraitColumnLimit || totalPixels > kPortraitWidthLimit)
      worksheet_set_landscape(sheet);
    else
      worksheet_set_portrait(sheet);
    // One page across; 0 leaves the number of pages down open.
    worksheet_fit_to_pages(sheet, 1, 0);
    failed = w.failed();
    // Closed even after a failed cell, so that the workbook is released; the earlier failure is
    // the one reported.
    const lxw_error closed = book.close();
    if (failed == LXW_NO_ERROR) failed = closed;
  }
  if (failed != LXW_NO_ERROR) return fail(lxwReason(failed));
  if (!out.finish(&why)) return fail(why);
  return true;
}

bool writeCsv(const ExportSource& rows, const QString& fileName, QString* error) {
  const auto fail = [error](const QString& why) { return failWith(error, why); };
  platform::UserFile csv(fileName);
  QString why;
  if (!csv.open(&why)) return fail(why);
  QTemporaryFile& file = csv.file();
  // The UTF-8 byte order mark, by which spreadsheet programs recognise the encoding of the Chinese
  // texts.
  QByteArray out("\xEF\xBB\xBF");
  auto line = [&out](const QStringList& fields) {
    out += fields.join(QLatin1Char(',')).toUtf8();
    out += "\r\n";
  };
  QStringList fields;
  const QStringList titles = rows.titles();
  for (const QString& title : titles) fields << csvField(title);
  line(fields);
  const int count = rows.rowCount();
  for (int r = 0; r < count; ++r) {
    fields.clear();
    for (int c = 0; c < titles.size(); ++c) {
      const ExportCell cell = rows.cell(r, int(c));
      QString text = cell.shown;
      // Only texts get the apostrophe: the number -5 stays -5, the text -5 becomes '-5. It is
      // added before quoting so that it lands inside the quotes.
      if (cell.kind == Kind::Text && looksLikeFormula(text)) text.prepend(QLatin1Char('\''));
      fields << csvField(text);
    }
    line(fields);
    // Written out whenever more than 1 MiB has gathered, which keeps the memory small for large
    // tables.
    if (out.size() > (1 << 20)) {
      if (file.write(out) != out.size()) return fail(file.errorString());
      out.clear();
    }
  }
  // The file buffers its writes, so a full disk may show only at the flush.
  if (file.write(out) != out.size() || !file.flush()) return fail(file.errorString());
  if (!csv.finish(&why)) return fail(why);
  return true;
}

// Returns true only when the file was written. A cancelled dialog gives false without a message, a
// failed write gives false after an error box.
bool exportRows(QWidget* parent, const ExportSource& rows, const QString& fileBase) {
  QString chosenFilter;
  QString name = platform::services().files->saveFile(
      parent, QStringLiteral("导出"), QDir::home().filePath(fileBase + QStringLiteral(".xlsx")),
      kFilter, &chosenFilter);
  if (name.isEmpty()) return false;
  // A typed ending of xlsx or csv wins over the chosen filter. Any other ending is kept as part of
  // the name: report.v2 becomes report.v2.xlsx, or report.v2.csv under the CSV filter.
  QString suffix = QFileInfo(name).suffix().toLower();
  if (suffix != QStringLiteral("xlsx") && suffix != QStringLiteral("csv")) {
    suffix = chosenFilter.contains(QStringLiteral("*.csv")) ? QStringLiteral("csv")
                                                            : QStringLiteral("xlsx");
    name += QLatin1Char('.') + suffix;
  }
  QString why;
  const bool ok =
      suffix == QStringLiteral("csv") ? writeCsv(rows, name, &why) : writeXlsx(rows, name, &why);
  if (!ok) {
    platform::errorBox(
        parent, QStringLiteral("文件“%1”无法写入：%2").arg(QDir::toNativeSeparators(name), why));
    return false;
  }
  platform::warningBox(parent, QStringLiteral("导出完成！"));
  return true;
}

bool exportRows(QWidget* parent, const engine::Dataset& ds, const QVector<int>& columns,
                const QVector<int>& widths) {
  if (!ds.isOpen()) return false;
  // The temporary row source lives until the call returns, which covers the whole export. A
  // dataset without a base table lends its own name to the proposed file.
  return exportRows(parent, DatasetRows(ds, columns, widths),
                    ds.baseTable().isEmpty() ? ds.name() : ds.baseTable());
}

bool exportRows(QWidget* parent, const ExportTable& table) {
  return exportRows(parent, TableRows(table), table.name);
}

// Exports the columns the user sees, at the widths they have on screen. Grid column i is taken to
// show field i, and both lists are filled in step so that their positions match.
bool exportGrid(QWidget* parent, const DataGrid& grid) {
  const engine::Dataset* ds = grid.dataset();
  if (!ds) return false;
  QVector<int> columns, widths;
  for (int i = 0; i < ds->fieldCount(); ++i)
    if (!grid.isColumnHidden(i)) {
      columns << i;
      widths << grid.columnWidth(i);
    }
  return exportRows(parent, *ds, columns, widths);
}
