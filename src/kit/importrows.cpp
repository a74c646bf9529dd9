/*
 * Turns spreadsheet rows into inserts for a form's table, all or nothing. Headings are first
 * matched to the fields the form writes, and a RowConverter built on that match reads each row's
 * cells into a Record, applies the register's rule and compares given totals. importRows drives
 * the converter row by row inside one transaction and binds each accepted record to a single
 * insert statement. Refused rows are collected instead of ending the run at once, and refusedTable
 * lays them out for export.
 */
#include "kit/importrows.h"

#include <QRegularExpression>
#include <cmath>
#include <memory>

#include "engine/error.h"
#include "engine/statement.h"
#include "kit/choices.h"
#include "kit/export.h"
#include "kit/money.h"
#include "kit/tovikDM.h"
#include "logic/schema.h"

namespace {

// What a money box keeps: 11 digits before the point.
constexpr money::Cents kMaxCents = 9'999'999'999'999;
// How often the progress function is told.
constexpr qint64 kProgressEvery = 250;

// Latin letters in one case, as the program compares texts.
QString folded(const QString& s) {
  QString out = s;
  // Only A to Z move, by 32: 'A' (65) becomes 'a' (97). Chinese text and full-width letters stay
  // as they are.
  for (QChar& c : out)
    if (c.unicode() >= u'A' && c.unicode() <= u'Z') c = QChar(c.unicode() + 32);
  return out;
}

// A heading or caption as compared: no blanks, no colon at its end.
QString bare(const QString& s) {
  // \x{3000} adds the full-width space, which \s does not match here.
  static const QRegularExpression blanks(QStringLiteral("[\\s\\x{3000}]"));
  QString n = s;
  // Blanks go before the colons, so that a colon followed by a space is at the end when it is
  // looked for: “车牌 ： ” becomes “车牌：”, then “车牌”.
  n.remove(blanks);
  while (n.endsWith(u'：') || n.endsWith(u':')) n.chop(1);
  return folded(n);
}

// Thrown inside the transaction's function to leave it without a commit; importRows catches both
// and turns them into its result.
struct Cancelled {};
struct Refused {};

}  // namespace

std::vector<const FieldSpec*> importableFields(const FormSpec& form) {
  // The pointers lead into form.fields, so the form must outlive them and its field list must not
  // change meanwhile.
  std::vector<const FieldSpec*> out;
  const QStringList written = writtenColumns(form);
  for (const auto& f : form.fields)
    if (written.contains(f.column)) out.push_back(&f);
  return out;
}

const FieldSpec* fieldForHeading(const FormSpec& form, const QString& heading) {
  const QString h = bare(heading);
  // A heading of nothing but blanks and colons must stop here, or it would match a field whose
  // caption is empty.
  if (h.isEmpty()) return nullptr;
  // The first field in the form's order wins when two fields would answer to the same heading.
  for (const FieldSpec* f : importableFields(form))
    if (bare(f->column) == h || bare(f->caption) == h || bare(f->messageName()) == h) return f;
  return nullptr;
}

ColumnMatch matchHeadings(const FormSpec& form, const QStringList& headings) {
  ColumnMatch out;
  for (const QString& h : headings) {
    const FieldSpec* f = fieldForHeading(form, h);
    // An entry is added for unmatched and repeated headings too, because the position in the list
    // is the file's column number. Headings that match A, nothing and A again give A, empty,
    // empty.
    out << (f && !out.contains(f->column) ? f->column : QString());
  }
  return out;
}

namespace {

// Used both for the headings and for the cells: a date that needs a column in the file is also
// refused when its cell is empty.
bool mayBeEmpty(const FieldSpec& f) {
  if (!f.required.isEmpty()) return false;
  if ((f.kind == FieldKind::Date || f.kind == FieldKind::DateAndTime) && !f.nullableDate)
    return false;
  return true;
}

}  // namespace

QStringList missingFields(const FormSpec& form, const ColumnMatch& match) {
  QStringList out;
  for (const FieldSpec* f : importableFields(form))
    if (!mayBeEmpty(*f) && !f->isComputed() && !match.contains(f->column)) out << f->messageName();
  return out;
}

QDate importedDate(const QString& text, QTime* time) {
  // Groups 2 and 3 take a separated month and day, groups 4 and 5 the compact ones, so only one
  // pair is filled: “2026/3/1” fills 2 and 3, “20260301” fills 4 and 5 with 03 and 01. Groups 6 to
  // 8 are the time of day, its seconds optional.
  static const QRegularExpression form(
      QStringLiteral("^(\\d{4})(?:[-/.年](\\d{1,2})[-/.月](\\d{1,2})日?|(\\d{2})(\\d{2}))"
                     "(?:[ T]+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?$"));
  const QString t = text.trimmed();
  // An invalid time tells the caller that the text had none, which differs from a written 00:00.
  if (time) *time = QTime();
  // The form "导出" writes, read without the pattern.
  if (t.size() == 10 && t[4] == u'-' && t[7] == u'-') {
    const QDate d = QDate::fromString(t, Qt::ISODate);
    // An impossible date such as 2026-02-30 goes on to the pattern, matches it, and is turned down
    // by the validity check on QDate.
    if (d.isValid()) return d;
  }
  const auto m = form.match(t);
  if (!m.hasMatch()) return QDate();
  const int y = m.captured(1).toInt();
  const int mo = (m.capturedLength(2) ? m.captured(2) : m.captured(4)).toInt();
  const int d = (m.capturedLength(3) ? m.captured(3) : m.captured(5)).toInt();
  const QDate date(y, mo, d);
  if (!date.isValid()) return QDate();
  if (m.capturedLength(6)) {
    const QTime at(m.captured(6).toInt(), m.captured(7).toInt(),
                   m.capturedLength(8) ? m.captured(8).toInt() : 0);
    // A time such as 25:10 makes the whole text invalid; the date before it is not kept.
    if (!at.isValid()) return QDate();
    if (time) *time = at;
  }
  return date;
}

// The converter keeps references to dm and target and pointers into the form's fields, so all of
// them must outlive it. fields_ follows the order of importableFields, and the reading, the stored
// texts and the insert parameters all walk it in that order.
RowConverter::RowConverter(TtovikDMForm& dm, const ImportTarget& target, ColumnMatch match)
    : dm_(dm), target_(target), match_(std::move(match)) {
  QHash<QString, engine::ColumnType> types;
  for (const auto& c : logic::tableDef(target_.form->table).columns)
    types.insert(c.name, engine::columnTypeFromDecl(c.type));
  bool plates = false, drivers = false;
  for (const FieldSpec* f : importableFields(*target_.form)) {
    // indexOf gives -1 for a field that no heading went to; convert then reads its cell as empty.
    fields_.push_back(
        {f, f->messageName(), types.value(f->column), int(match_.indexOf(f->column))});
    // The plates and the drivers are loaded only when some field chooses from them. They are keyed
    // by folded text with the archive's spelling as the value, so “京a12345” finds “京A12345”.
    plates = plates || f->kind == FieldKind::PlateList;
    drivers = drivers || f->kind == FieldKind::DriverList;
  }
  // The lists a form chooses from, read once.
  if (plates)
    for (const QString& p : plateNames(dm_)) plates_.insert(folded(p), p);
  if (drivers)
    for (const QString& d : driverNames(dm_)) drivers_.insert(folded(d), d);
}

// Reads one cell by the kind of its field. An empty RowRefusal means accepted, with the value in
// out; after a refusal out must not be used, since some kinds fill it before they check.
RowRefusal RowConverter::read(const Field& field, const QString& cell, engine::Value* out) const {
  const FieldSpec& f = *field.spec;
  const QString& name = field.name;
  const QString t = cell.trimmed();
  auto refuse = [&name](const QString& why) { return RowRefusal{name, why}; };
  switch (f.kind) {
    case FieldKind::WholeNumber: {
      *out = t;
      if (t.isEmpty()) return {};
      static const QRegularExpression digits(QStringLiteral("^-?\\d+$"));
      // A minus sign is let through only when the minimum is below zero. In a field from 0 to 100,
      // “-5” still matches the digits and so gets the range message, while “5a” gets the one for
      // not being a whole number. Digits too many for 64 bits make toLongLong fail and also end in
      // the range message.
      bool ok = digits.match(t).hasMatch() && (f.minimum < 0 || !t.startsWith(u'-'));
      const qint64 n = ok ? t.toLongLong(&ok) : 0;
      if (!ok && !digits.match(t).hasMatch())
        return refuse(QStringLiteral("%1“%2”不是整数！").arg(name, t));
      if (!ok || n < f.minimum || n > f.maximum)
        return refuse(
            QStringLiteral("%1必须在%2到%3之间！").arg(name).arg(f.minimum).arg(f.maximum));
      return {};
    }
    case FieldKind::Money:
    case FieldKind::Computed: {
      const auto c = money::parse(t);
      if (!c) return refuse(QStringLiteral("%1“%2”不是有效的金额！").arg(name, t));
      // The limit is 99,999,999,999.99 on either side of zero, compared in whole cents before the
      // amount becomes a double.
      if (*c > kMaxCents || *c < -kMaxCents)
        return refuse(QStringLiteral("%1超出金额范围（最多11位整数）！").arg(name));
      *out = money::toDouble(*c);
      return {};
    }
    case FieldKind::Decimal: {
      *out = t;
      if (t.isEmpty()) return {};
      bool ok = false;
      static const QRegularExpression number(QStringLiteral("^-?(\\d+\\.?\\d*|\\.\\d+)$"));
      if (number.match(t).hasMatch()) t.toDouble(&ok);
      if (!ok) return refuse(QStringLiteral("%1“%2”不是有效的数字！").arg(name, t));
      return {};
    }
    case FieldKind::Date:
    case FieldKind::DateAndTime: {
      if (t.isEmpty()) {
        *out = engine::Value();
        return mayBeEmpty(f) ? RowRefusal{} : refuse(name + QStringLiteral("不能为空！"));
      }
      QTime time;
      const QDate d = importedDate(t, &time);
      if (!d.isValid()) return refuse(QStringLiteral("%1“%2”不是有效的日期！").arg(name, t));
      // A Date field drops a time of day found in the cell; a DateAndTime field without one is
      // stored at midnight.
      if (f.kind == FieldKind::Date)
        *out = d;
      else
        *out = engine::storedDateTime(d, time.isValid() ? time : QTime(0, 0));
      return {};
    }
    case FieldKind::PlateList:
    case FieldKind::DriverList: {
      *out = t;
      if (t.isEmpty()) return {};
      const bool plate = f.kind == FieldKind::PlateList;
      const auto& known = plate ? plates_ : drivers_;
      const auto it = known.constFind(folded(t));
      if (it == known.constEnd())
        return refuse(plate ? QStringLiteral("车牌号码“%1”不在车辆档案中！").arg(t)
                            : QStringLiteral("%1“%2”不在驾驶人员中！").arg(name, t));
      *out = it.value();  // as the archive spells it
      return {};
    }
    case FieldKind::FixedChoice: {
      *out = t;
      if (t.isEmpty() || f.choices.contains(t)) return {};
      return refuse(QStringLiteral("%1只能是%2！").arg(name, f.choices.join(u'、')));
    }
    case FieldKind::Check: {
      static const QStringList yes = {QStringLiteral("是"),   QStringLiteral("1"),
                                      QStringLiteral("true"), QStringLiteral("√"),
                                      QStringLiteral("y"),    QStringLiteral("yes")};
      // The empty text is in this list, so an empty cell or a column left out of the file reads as
      // not checked.
      static const QStringList no = {QStringLiteral("否"),
                                     QStringLiteral("0"),
                                     QStringLiteral("false"),
                                     QStringLiteral("×"),
                                     QStringLiteral("n"),
                                     QStringLiteral("no"),
                                     QString()};
      const QString k = folded(t);
      bool on;
      // The field's own two texts are compared exactly and come before the general words, so they
      // keep their meaning even if one of them is also in the yes or no list.
      if (!f.checkedText.isEmpty() && t == f.checkedText)
        on = true;
      else if (!f.checkedText.isEmpty() && t == f.uncheckedText)
        on = false;
      else if (yes.contains(k))
        on = true;
      else if (no.contains(k))
        on = false;
      else
        return refuse(QStringLiteral("%1只能是“是”或“否”！").arg(name));
      // A field with its own texts stores one of them, whichever word the file used; the others
      // store a boolean.
      if (f.checkedText.isEmpty())
        *out = on;
      else
        *out = on ? f.checkedText : f.uncheckedText;
      return {};
    }
    default:
      // Texts of every kind (lookup entries too: a name that is no longer in
      // its list stays the row's text, as with rows already stored).
      *out = t;
      // A maxLength of 0 means no limit. The size counts UTF-16 units, so a Chinese character in
      // common use counts as one.
      if (f.maxLength > 0 && t.size() > f.maxLength)
        return refuse(QStringLiteral("%1最多%2个字符！").arg(name).arg(f.maxLength));
      return {};
  }
}

RowRefusal RowConverter::convert(const QStringList& cells, Record* record) const {
  // importRows passes the same record for every row, so whatever the rule added for the previous
  // row has to go.
  record->clear();
  // A row may have fewer cells than the heading row; the missing ones read as empty.
  auto cellOf = [&cells](const Field& f) {
    return f.column >= 0 && f.column < cells.size() ? cells[f.column] : QString();
  };
  // The form's order: the required fields first, then each field read.
  for (const Field& f : fields_) {
    if (f.spec->required.isEmpty()) continue;
    const QString t = cellOf(f).trimmed();
    // Only a text made of zeros counts: “0” and “000” do, “0.00” does not because of its point.
    const bool zero = !t.isEmpty() && t.count(u'0') == t.size();
    if (t.isEmpty() || (f.spec->zeroIsEmpty && zero))
      return {f.name, f.spec->required + QStringLiteral("不能为空！")};
  }
  for (const Field& f : fields_) {
    engine::Value v;
    const RowRefusal r = read(f, cellOf(f), &v);
    if (r.refused()) return r;
    record->insert(f.spec->column, v);
  }
  return {};
}

RowRefusal RowConverter::check(const QStringList& cells, Record* record) const {
  RowRefusal r = convert(cells, record);
  if (r.refused()) return r;
  // A total given in the file must be the one its parts make.
  std::vector<std::pair<const Field*, engine::Value>> given;
  // The file's totals are copied before the rule runs, because the rule may overwrite them in the
  // record. Columns left out and empty cells are not compared.
  for (const Field& f : fields_)
    if (f.spec->isComputed() && f.column >= 0 && f.column < cells.size() &&
        !cells[f.column].trimmed().isEmpty())
      given.emplace_back(&f, record->value(f.spec->column));
  if (target_.rule) {
    r = target_.rule(dm_, *record);
    if (r.refused()) return r;
  }
  for (const Field& f : fields_)
    if (f.spec->isComputed() && f.type == engine::ColumnType::Money) {
      // A computed amount within what a money box keeps, as the form's save
      // checks its boxes.
      const double v = record->value(f.spec->column).toDouble();
      // Half a cent of tolerance lets the largest amount, 99,999,999,999.99, pass despite rounding
      // in the double, while 100,000,000,000.00 is refused.
      if (std::abs(v) > double(kMaxCents) / 100.0 + 0.005)
        return {f.name, QStringLiteral("%1超出金额范围（最多11位整数）！").arg(f.name)};
    }
  for (const auto& [f, value] : given) {
    const engine::Value file = storedValue(f->type, value);
    const engine::Value computed = storedValue(f->type, record->value(f->spec->column));
    // Both sides have gone through storedValue for the column's type. Money is then compared as
    // converted by fromDouble, not as raw doubles.
    const bool same =
        f->type == engine::ColumnType::Money
            ? money::fromDouble(file.toDouble()) == money::fromDouble(computed.toDouble())
            : file == computed;
    if (!same)
      return {f->name, QStringLiteral("%1应为%2，与文件中的%3不符！")
                           .arg(f->name, engine::displayText(computed, f->type),
                                engine::displayText(file, f->type))};
  }
  return {};
}

QStringList RowConverter::storedTexts(const Record& record) const {
  QStringList out;
  for (const Field& f : fields_) {
    try {
      out << engine::displayText(storedValue(f.type, record.value(f.spec->column)), f.type);
    } catch (const engine::EngineError&) {
      // A value that cannot be converted is shown as it stands, which keeps one text per field.
      out << record.value(f.spec->column).toString();
    }
  }
  return out;
}

// The insert's parameters as insertStatement binds them, without building
// its text again for every row.
engine::Params RowConverter::insertParams(const Record& record) const {
  // An EngineError from storedValue is not caught here, unlike in storedTexts; in importRows it
  // ends the import.
  engine::Params out;
  out.reserve(qsizetype(fields_.size()));
  for (const Field& f : fields_)
    out.append({f.spec->param, storedValue(f.type, record.value(f.spec->column))});
  return out;
}

ImportResult importRows(TtovikDMForm& dm, const ImportTarget& target, import::RowReader& rows,
                        const ColumnMatch& match,
                        const std::function<bool(qint64 checked)>& progress) {
  ImportResult result;
  const RowConverter converter(dm, target, match);
  // The text is built once from an empty record, so it must not depend on a row's values; the rows
  // differ only in the parameters bound.
  const QString sql = insertStatement(*target.form, {}).sql;
  try {
    dm.mainADOC.transaction([&] {
      engine::Statement insert(dm.mainADOC, sql);
      import::SheetRow row;
      bool heading = true;
      Record record;
      // With no rows after the headings the loop checks nothing, and the import ends normally with
      // 0 written.
      while (rows.next(&row)) {
        if (heading) {
          heading = false;
          continue;
        }
        ++result.checked;
        const RowRefusal r = converter.check(row.cells, &record);
        if (r.refused()) {
          result.refused.push_back({row.number, r.field, r.reason, row.cells});
          // Leaving the loop at the limit still reaches the throw of Refused below, so the rows
          // written so far are undone.
          if (int(result.refused.size()) >= kMaxRefused) {
            result.stoppedAtLimit = true;
            break;
          }
        } else {
          // Written also after a refused row (the transaction then rolls
          // back), so that the rows after it are checked against it.
          insert.bind(converter.insertParams(record));
          insert.run();
        }
        if (progress && result.checked % kProgressEvery == 0 && !progress(result.checked))
          throw Cancelled{};
      }
      if (!result.refused.empty()) throw Refused{};
      // This last call reports the full count and is the final chance to cancel. After exactly 250
      // rows the function hears 250 twice, once in the loop and once here.
      if (progress && !progress(result.checked)) throw Cancelled{};
      result.written = result.checked;
    });
  } catch (const Refused&) {
    // Only the two markers are caught; read and engine errors pass on to the caller.
    result.written = 0;
  } catch (const Cancelled&) {
    result.cancelled = true;
    result.written = 0;
  }
  return result;
}

ExportTable refusedTable(const QStringList& headings, const std::vector<RefusedRow>& refused) {
  ExportTable t;
  t.name = QStringLiteral("不能导入的行");
  t.titles = QStringList{QStringLiteral("行号"), QStringLiteral("字段"), QStringLiteral("原因")} +
             headings;
  for (const RefusedRow& r : refused) {
    QVector<QVariant> cells{QVariant(r.line), r.field, r.reason};
    // Short rows are padded and longer ones cut to the number of headings, so each line has three
    // cells more than there are headings.
    for (int i = 0; i < headings.size(); ++i)
      cells << (i < r.cells.size() ? r.cells[i] : QString());
    t.rows << cells;
  }
  return t;
}
