#pragma once

#include <QMap>
#include <QSize>
#include <QString>
#include <QStringList>
#include <vector>

#include "engine/dataset.h"
#include "engine/value.h"

class TtovikDMForm;
struct QMetaObject;

// The plain record an entry form takes and gives: values by column name.
using Record = QMap<QString, engine::Value>;

// What an entry field is: the box it gets, its key filter, how its value
// is read and written.
enum class FieldKind {
  Text,          // edit box
  WholeNumber,   // edit box taking digits only
  Money,         // money box (whole cents)
  Decimal,       // edit box taking digits and one point
  Date,          // date box; nullable when it starts empty
  DateAndTime,   // date box and "hh:mm:ss" time box for one date-and-time column
  PlateList,     // choose-only list of the archive's plates
  DriverList,    // choose-only list of the drivers' names
  FixedChoice,   // choose-only list of fixed texts (choices)
  LookupChoice,  // choose-only list of one column of a lookup table
  Computed,      // read-only money box filled by the form's computation
  Remark,        // edit box across the row
  Photo,         // a photo pane filling its tab; the column holds the file's path
};

// What a field holds when the form is prepared for adding.
enum class Initial { Empty, Today, Zero, Fixed };

// One field of an entry form.
struct FieldSpec {
  QString column{};
  QString caption{};  // the label, e.g. "车牌号码："
  QString param{};    // the statement parameter, the pinyin initials: "cphm"
  FieldKind kind = FieldKind::Text;
  int page = 0;       // the tab it sits on
  bool wide = false;  // across the row instead of half of it (remarks always)
  Initial initial = Initial::Empty;
  QString initialText{};     // Initial::Fixed
  QString required{};        // "车牌号码" for "车牌号码不能为空！"; empty = optional
  bool zeroIsEmpty = false;  // a required count of "0" counts as empty
  bool inputMethod = false;  // takes the configured input method
  QString objectName{};      // the box's name; empty = the column
  QStringList choices{};     // FixedChoice
  QString listTable{}, listColumn{};  // LookupChoice
  int decimals = -1;                  // Decimal: shown with this many decimals when loaded

  QString name() const { return objectName.isEmpty() ? column : objectName; }
  bool isWide() const { return wide || kind == FieldKind::Remark; }

  // Copies with one more property, for descriptions written as one list.
  FieldSpec onPage(int p) const {
    return with([p](FieldSpec& f) { f.page = p; });
  }
  FieldSpec across() const {
    return with([](FieldSpec& f) { f.wide = true; });
  }
  FieldSpec startingAs(Initial i) const {
    return with([i](FieldSpec& f) { f.initial = i; });
  }
  FieldSpec requiredAs(const QString& c) const {
    return with([&c](FieldSpec& f) { f.required = c; });
  }
  FieldSpec named(const QString& n) const {
    return with([&n](FieldSpec& f) { f.objectName = n; });
  }
  FieldSpec withChoices(const QStringList& c) const {
    return with([&c](FieldSpec& f) { f.choices = c; });
  }
  FieldSpec zeroCountsAsEmpty() const {
    return with([](FieldSpec& f) { f.zeroIsEmpty = true; });
  }

 private:
  template <class Fn>
  FieldSpec with(Fn fn) const {
    FieldSpec f = *this;
    fn(f);
    return f;
  }
};

// A field from its column, caption and parameter (UTF-8 texts).
FieldSpec describeField(const char* column, const char* caption, const char* param,
                        FieldKind kind = FieldKind::Text);

// An entry form: its window, its table and its fields in Enter order.
struct FormSpec {
  QString caption;
  QSize size;                           // the client size; empty = what the layout needs
  const QMetaObject* window = nullptr;  // the form's window class
  QString table;
  engine::Dataset TtovikDMForm::*dataset = nullptr;  // the register's dataset
  // The row's identity: the key of updates and of change mode. When it is
  // a field's column (the vehicle archive's plate), that field cannot be
  // changed; else it is the table's auto-number, written by the database.
  QString keyColumn = QStringLiteral("编号");
  QString keyParam = QStringLiteral("bh");
  QStringList tabs;  // page captions; none = one page without tabs
  std::vector<FieldSpec> fields;
  QString saveCaption = QStringLiteral("保存");
  QString cancelCaption = QStringLiteral("取消");
  QString savedMessage;  // shown after a save from the main window, if any

  const FieldSpec* field(const QString& column) const;
  // The key column's field, or null for an auto-number.
  const FieldSpec* keyField() const { return field(keyColumn); }
};

// A statement of a form with its parameters.
struct FormStatement {
  QString sql;
  engine::Params params;
};

// The columns a form writes: the table's columns in table order that a
// field describes, without an auto-number key.
QStringList writtenColumns(const FormSpec& form);
// The insert of the written columns, and the update of all of them but the
// key, by the key as loaded; each parameter the field's. Values are
// converted by the columns' declared types (storedValue).
FormStatement insertStatement(const FormSpec& form, const Record& record);
FormStatement updateStatement(const FormSpec& form, const Record& record, const engine::Value& key);

// A record's value as a column of this declared type stores it: texts
// trimmed (null as empty text); whole numbers and decimals from their text,
// 0 when empty; money rounded to cents, written with two decimals; a date
// without a time of day, null when empty. Throws EngineError for a value
// that is not of the type ("1.2.3" for a decimal).
engine::Value storedValue(engine::ColumnType type, const engine::Value& value);

// What is wrong with these descriptions against the schema: columns that
// are not in their table, a column described twice, parameters missing,
// repeated or not bound by the generated statements, a kind that does
// not fit the column's type, a required message on a field that cannot be
// typed into, lists without their table; with a data module, a dataset
// that does not read the form's table. Empty when all is well.
QStringList formSpecProblems(const std::vector<const FormSpec*>& forms,
                             const TtovikDMForm* dm = nullptr);
