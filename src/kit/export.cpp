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

const QString kFilter = QStringLiteral("Excel 工作簿 (*.xlsx);;CSV 文件 (*.csv)");

// A text is told by its value: a money, number or date column of an older,
// restored or imported file may hold one too.
bool isTextValue(const engine::Value& v, engine::ColumnType type) {
  if (v.isNull() || !v.isValid()) return false;
  return type == engine::ColumnType::Text || v.typeId() == QMetaType::QString;
}

// Texts that a spreadsheet program would take for a formula.
bool looksLikeFormula(const QString& s) {
  if (s.isEmpty()) return false;
  // A text that starts as a defused one does is defused too, so that the
  // import, which reads the apostrophe off, gives it back as it was.
  if (s.front() == QLatin1Char('\'') && s.size() > 1) return looksLikeFormula(s.mid(1));
  return s.front() == QLatin1Char('=') || s.front() == QLatin1Char('+') ||
         s.front() == QLatin1Char('-') || s.front() == QLatin1Char('@') ||
         s.front() == QLatin1Char('\t') || s.front() == QLatin1Char('\r');
}

QString csvField(QString s) {
  if (s.contains(QLatin1Char(',')) || s.contains(QLatin1Char('"')) ||
      s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r'))) {
    s.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
  }
  return s;
}

// Display width of a text in spreadsheet columns: wide characters count twice.
double textWidth(const QString& s) {
  double w = 0;
  for (const QChar c : s) w += c.unicode() >= 0x2E80 ? 2 : 1;
  return w;
}

class Workbook {
 public:
  explicit Workbook(const QString& path)
      : book_(workbook_new(QFile::encodeName(path).constData())) {}
  ~Workbook() {
    // A workbook not closed on purpose is still released (and written).
    if (book_) workbook_close(book_);
  }
  lxw_workbook* get() const { return book_; }
  lxw_error close() {
    const lxw_error e = workbook_close(book_);
    book_ = nullptr;
    return e;
  }

 private:
  lxw_workbook* book_;
};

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
  return int(characters * 7 + 5);
}

}  // namespace

bool writeXlsx(const engine::Dataset& ds, const QVector<int>& columns, const QVector<int>& widths,
               const QString& fileName, QString* error) {
  auto fail = [error](const QString& why) {
    if (error) *error = why;
    return false;
  };
  // The workbook is written beside the target and put in its place only
  // when complete.
  platform::UserFile out(fileName);
  QString why;
  if (!out.open(&why)) return fail(why);
  out.file().close();

  lxw_error failed = LXW_NO_ERROR;
  {
    Workbook book(out.writtenName());
    if (!book.get()) return fail(QStringLiteral("无法创建工作簿"));
    const QByteArray sheetName = ds.baseTable().toUtf8();
    const bool validName =
        !sheetName.isEmpty() &&
        workbook_validate_sheet_name(book.get(), sheetName.constData()) == LXW_NO_ERROR;
    lxw_worksheet* sheet =
        workbook_add_worksheet(book.get(), validName ? sheetName.constData() : nullptr);
    lxw_format* bold = workbook_add_format(book.get());
    format_set_bold(bold);
    lxw_format* money = workbook_add_format(book.get());
    format_set_num_format(money, "0.00");
    lxw_format* date = workbook_add_format(book.get());
    format_set_num_format(date, "yyyy-mm-dd");
    lxw_format* dateTime = workbook_add_format(book.get());
    format_set_num_format(dateTime, "yyyy-mm-dd hh:mm:ss");
    // Texts of several lines show all their lines, from the top of the cell.
    lxw_format* wrapped = workbook_add_format(book.get());
    format_set_text_wrap(wrapped);
    format_set_align(wrapped, LXW_ALIGN_VERTICAL_TOP);

    auto check = [&failed](lxw_error e) {
      if (e != LXW_NO_ERROR && failed == LXW_NO_ERROR) failed = e;
    };
    auto writeText = [&](lxw_row_t row, lxw_col_t col, const QString& text) {
      check(worksheet_write_string(sheet, row, col, text.toUtf8().constData(),
                                   isMultiLine(text) ? wrapped : nullptr));
    };
    std::vector<double> fitted(size_t(columns.size()), 8);
    for (int c = 0; c < columns.size(); ++c) {
      const QString title = ds.fieldName(columns[c]);
      fitted[size_t(c)] = std::max(fitted[size_t(c)], textWidth(title));
      check(worksheet_write_string(sheet, 0, lxw_col_t(c), title.toUtf8().constData(), bold));
    }
    const int rows = ds.recordCount();
    for (int r = 0; r < rows; ++r) {
      const lxw_row_t row = lxw_row_t(r + 1);
      for (int c = 0; c < columns.size(); ++c) {
        const lxw_col_t col = lxw_col_t(c);
        const int f = columns[c];
        const engine::Value& v = ds.value(r, f);
        if (v.isNull() || !v.isValid()) continue;
        const engine::ColumnType type = ds.fieldType(f);
        const QString shown = ds.displayText(r, f);
        fitted[size_t(c)] = std::max(fitted[size_t(c)], std::min(60.0, textWidth(shown)));
        if (isTextValue(v, type)) {
          writeText(row, col, v.toString());
          continue;
        }
        switch (v.typeId()) {
          case QMetaType::QDate:
          case QMetaType::QDateTime: {
            const bool dateOnly = v.typeId() == QMetaType::QDate;
            const QDateTime dt = dateOnly ? QDateTime(v.toDate(), QTime(0, 0)) : v.toDateTime();
            if (dt.date().year() < 1900) {
              writeText(row, col, shown);
            } else {
              lxw_datetime x = toLxw(dt);
              check(worksheet_write_datetime(sheet, row, col, &x, dateOnly ? date : dateTime));
            }
            break;
          }
          case QMetaType::Bool:
            check(worksheet_write_boolean(sheet, row, col, v.toBool() ? 1 : 0, nullptr));
            break;
          case QMetaType::LongLong:
          case QMetaType::Int:
          case QMetaType::Double:
            check(worksheet_write_number(sheet, row, col, v.toDouble(),
                                         type == engine::ColumnType::Money ? money : nullptr));
            break;
          default:
            writeText(row, col, shown);
        }
      }
    }
    // Columns as wide as in the grid; fitted to their texts where the grid
    // gave no width.
    int totalPixels = 0;
    for (int c = 0; c < columns.size(); ++c) {
      const lxw_col_t col = lxw_col_t(c);
      const int given = c < widths.size() ? widths[c] : 0;
      if (given > 0) {
        check(worksheet_set_column_pixels(sheet, col, col, uint32_t(given), nullptr));
        totalPixels += given;
      } else {
        check(worksheet_set_column(sheet, col, col, fitted[size_t(c)] + 2, nullptr));
        totalPixels += columnPixels(fitted[size_t(c)] + 2);
      }
    }
    if (!columns.isEmpty()) {
      // On screen: the title row stays in view and filters every column.
      worksheet_freeze_panes(sheet, 1, 0);
      check(worksheet_autofilter(sheet, 0, 0, lxw_row_t(rows), lxw_col_t(columns.size() - 1)));
      // On paper: the title row on every page, all columns across one page.
      check(worksheet_repeat_rows(sheet, 0, 0));
    }
    worksheet_set_paper(sheet, 9);  // A4
    if (columns.size() > kPortraitColumnLimit || totalPixels > kPortraitWidthLimit)
      worksheet_set_landscape(sheet);
    else
      worksheet_set_portrait(sheet);
    worksheet_fit_to_pages(sheet, 1, 0);
    const lxw_error closed = book.close();
    if (failed == LXW_NO_ERROR) failed = closed;
  }
  if (failed != LXW_NO_ERROR) return fail(lxwReason(failed));
  if (!out.finish(&why)) return fail(why);
  return true;
}

bool writeCsv(const engine::Dataset& ds, const QVector<int>& columns, const QString& fileName,
              QString* error) {
  auto fail = [error](const QString& why) {
    if (error) *error = why;
    return false;
  };
  platform::UserFile csv(fileName);
  QString why;
  if (!csv.open(&why)) return fail(why);
  QTemporaryFile& file = csv.file();
  QByteArray out("\xEF\xBB\xBF");
  auto line = [&out](const QStringList& fields) {
    out += fields.join(QLatin1Char(',')).toUtf8();
    out += "\r\n";
  };
  QStringList fields;
  for (const int f : columns) fields << csvField(ds.fieldName(f));
  line(fields);
  const int rows = ds.recordCount();
  for (int r = 0; r < rows; ++r) {
    fields.clear();
    for (const int f : columns) {
      QString text = ds.displayText(r, f);
      if (isTextValue(ds.value(r, f), ds.fieldType(f)) && looksLikeFormula(text))
        text.prepend(QLatin1Char('\''));
      fields << csvField(text);
    }
    line(fields);
    if (out.size() > (1 << 20)) {
      if (file.write(out) != out.size()) return fail(file.errorString());
      out.clear();
    }
  }
  if (file.write(out) != out.size() || !file.flush()) return fail(file.errorString());
  if (!csv.finish(&why)) return fail(why);
  return true;
}

bool exportRows(QWidget* parent, const engine::Dataset& ds, const QVector<int>& columns,
                const QVector<int>& widths) {
  if (!ds.isOpen()) return false;
  const QString base = ds.baseTable().isEmpty() ? ds.name() : ds.baseTable();
  QString chosenFilter;
  QString name = platform::services().files->saveFile(
      parent, QStringLiteral("导出"), QDir::home().filePath(base + QStringLiteral(".xlsx")),
      kFilter, &chosenFilter);
  if (name.isEmpty()) return false;
  QString suffix = QFileInfo(name).suffix().toLower();
  if (suffix != QStringLiteral("xlsx") && suffix != QStringLiteral("csv")) {
    suffix = chosenFilter.contains(QStringLiteral("*.csv")) ? QStringLiteral("csv")
                                                            : QStringLiteral("xlsx");
    name += QLatin1Char('.') + suffix;
  }
  QString why;
  const bool ok = suffix == QStringLiteral("csv") ? writeCsv(ds, columns, name, &why)
                                                  : writeXlsx(ds, columns, widths, name, &why);
  if (!ok) {
    platform::errorBox(
        parent, QStringLiteral("文件“%1”无法写入：%2").arg(QDir::toNativeSeparators(name), why));
    return false;
  }
  platform::warningBox(parent, QStringLiteral("导出完成！"));
  return true;
}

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

namespace {

// The file "导出" writes to, with its format's suffix; empty when the user
// chose none.
QString chosenExportFile(QWidget* parent, const QString& base, QString* suffix) {
  QString chosenFilter;
  QString name = platform::services().files->saveFile(
      parent, QStringLiteral("导出"), QDir::home().filePath(base + QStringLiteral(".xlsx")),
      kFilter, &chosenFilter);
  if (name.isEmpty()) return name;
  *suffix = QFileInfo(name).suffix().toLower();
  if (*suffix != QStringLiteral("xlsx") && *suffix != QStringLiteral("csv")) {
    *suffix = chosenFilter.contains(QStringLiteral("*.csv")) ? QStringLiteral("csv")
                                                             : QStringLiteral("xlsx");
    name += QLatin1Char('.') + *suffix;
  }
  return name;
}

bool isWhole(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
      return true;
    default:
      return false;
  }
}

QString tableCellText(const QVariant& v) {
  if (v.isNull() || !v.isValid()) return QString();
  if (v.typeId() == QMetaType::Double) return QString::number(v.toDouble(), 'f', 2);
  return v.toString();
}

}  // namespace

bool writeXlsx(const ExportTable& t, const QString& fileName, QString* error) {
  auto fail = [error](const QString& why) {
    if (error) *error = why;
    return false;
  };
  platform::UserFile out(fileName);
  QString why;
  if (!out.open(&why)) return fail(why);
  out.file().close();
  lxw_error failed = LXW_NO_ERROR;
  {
    Workbook book(out.writtenName());
    if (!book.get()) return fail(QStringLiteral("无法创建工作簿"));
    const QByteArray sheetName = t.name.toUtf8();
    const bool validName =
        !sheetName.isEmpty() &&
        workbook_validate_sheet_name(book.get(), sheetName.constData()) == LXW_NO_ERROR;
    lxw_worksheet* sheet =
        workbook_add_worksheet(book.get(), validName ? sheetName.constData() : nullptr);
    lxw_format* bold = workbook_add_format(book.get());
    format_set_bold(bold);
    lxw_format* decimals = workbook_add_format(book.get());
    format_set_num_format(decimals, "0.00");
    auto check = [&failed](lxw_error e) {
      if (e != LXW_NO_ERROR && failed == LXW_NO_ERROR) failed = e;
    };
    const int columns = int(t.titles.size());
    std::vector<double> fitted(size_t(columns), 8);
    for (int c = 0; c < columns; ++c) {
      fitted[size_t(c)] = std::max(fitted[size_t(c)], textWidth(t.titles[c]));
      check(worksheet_write_string(sheet, 0, lxw_col_t(c), t.titles[c].toUtf8().constData(), bold));
    }
    for (int r = 0; r < t.rows.size(); ++r) {
      const lxw_row_t row = lxw_row_t(r + 1);
      for (int c = 0; c < columns && c < t.rows[r].size(); ++c) {
        const QVariant& v = t.rows[r][c];
        if (v.isNull() || !v.isValid()) continue;
        const lxw_col_t col = lxw_col_t(c);
        fitted[size_t(c)] =
            std::max(fitted[size_t(c)], std::min(60.0, textWidth(tableCellText(v))));
        if (isWhole(v))
          check(worksheet_write_number(sheet, row, col, v.toDouble(), nullptr));
        else if (v.typeId() == QMetaType::Double)
          check(worksheet_write_number(sheet, row, col, v.toDouble(), decimals));
        else
          check(
              worksheet_write_string(sheet, row, col, v.toString().toUtf8().constData(), nullptr));
      }
    }
    int totalPixels = 0;
    for (int c = 0; c < columns; ++c) {
      const lxw_col_t col = lxw_col_t(c);
      const int given = c < t.widths.size() ? t.widths[c] : 0;
      if (given > 0) {
        check(worksheet_set_column_pixels(sheet, col, col, uint32_t(given), nullptr));
        totalPixels += given;
      } else {
        check(worksheet_set_column(sheet, col, col, fitted[size_t(c)] + 2, nullptr));
        totalPixels += columnPixels(fitted[size_t(c)] + 2);
      }
    }
    if (columns > 0) {
      worksheet_freeze_panes(sheet, 1, 0);
      check(worksheet_autofilter(sheet, 0, 0, lxw_row_t(t.rows.size()), lxw_col_t(columns - 1)));
      check(worksheet_repeat_rows(sheet, 0, 0));
    }
    worksheet_set_paper(sheet, 9);  // A4
    if (columns > kPortraitColumnLimit || totalPixels > kPortraitWidthLimit)
      worksheet_set_landscape(sheet);
    else
      worksheet_set_portrait(sheet);
    worksheet_fit_to_pages(sheet, 1, 0);
    const lxw_error closed = book.close();
    if (failed == LXW_NO_ERROR) failed = closed;
  }
  if (failed != LXW_NO_ERROR) return fail(lxwReason(failed));
  if (!out.finish(&why)) return fail(why);
  return true;
}

bool writeCsv(const ExportTable& t, const QString& fileName, QString* error) {
  auto fail = [error](const QString& why) {
    if (error) *error = why;
    return false;
  };
  platform::UserFile csv(fileName);
  QString why;
  if (!csv.open(&why)) return fail(why);
  QByteArray out("\xEF\xBB\xBF");
  auto line = [&out](const QStringList& fields) {
    out += fields.join(QLatin1Char(',')).toUtf8();
    out += "\r\n";
  };
  QStringList fields;
  for (const QString& title : t.titles) fields << csvField(title);
  line(fields);
  for (const QVector<QVariant>& row : t.rows) {
    fields.clear();
    for (int c = 0; c < t.titles.size(); ++c) {
      const QVariant v = c < row.size() ? row[c] : QVariant();
      QString text = tableCellText(v);
      if (v.typeId() == QMetaType::QString && looksLikeFormula(text))
        text.prepend(QLatin1Char('\''));
      fields << csvField(text);
    }
    line(fields);
  }
  QTemporaryFile& file = csv.file();
  if (file.write(out) != out.size() || !file.flush()) return fail(file.errorString());
  if (!csv.finish(&why)) return fail(why);
  return true;
}

bool exportRows(QWidget* parent, const ExportTable& table) {
  QString suffix;
  const QString name = chosenExportFile(parent, table.name, &suffix);
  if (name.isEmpty()) return false;
  QString why;
  const bool ok =
      suffix == QStringLiteral("csv") ? writeCsv(table, name, &why) : writeXlsx(table, name, &why);
  if (!ok) {
    platform::errorBox(
        parent, QStringLiteral("文件“%1”无法写入：%2").arg(QDir::toNativeSeparators(name), why));
    return false;
  }
  platform::warningBox(parent, QStringLiteral("导出完成！"));
  return true;
}
