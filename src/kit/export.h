#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class QWidget;

namespace engine {
class Dataset;
}

// "导出": the visible rows of a dataset (its filter applied), the given
// columns only, column titles first, into an .xlsx workbook or a .csv file
// that the user names. widths are the grid's pixel widths of those columns
// (a missing or non-positive width: one fitted to the texts). The file's
// extension decides the format; a name without one gets ".xlsx". On
// success a warning box says "导出完成！"; a failure shows why in an error
// box and leaves nothing under the chosen name. Returns true when the file
// was written.
bool exportRows(QWidget* parent, const engine::Dataset& ds, const QVector<int>& columns,
                const QVector<int>& widths);
// The rows and the shown columns of a grid, at their widths.
class DataGrid;
bool exportGrid(QWidget* parent, const DataGrid& grid);

// A computed table for "导出" (figures that are no dataset's rows): the
// column titles, the rows of cells, and the grid's pixel widths as for
// exportRows. A cell that is a QString is a text; an integer is a number;
// a double is a number shown with two decimals; a null cell stays empty.
// name is the suggested file name and the sheet's name.
struct ExportTable {
  QString name;
  QStringList titles;
  QVector<int> widths;
  QVector<QVector<QVariant>> rows;
};
// "导出" of a computed table: the same choice of file, formats, boxes and
// sheet set-up as exportRows.
bool exportRows(QWidget* parent, const ExportTable& table);
bool writeXlsx(const ExportTable& table, const QString& fileName, QString* error);
bool writeCsv(const ExportTable& table, const QString& fileName, QString* error);

// The two writers behind it. Each writes beside the target and renames
// over it when complete, with the ordinary mode for new files; false with
// the reason otherwise.
//
// The workbook's sheet keeps its title row in view (frozen) with a filter
// on every column, wraps texts of several lines, and prints on A4 with the
// title row on every page and the columns fitted to the page width, in
// landscape when the columns are many or wider than a portrait page.
bool writeXlsx(const engine::Dataset& ds, const QVector<int>& columns, const QVector<int>& widths,
               const QString& fileName, QString* error);
bool writeCsv(const engine::Dataset& ds, const QVector<int>& columns, const QString& fileName,
              QString* error);

// Landscape for more than this many columns, or for columns wider in all
// than a portrait A4 page's printable width (about 660 pixels at 96 dpi).
inline constexpr int kPortraitColumnLimit = 8;
inline constexpr int kPortraitWidthLimit = 660;
