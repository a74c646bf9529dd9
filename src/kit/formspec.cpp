/*
 * Turns a form's field descriptions into parameterised insert and update statements, and checks
 * those descriptions against the schema. One walk over the table's declared columns decides which
 * fields are written, so the column list and both statements agree. Each value passes through a
 * conversion by its column's declared type before it is bound, and a value that cannot be
 * converted there raises an exception. The checker collects its findings as texts, and finally
 * builds both statements from an empty record to compare the parameters they name with those they
 * bind.
 */
#include "kit/formspec.h"

#include <QMetaObject>
#include <QRegularExpression>
#include <QSet>

#include "engine/error.h"
#include "kit/money.h"
#include "kit/tovikDM.h"
#include "logic/schema.h"

// A linear search with an exact match; the first field wins, so a second one for the same column
// would never be written. The pointer goes into fields and is good only until that vector changes.
const FieldSpec* FormSpec::field(const QString& column) const {
  for (const auto& f : fields)
    if (f.column == column) return &f;
  return nullptr;
}

// Sets only these four; the rest keep FieldSpec's defaults until the chained copies such as
// onPage() change them.
FieldSpec describeField(const DescText& column, const DescText& caption, const DescText& param,
                        FieldKind kind) {
  FieldSpec f;
  f.column = column.text;
  f.caption = caption.text;
  f.param = param.text;
  f.kind = kind;
  return f;
}

// The empty param does no harm: shown() keeps the field out of the statements, and checkForm
// leaves such a field before it looks at parameters.
FieldSpec describeDisplay(const DescText& name, const DescText& caption) {
  return describeField(name, caption, "", FieldKind::Label).shown();
}

// The mandatory caption is used as it stands. Otherwise blanks go first, so that a colon followed
// by a space is still at the end when colons are chopped: "数 量： " gives "数量". A caption with
// nothing else in it falls back to the column.
QString FieldSpec::messageName() const {
  if (!required.isEmpty()) return required;
  QString n = caption;
  n.remove(QRegularExpression(QStringLiteral("\\s")));
  while (n.endsWith(u'：') || n.endsWith(u':')) n.chop(1);
  return n.isEmpty() ? column : n;
}

namespace {

// Told from the declared type text, in either case of letters; such a column is left to the
// database in written() and counts as an integer in keyType().
bool isAutoNumber(const logic::ColumnDef& c) {
  return c.type.contains(QStringLiteral("AUTOINCREMENT"), Qt::CaseInsensitive);
}

// What a statement needs of one column: its name, the parameter bound to it, the type to convert
// to and whether blank means null.
struct Written {
  QString column;
  QString param;
  engine::ColumnType type;
  bool nullable = false;
};

// The order is the table's, not the form's. Columns without a field are skipped, so an insert
// leaves them to the database and an update leaves them unchanged. A Label not marked shown() does
// count as written.
std::vector<Written> written(const FormSpec& form) {
  std::vector<Written> out;
  for (const auto& c : logic::tableDef(form.table).columns) {
    const FieldSpec* f = form.field(c.name);
    if (!f || !f->isWritten() || isAutoNumber(c)) continue;
    out.push_back({c.name, f->param, engine::columnTypeFromDecl(c.type), f->nullableDate});
  }
  return out;
}

// checkForm looks for a table name in this same form in a dataset's command text, so the two must
// stay alike.
QString bracketed(const QString& name) {
  return u'[' + name + u']';
}

// An auto-number is answered as Integer without parsing its declaration. Throws when the key
// column is not in the table, which is why checkForm stops before building statements in that
// case.
engine::ColumnType keyType(const FormSpec& form) {
  for (const auto& c : logic::tableDef(form.table).columns)
    if (c.name == form.keyColumn)
      return isAutoNumber(c) ? engine::ColumnType::Integer : engine::columnTypeFromDecl(c.type);
  throw engine::EngineError(QStringLiteral("表“%1”没有列“%2”").arg(form.table, form.keyColumn));
}

// A key that is also a field is bound under that field's parameter; form.keyParam serves only a
// key without one.
QString keyParam(const FormSpec& form) {
  const FieldSpec* k = form.keyField();
  return k ? k->param : form.keyParam;
}

// A text of spaces alone counts as blank; a number 0 does not.
bool blank(const engine::Value& v) {
  return v.isNull() || !v.isValid() ||
         (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty());
}

// A field that may be left empty writes null when it is.
engine::Value writtenValue(const Written& w, const engine::Value& v) {
  // The blank test has to come first: storedValue would turn an empty whole number into 0 and lose
  // the null.
  return w.nullable && blank(v) ? engine::Value() : storedValue(w.type, v);
}

}  // namespace

QStringList writtenColumns(const FormSpec& form) {
  QStringList out;
  for (const auto& w : written(form)) out << w.column;
  return out;
}

// Names, placeholders and parameters grow in the same pass, so the nth value belongs to the nth
// column. A column the record lacks arrives as an invalid value and is stored as a blank one.
FormStatement insertStatement(const FormSpec& form, const Record& record) {
  FormStatement st;
  QStringList names, values;
  for (const auto& w : written(form)) {
    names << bracketed(w.column);
    values << u':' + w.param;
    st.params.append({w.param, writtenValue(w, record.value(w.column))});
  }
  st.sql = QStringLiteral("insert into ") + bracketed(form.table) + QStringLiteral(" (") +
           names.join(u',') + QStringLiteral(") values(") + values.join(u',') + u')';
  return st;
}

// The key comes from the argument, not from the record, and is never among the columns set. Its
// parameter is appended last, as in "update [T] set [A]=:a where [编号]=:bh".
FormStatement updateStatement(const FormSpec& form, const Record& record,
                              const engine::Value& key) {
  FormStatement st;
  QStringList sets;
  for (const auto& w : written(form)) {
    if (w.column == form.keyColumn) continue;
    sets << bracketed(w.column) + QStringLiteral("=:") + w.param;
    st.params.append({w.param, writtenValue(w, record.value(w.column))});
  }
  // The row is found by its key as it was loaded, untrimmed.
  const QString k = keyParam(form);
  const engine::ColumnType type = keyType(form);
  st.params.append({k, type == engine::ColumnType::Text ? engine::Value(key.toString())
                                                        : storedValue(type, key)});
  st.sql = QStringLiteral("update ") + bracketed(form.table) + QStringLiteral(" set ") +
           sets.join(u',') + QStringLiteral(" where ") + bracketed(form.keyColumn) +
           QStringLiteral("=:") + k;
  return st;
}

// Blank is settled before conversion in each case but yes/no, because what blank means depends on
// the type: empty text, 0 or null. Throws for a money text that does not parse.
engine::Value storedValue(engine::ColumnType type, const engine::Value& v) {
  using engine::ColumnType;
  switch (type) {
    case ColumnType::Text:
    case ColumnType::Unknown:
      return blank(v) ? QString() : engine::toColumnType(v, ColumnType::Text).toString().trimmed();
    case ColumnType::Integer:
      if (blank(v)) return qint64(0);
      return engine::toColumnType(v, type);
    case ColumnType::Decimal:
      // A lone "." is what a decimal box holds when typing stopped after the point; it counts as 0
      // instead of going to the conversion.
      if (blank(v) || (v.typeId() == QMetaType::QString && v.toString().trimmed() == u'.'))
        return 0.0;
      return engine::toColumnType(v, type);
    case ColumnType::Money: {
      if (blank(v)) return 0.0;
      if (v.typeId() == QMetaType::QString) {
        // Text is parsed straight to cents, without passing through a double.
        const auto cents = money::parse(v.toString());
        if (!cents)
          throw engine::EngineError(QStringLiteral("“%1”不是有效的金额").arg(v.toString()));
        return money::toDouble(*cents);
      }
      // A value that is not text goes to whole cents and back, so no fraction of a cent reaches
      // the column.
      return money::toDouble(money::fromDouble(engine::toColumnType(v, type).toDouble()));
    }
    case ColumnType::Date:
    case ColumnType::DateTime:
      // An empty date box gives an invalid date: null, as an empty text.
      if (blank(v) || (v.typeId() == QMetaType::QDate && !v.toDate().isValid()))
        return engine::Value();
      // The engine's function of the same name, with the arguments the other way round; the
      // qualifier keeps this from being a call to itself.
      return engine::storedValue(v, type);
    case ColumnType::Bool:
      return engine::toColumnType(v, type);
  }
  return v;
}

namespace {

// The declared types a kind of field can write.
bool fits(const FieldSpec& f, engine::ColumnType type) {
  using engine::ColumnType;
  switch (f.kind) {
    case FieldKind::WholeNumber:
      return type == ColumnType::Integer;
    case FieldKind::Money:
    case FieldKind::Computed:
      return type == ColumnType::Money;
    case FieldKind::Decimal:
      return type == ColumnType::Decimal;
    case FieldKind::Date:
      return type == ColumnType::Date;
    case FieldKind::DateAndTime:
      return type == ColumnType::DateTime;
    case FieldKind::Check:
      // Texts for checked and unchecked need a text column; without them the box needs a yes/no
      // column.
      return f.checkedText.isEmpty() ? type == ColumnType::Bool : type == ColumnType::Text;
    case FieldKind::Label:
      return true;  // shows the column's value as text
    default:
      // Text, remarks, the choose-only lists, several-line texts and photos all need a text
      // column.
      return type == ColumnType::Text;
  }
}

// Exact match; null when the table has no such column. The pointer is into t.
const logic::ColumnDef* columnOf(const logic::TableDef& t, const QString& name) {
  for (const auto& c : t.columns)
    if (c.name == name) return &c;
  return nullptr;
}

// Takes ASCII names that start with a letter or underscore: "values(:cphm,:rq)" gives cphm and rq.
// A parameter named otherwise is not found whole, and checkStatement then reports it.
QSet<QString> statementParams(const QString& sql) {
  static const QRegularExpression param(QStringLiteral(":([A-Za-z_][A-Za-z0-9_]*)"));
  QSet<QString> out;
  for (const auto& m : param.globalMatch(sql)) out << m.captured(1);
  return out;
}

// Compares both ways: a placeholder without a value, and a value without a placeholder.
void checkStatement(const QString& where, const FormStatement& st, QStringList* problems) {
  QSet<QString> given;
  for (const auto& p : st.params) given << p.first;
  for (const QString& p : statementParams(st.sql))
    if (!given.contains(p)) *problems << where + QStringLiteral(": 参数 :%1 没有值").arg(p);
  for (const QString& p : given)
    if (!statementParams(st.sql).contains(p))
      *problems << where + QStringLiteral(": 参数 %1 不在语句中").arg(p);
}

// Appends each finding and goes on, so one run shows as many as possible. It gives up early only
// where later checks have nothing to stand on: no table, or no key column for the statements.
void checkForm(const FormSpec& form, const TtovikDMForm* dm, QStringList* problems) {
  const QString name = form.window ? QString::fromLatin1(form.window->className()) : form.caption;
  auto problem = [&](const QString& text) { *problems << name + QStringLiteral(": ") + text; };
  if (!form.window) problem(QStringLiteral("没有窗口类"));
  const logic::TableDef* table = nullptr;
  for (const auto& t : logic::schemaTables())
    if (t.name == form.table) table = &t;
  if (!table) {
    problem(QStringLiteral("表“%1”不存在").arg(form.table));
    return;
  }
  const logic::ColumnDef* key = columnOf(*table, form.keyColumn);
  if (!key) problem(QStringLiteral("键列“%1”不存在").arg(form.keyColumn));
  // Without a field the insert would leave this key out, and no auto-number would fill it.
  if (key && !form.keyField() && !isAutoNumber(*key))
    problem(QStringLiteral("键列“%1”既非自动编号也无字段").arg(form.keyColumn));
  if (dm && form.dataset && !(dm->*form.dataset).commandText().contains(bracketed(form.table)))
    problem(QStringLiteral("数据集不读表“%1”").arg(form.table));

  QSet<QString> columns, params, names;
  // The update binds the key's parameter beside the fields' own, so no field may take that name. A
  // key that is a field brings its parameter in the loop below.
  if (!form.keyField()) params << form.keyParam;
  // A form without tabs still has page 0, so there page 1 is already an error.
  const int pages = std::max(1, int(form.tabs.size()));
  QSet<int> photoPages;
  for (const auto& f : form.fields) {
    auto fieldProblem = [&](const QString& text) {
      problem(f.column + QStringLiteral(": ") + text);
    };
    if (f.page < 0 || f.page >= pages) fieldProblem(QStringLiteral("页不存在"));
    if (f.kind == FieldKind::Photo) {
      if (photoPages.contains(f.page)) fieldProblem(QStringLiteral("一页只能有一张照片"));
      photoPages << f.page;
    }
    if (f.shownOnly) {
      // Only shown: no column, no parameter, nothing typed.
      if (f.kind != FieldKind::Label) fieldProblem(QStringLiteral("只有显示字段可以不写入"));
      if (columnOf(*table, f.column)) fieldProblem(QStringLiteral("显示字段与列同名"));
      if (names.contains(f.name())) fieldProblem(QStringLiteral("对象名重复"));
      names << f.name();
      continue;
    }
    const logic::ColumnDef* c = columnOf(*table, f.column);
    if (!c) {
      fieldProblem(QStringLiteral("列不存在"));
      continue;
    }
    if (columns.contains(f.column)) fieldProblem(QStringLiteral("列重复"));
    columns << f.column;
    // Shown-only and written fields share this set, as their boxes share one window.
    if (names.contains(f.name())) fieldProblem(QStringLiteral("对象名重复"));
    names << f.name();
    if (f.param.isEmpty()) fieldProblem(QStringLiteral("没有参数名"));
    if (params.contains(f.param)) fieldProblem(QStringLiteral("参数名“%1”重复").arg(f.param));
    params << f.param;
    if (!fits(f, engine::columnTypeFromDecl(c->type)))
      fieldProblem(QStringLiteral("字段类型与列类型“%1”不符").arg(c->type));
    // FieldKind::Computed passes without the flag; this is about fields described computed().
    if (f.computedValue && f.kind != FieldKind::WholeNumber && f.kind != FieldKind::Decimal &&
        f.kind != FieldKind::Money)
      fieldProblem(QStringLiteral("只有数字字段可以计算"));
    if (f.kind == FieldKind::WholeNumber && f.minimum > f.maximum)
      fieldProblem(QStringLiteral("范围为空"));
    if (f.nullableDate && f.kind != FieldKind::Date && f.kind != FieldKind::DateAndTime &&
        f.kind != FieldKind::WholeNumber)
      fieldProblem(QStringLiteral("只有日期和整数可以为空"));
    if (!f.required.isEmpty() && (f.isComputed() || f.kind == FieldKind::Photo ||
                                  f.kind == FieldKind::Label || f.kind == FieldKind::Check))
      fieldProblem(QStringLiteral("必填字段不能输入"));
    // A money box always shows an amount ("0.00" at the least): never empty.
    if (!f.required.isEmpty() && f.kind == FieldKind::Money)
      fieldProblem(QStringLiteral("金额字段总有值，不能必填"));
    if (f.kind == FieldKind::FixedChoice && f.choices.isEmpty())
      fieldProblem(QStringLiteral("没有选项"));
    if (f.kind == FieldKind::LookupChoice) {
      const logic::TableDef* list = nullptr;
      for (const auto& t : logic::schemaTables())
        if (t.name == f.listTable) list = &t;
      if (!list || !columnOf(*list, f.listColumn))
        fieldProblem(QStringLiteral("列表“%1”.“%2”不存在").arg(f.listTable, f.listColumn));
    }
  }
  if (!key) return;
  // An empty record is enough, since only the parameter names are compared and not the values.
  checkStatement(name + QStringLiteral(" insert"), insertStatement(form, {}), problems);
  checkStatement(name + QStringLiteral(" update"), updateStatement(form, {}, engine::Value()),
                 problems);
}

}  // namespace

// Two descriptions of one window class are reported once for each repeat; a missing class is left
// to checkForm. Without dm the dataset check is skipped. The pointers in forms must not be null.
QStringList formSpecProblems(const std::vector<const FormSpec*>& forms, const TtovikDMForm* dm) {
  QStringList problems;
  QSet<const QMetaObject*> windows;
  for (const FormSpec* f : forms) {
    if (f->window && windows.contains(f->window))
      problems << QString::fromLatin1(f->window->className()) + QStringLiteral(": 描述重复");
    windows << f->window;
    checkForm(*f, dm, &problems);
  }
  return problems;
}
