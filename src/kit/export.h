#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class QWidget;
class DataGrid;

namespace engine {
class Dataset;
}

// "导出": rows with column titles first, into an .xlsx workbook or a .csv
// file that the user names. The file's extension decides the format; a
// name without one gets ".xlsx". On success a warning box says "导出完成！";
// a failure shows why in an error box and leaves nothing under the chosen
// name. Each function returns true when the file was written.

// One cell as the writers see it: its kind, the value the workbook holds
// and the text the CSV file holds (and the column's fitted width counts).
struct ExportCell {
  enum class Kind {
    Empty,
    Text,      // value: the text
    Number,    // value: a number in the workbook's general format
    Money,     // value: a number shown with two decimals
    Date,      // value: a QDateTime at midnight
    DateTime,  // value: a QDateTime
    Boolean,
  };
  Kind kind = Kind::Empty;
  QVariant value;
  QString shown;
};

// The rows "导出" writes, whatever holds them. widths are the grid's pixel
// widths of the columns (a missing or non-positive width: one fitted to the
// texts). sheetName names the workbook's sheet (empty or not a valid sheet
// name: the workbook's default).
class ExportSource {
 public:
  virtual ~ExportSource() = default;
  virtual QString sheetName() const = 0;
  virtual QStringList titles() const = 0;
  virtual QVector<int> widths() const = 0;
  virtual int rowCount() const = 0;
  virtual ExportCell cell(int row, int column) const = 0;
};

// The visible rows of a dataset (its filter applied), the given columns
// only, at the given widths. A text is told by its value, so that a text in
// a money, number or date column (an older, restored or imported file may
// hold one) stays a text.
bool exportRows(QWidget* parent, const engine::Dataset& ds, const QVector<int>& columns,
                const QVector<int>& widths);
// The rows and the shown columns of a grid, at their widths.
bool exportGrid(QWidget* parent, const DataGrid& grid);

// A computed table for "导出" (figures that are no dataset's rows): the
// column titles, the rows of cells, and the grid's pixel widths. A cell that
// is a QString is a text; an integer is a number; a double is a number
// shown with two decimals; a null cell stays empty. name is the suggested
// file name and the sheet's name.
struct ExportTable {
  QString name;
  QStringList titles;
  QVector<int> widths;
  QVector<QVector<QVariant>> rows;
};
bool exportRows(QWidget* parent, const ExportTable& table);

// "导出" of any rows: the file the user chooses (fileBase suggested), the
// writer of its format, and the boxes.
bool exportRows(QWidget* parent, const ExportSource& rows, const QString& fileBase);

// The two writers behind it. Each writes beside the target and renames
// over it when complete, with the ordinary mode for new files; false with
// the reason otherwise.
//
// The workbook's sheet keeps its title row in view (frozen) with a filter
// on every column, wraps texts of several lines, and prints on A4 with the
// title row on every page and the columns fitted to the page width, in
// landscape when the columns are many or wider than a portrait page. Dates
// before 1900, which a workbook cannot hold, are written as their texts.
//
// The CSV file is UTF-8 with a byte-order mark and CRLF line ends; a text
// cell that a spreadsheet program would take for a formula gets a leading
// "'".
bool writeXlsx(const ExportSource& rows, const QString& fileName, QString* error);
bool writeCsv(const ExportSource& rows, const QString& fileName, QString* error);

// Landscape for more than this many columns, or for columns wider in all
// than a portrait A4 page's printable width (about 660 pixels at 96 dpi).
inline constexpr int kPortraitColumnLimit = 8;
inline constexpr int kPortraitWidthLimit = 660;
