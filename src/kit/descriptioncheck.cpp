#include "kit/descriptioncheck.h"

#include "kit/registerwindow.h"
#include "kit/tovikDM.h"

namespace {

QString missing(const QString& what, const QString& column) {
  return what + QStringLiteral(" “") + column + QStringLiteral("” is not a column");
}

}  // namespace

QStringList registerProblems(TtovikDMForm& dm, const RegisterDescriptor& d) {
  QStringList out;
  if (!d.dataset) return {QStringLiteral("no dataset")};
  engine::Dataset& ds = dm.*(d.dataset);
  ds.open();
  const QStringList columns = ds.fieldNames();
  std::vector<engine::ColumnType> types;
  for (int i = 0; i < ds.fieldCount(); ++i) types.push_back(ds.fieldType(i));
  ds.close();
  const QString name = ds.name() + QStringLiteral(": ");
  if (d.widths.size() != columns.size())
    out << name +
               QStringLiteral("%1 widths for %2 columns").arg(d.widths.size()).arg(columns.size());
  auto need = [&](const QString& what, const QString& column) {
    const int i = int(columns.indexOf(column));
    if (i < 0) out << name + missing(what, column);
    return i;
  };
  if (d.query == RegisterDescriptor::Query::DateRange) {
    const int i = need(QStringLiteral("date column"), d.dateColumn);
    if (i >= 0) {
      const engine::ColumnType t = types[size_t(i)];
      const bool isDateTime = t == engine::ColumnType::DateTime;
      if (t != engine::ColumnType::Date && !isDateTime)
        out << name + QStringLiteral("date column “%1” holds no dates").arg(d.dateColumn);
      else if (isDateTime != d.dateTime)
        out << name + QStringLiteral("date column “%1”: time-of-day flag does not match its type")
                          .arg(d.dateColumn);
    }
    need(QStringLiteral("plate column"), d.plateColumn);
    for (const QueryList& q : d.queryLists) need(QStringLiteral("query list column"), q.column);
  } else {
    if (d.searchColumns.isEmpty()) out << name + QStringLiteral("no search columns");
    for (const QString& c : d.searchColumns) need(QStringLiteral("search column"), c);
  }
  if (!d.deleteRow && !ds.isEditable())
    out << name + QStringLiteral("deletes through a dataset without a declared table");
  return out;
}

QStringList reportProblems(const reports::ReportLayout& layout, const QStringList& columns) {
  QStringList out;
  for (const reports::Column& c : layout.columns)
    if (!columns.contains(c.field))
      out << layout.name + QStringLiteral(": ") + missing(QStringLiteral("field"), c.field);
  for (const auto& part : layout.summary.parts)
    if (!part.field.isEmpty() && !columns.contains(part.field))
      out << layout.name + QStringLiteral(": ") +
                 missing(QStringLiteral("summed field"), part.field);
  for (const auto& cell : layout.summary.cells)
    if (cell.kind == reports::SummaryCell::Kind::Sum && !columns.contains(cell.field))
      out << layout.name + QStringLiteral(": ") +
                 missing(QStringLiteral("summed field"), cell.field);
  return out;
}
