#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "import/sheet.h"
#include "kit/formspec.h"

class TtovikDMForm;

// Importing the rows of a spreadsheet file into a register's table, with
// the description of the register's entry form: its fields say which
// headings match, how each cell is read, what is required and in range;
// the register's rule adds what its form's save adds (computed totals,
// duplicates). Nothing here shows a window.

// Why a row is not imported: the field, as messages name it, and the text.
struct RowRefusal {
  QString field;
  QString reason;
  bool refused() const { return !reason.isEmpty(); }
};

// A register that imports.
struct ImportTarget {
  QString caption;                 // the register's caption, e.g. "车辆档案"
  const FormSpec* form = nullptr;  // its entry form's description
  // The register's rule for a row whose fields were read: it completes the
  // record as the form's save does (a computed total from its parts, a
  // derived start reading) and refuses with its reason. It runs in the
  // import's transaction after the rows before it were written, so that a
  // duplicate within the file is found as one in the data file is.
  std::function<RowRefusal(TtovikDMForm&, Record&)> rule;
};

// For each column of the file, the field (by column) it goes to, or an
// empty text when it is left out.
using ColumnMatch = QStringList;

// The fields a column can go to: those the form writes, in its order.
std::vector<const FieldSpec*> importableFields(const FormSpec& form);
// The field a heading names: its column's name or its caption (blanks and
// colon aside), Latin letters in either case; null for none.
const FieldSpec* fieldForHeading(const FormSpec& form, const QString& heading);
// Headings matched to fields, each field to its first column.
ColumnMatch matchHeadings(const FormSpec& form, const QStringList& headings);
// The fields a row cannot be without (required, and dates that cannot be
// empty) that no column goes to, by their names in messages.
QStringList missingFields(const FormSpec& form, const ColumnMatch& match);

// A row's cells read into the record the entry form would give for the
// same typing, with the form's checks of single fields.
class RowConverter {
 public:
  RowConverter(TtovikDMForm& dm, const ImportTarget& target, ColumnMatch match);

  // The record of a row's cells, and the first field that refuses them:
  // required fields in field order, then each cell's reading (a date, an
  // amount, a whole number in range, a plate of the archive, a choice).
  RowRefusal convert(const QStringList& cells, Record* record) const;
  // convert, then the register's rule, then a computed field given in the
  // file checked against what the rule computed.
  RowRefusal check(const QStringList& cells, Record* record) const;
  // A record's values as they will be stored, one per importable field.
  QStringList storedTexts(const Record& record) const;
  // The parameters of the form's insert for a checked record.
  engine::Params insertParams(const Record& record) const;

  const ImportTarget& target() const { return target_; }
  const ColumnMatch& match() const { return match_; }

 private:
  // What is read once of each importable field.
  struct Field {
    const FieldSpec* spec;
    QString name;  // as messages name it
    engine::ColumnType type;
    int column;  // the file's, or -1
  };
  RowRefusal read(const Field& f, const QString& cell, engine::Value* out) const;

  TtovikDMForm& dm_;
  const ImportTarget& target_;
  ColumnMatch match_;
  std::vector<Field> fields_;
  QHash<QString, QString> plates_;   // the archive's plates by their folded text
  QHash<QString, QString> drivers_;  // the drivers' names
};

// A refused row: its number in the file, the field and the reason, and its
// cells as read.
struct RefusedRow {
  qint64 line = 0;
  QString field;
  QString reason;
  QStringList cells;
};

// Checking stops after this many refused rows.
inline constexpr int kMaxRefused = 1000;

struct ImportResult {
  qint64 written = 0;  // rows written (0 unless all were)
  qint64 checked = 0;  // rows read and checked
  std::vector<RefusedRow> refused;
  bool stoppedAtLimit = false;  // more rows may be refused than listed
  bool cancelled = false;
};

// Reads the rows after the heading row, checks each and writes them, all
// in one transaction: every row, or none when one is refused or the
// progress function answers false (cancel). It is told the number of rows
// checked every few hundred rows. Read and engine errors throw; nothing is
// written then either.
ImportResult importRows(TtovikDMForm& dm, const ImportTarget& target, import::RowReader& rows,
                        const ColumnMatch& match,
                        const std::function<bool(qint64 checked)>& progress = {});

// The refused rows as a table for "导出" to a CSV file: line, field, reason,
// then the file's own columns under its headings.
struct ExportTable;
ExportTable refusedTable(const QStringList& headings, const std::vector<RefusedRow>& refused);

// A date as typed or as a spreadsheet writes it: "2026-03-01",
// "2026/3/1", "2026.3.1", "2026年3月1日", "20260301", with or without a
// time of day after it; invalid for anything else.
QDate importedDate(const QString& text, QTime* time = nullptr);
