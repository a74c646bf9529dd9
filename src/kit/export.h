#pragma once

#include <QString>
#include <QVector>

class QWidget;

namespace engine {
class Dataset;
}

// "导出": the visible rows of a dataset (its filter applied), the given
// columns only, column titles first, into an .xlsx workbook or a .csv file
// that the user names. The file's extension decides the format; a name
// without one gets ".xlsx". On success a warning box says "导出完成！"; a
// failure shows why in an error box and leaves nothing under the chosen
// name. Returns true when the file was written.
bool exportRows(QWidget* parent, const engine::Dataset& ds, const QVector<int>& columns);

// The two writers behind it. Each writes beside the target and renames
// over it when complete; false with the reason otherwise.
bool writeXlsx(const engine::Dataset& ds, const QVector<int>& columns, const QString& fileName,
               QString* error);
bool writeCsv(const engine::Dataset& ds, const QVector<int>& columns, const QString& fileName,
              QString* error);
