#pragma once

#include <QString>
#include <QStringList>
#include <exception>
#include <memory>

// Reading the rows of a spreadsheet file for an import: a CSV file or the
// sheet of an .xlsx workbook, one row at a time, every cell as its text.
// Nothing here knows what the rows are for.
namespace import {

// A file that cannot be read, with the reason as the user reads it.
class ReadError : public std::exception {
 public:
  explicit ReadError(QString message) : message_(std::move(message)) {}
  const QString& message() const { return message_; }
  const char* what() const noexcept override { return "spreadsheet read error"; }

 private:
  QString message_;
};

// One row: its number as a spreadsheet program shows it (the file's first
// line or the sheet's first row is 1), and its cells, trailing empty cells
// left off.
struct SheetRow {
  qint64 number = 0;
  QStringList cells;
};

enum class Format { Csv, Xlsx };
enum class Encoding { Utf8, Gb18030 };

// What opening a file found out about it.
struct FileInfo {
  Format format = Format::Csv;
  // CSV: the text's encoding, whether it starts with a byte order mark, and
  // the separator of its fields.
  Encoding encoding = Encoding::Utf8;
  bool bom = false;
  char separator = ',';
  // Workbook: its sheets' names in workbook order, and the one read.
  QStringList sheets;
  int sheet = 0;
};

// The most bytes one part of a workbook (a sheet, its shared texts) may
// expand to: a 200,000-row sheet of the widest register is far below it.
inline constexpr qint64 kPartLimit = qint64(256) << 20;

struct ReadOptions {
  int sheet = 0;  // a workbook's sheet by position
  qint64 partLimit = kPartLimit;
};

// The rows of a file in order, from its first row.
class RowReader {
 public:
  virtual ~RowReader() = default;
  // The next row with a cell that is not empty; false after the last.
  // Throws ReadError.
  virtual bool next(SheetRow* row) = 0;
};

// Opens a CSV file or a workbook, told apart by their content, not by the
// file's name. Throws ReadError for a file that is neither, an empty file,
// an encrypted or damaged workbook, a part that expands beyond the limit.
std::unique_ptr<RowReader> openRows(const QString& path, const ReadOptions& options = {},
                                    FileInfo* info = nullptr);

// The CSV reader alone, over a file already known to be text.
std::unique_ptr<RowReader> openCsv(const QString& path, FileInfo* info);
// The workbook reader alone.
std::unique_ptr<RowReader> openXlsx(const QString& path, const ReadOptions& options,
                                    FileInfo* info);

}  // namespace import
