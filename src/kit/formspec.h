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
  WholeNumber,   // edit box taking digits only, within the field's range
  Money,         // money box (whole cents)
  Decimal,       // edit box taking digits and one point
  Date,          // date box; may be empty only when described nullable()
  DateAndTime,   // date box and "hh:mm:ss" time box for one date-and-time column
  PlateList,     // choose-only list of the archive's plates
  DriverList,    // choose-only list of the drivers' names
  FixedChoice,   // choose-only list of fixed texts (choices)
  LookupChoice,  // choose-only list of one column of a lookup table
  Computed,      // read-only money box filled by the form's computation
  Remark,        // edit box across the row
  Photo,         // a photo pane: its own tab, or beside the page's fields
  Check,         // check box captioned by the field's caption: a yes/no column, or texts
  MultiLine,     // text box of several lines, across the row
  Label,         // label showing a value (blue, bold); nothing typed into it
};

// A text of a description: UTF-8 literals and QStrings alike.
struct DescText {
  QString text;
  DescText(const char* utf8) : text(QString::fromUtf8(utf8)) {}  // NOLINT: implicit by design
  DescText(const QString& t) : text(t) {}                        // NOLINT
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
  QString initialText{};  // Initial::Fixed
  // "车牌号码" for "车牌号码不能为空！"; empty = optional. Never on a money
  // field, whose box is never empty.
  QString required{};
  bool zeroIsEmpty = false;  // a required count whose value is 0 ("0", "00") counts as empty
  bool inputMethod = false;  // takes the configured input method
  QString objectName{};      // the box's name; empty = the column
  QStringList choices{};     // FixedChoice
  QString listTable{}, listColumn{};  // LookupChoice
  int decimals = -1;                  // Decimal: shown with this many decimals when loaded
  // Decimal: shown with at least this many decimals when loaded, more
  // when the value has them (12.5 as "12.50", 12.345 as "12.345").
  int minimumDecimals = -1;
  // A computed field is read-only, drawn red on light blue and filled by
  // the form's computation: Computed (money), or a whole number or decimal
  // described computed().
  bool computedValue = false;
  // A computed field that still takes the focus and its place in the Enter
  // chain (read-only).
  bool chained = false;
  // A heading line in the form grid above this field's row: texts over
  // the boxes of the row's left and right field, bold blue.
  QStringList headings{};
  // Date, date and time, whole number: may be left empty (null); an empty
  // whole number is then null, not 0, and outside its range check.
  bool nullableDate = false;
  QString hint{};  // the box's tool tip
  // WholeNumber: the values accepted; by default what a 32-bit column holds.
  qint64 minimum = -2147483648LL, maximum = 2147483647LL;
  // Check on a text column: the texts stored for checked and unchecked.
  QString checkedText{}, uncheckedText{};
  // Label: not a column of the table, only shown (never written).
  bool shownOnly = false;
  // Text and whole-number boxes: the most characters typed; 0 = no limit.
  int maxLength = 0;
  // Photo: the pane's button captions, and "放大" when zoomCaption is set.
  QString chooseCaption = QStringLiteral("选择照片");
  QString clearCaption = QStringLiteral("清除照片");
  QString zoomCaption{};
  // Photo: "放大" stays enabled and warns with these texts when there is no
  // path, or when its file cannot be read (zoomWarning); empty = disabled
  // without a picture.
  QString zoomNoPhoto{}, zoomUnreadable{};
  // A small button right of the box, named column + "按钮", with its tool
  // tip; the window gives its action (DescribedForm::sideButton). Empty =
  // none.
  QString sideCaption{}, sideHint{};

  QString name() const { return objectName.isEmpty() ? column : objectName; }
  bool isWide() const { return wide || kind == FieldKind::Remark || kind == FieldKind::MultiLine; }
  bool isComputed() const { return kind == FieldKind::Computed || computedValue; }
  // Whether the statements write it.
  bool isWritten() const { return !shownOnly; }
  // The field's name in messages: the mandatory caption, else the label
  // without blanks and colon ("月末里程数：" is "月末里程数").
  QString messageName() const;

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
  FieldSpec startingAs(const DescText& fixed) const {
    return with([&fixed](FieldSpec& f) {
      f.initial = Initial::Fixed;
      f.initialText = fixed.text;
    });
  }
  FieldSpec requiredAs(const DescText& c) const {
    return with([&c](FieldSpec& f) { f.required = c.text; });
  }
  FieldSpec named(const DescText& n) const {
    return with([&n](FieldSpec& f) { f.objectName = n.text; });
  }
  FieldSpec withChoices(const QStringList& c) const {
    return with([&c](FieldSpec& f) { f.choices = c; });
  }
  FieldSpec zeroCountsAsEmpty() const {
    return with([](FieldSpec& f) { f.zeroIsEmpty = true; });
  }
  FieldSpec computed() const {
    return with([](FieldSpec& f) { f.computedValue = true; });
  }
  FieldSpec inEnterChain() const {
    return with([](FieldSpec& f) { f.chained = true; });
  }
  FieldSpec headedBy(const DescText& left, const DescText& right) const {
    return with([&](FieldSpec& f) { f.headings = QStringList{left.text, right.text}; });
  }
  FieldSpec withAtLeastDecimals(int n) const {
    return with([n](FieldSpec& f) { f.minimumDecimals = n; });
  }
  FieldSpec nullable() const {
    return with([](FieldSpec& f) { f.nullableDate = true; });
  }
  FieldSpec withHint(const DescText& h) const {
    return with([&h](FieldSpec& f) { f.hint = h.text; });
  }
  FieldSpec withRange(qint64 lo, qint64 hi) const {
    return with([lo, hi](FieldSpec& f) {
      f.minimum = lo;
      f.maximum = hi;
    });
  }
  FieldSpec withDecimals(int n) const {
    return with([n](FieldSpec& f) { f.decimals = n; });
  }
  FieldSpec takingInputMethod() const {
    return with([](FieldSpec& f) { f.inputMethod = true; });
  }
  FieldSpec storedAs(const DescText& checked, const DescText& unchecked) const {
    return with([&](FieldSpec& f) {
      f.checkedText = checked.text;
      f.uncheckedText = unchecked.text;
    });
  }
  FieldSpec shown() const {
    return with([](FieldSpec& f) { f.shownOnly = true; });
  }
  FieldSpec atMost(int characters) const {
    return with([characters](FieldSpec& f) { f.maxLength = characters; });
  }
  FieldSpec withButtons(const DescText& choose, const DescText& clear) const {
    return with([&](FieldSpec& f) {
      f.chooseCaption = choose.text;
      f.clearCaption = clear.text;
    });
  }
  FieldSpec zoomable(const DescText& zoom = "放大") const {
    return with([&zoom](FieldSpec& f) { f.zoomCaption = zoom.text; });
  }
  FieldSpec withSideButton(const DescText& text, const DescText& tip) const {
    return with([&](FieldSpec& f) {
      f.sideCaption = text.text;
      f.sideHint = tip.text;
    });
  }
  FieldSpec zoomWarning(const DescText& noPhoto, const DescText& unreadable) const {
    return with([&](FieldSpec& f) {
      f.zoomNoPhoto = noPhoto.text;
      f.zoomUnreadable = unreadable.text;
    });
  }

 private:
  template <class Fn>
  FieldSpec with(Fn fn) const {
    FieldSpec f = *this;
    fn(f);
    return f;
  }
};

// A field from its column, caption and parameter.
FieldSpec describeField(const DescText& column, const DescText& caption, const DescText& param,
                        FieldKind kind = FieldKind::Text);
// A label that only shows a value (never written); column names it.
FieldSpec describeDisplay(const DescText& name, const DescText& caption);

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
  // The least width of a box in a pair; 0 = room for an 18-character
  // number (the form grid's default).
  int boxWidth = 0;
  QString saveCaption = QStringLiteral("保存");
  QString cancelCaption = QStringLiteral("取消");
  // Buttons between save and cancel; the window gives their actions
  // (DescribedForm::setButtonAction).
  QStringList extraButtons;
  // The extra buttons stand before save instead ("打单", "保存", "退出").
  bool extrasBeforeSave = false;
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
// typed into or on a money field, lists without their table; with a data module, a dataset
// that does not read the form's table. Empty when all is well.
QStringList formSpecProblems(const std::vector<const FormSpec*>& forms,
                             const TtovikDMForm* dm = nullptr);
