/*
 * Reads a statement's text with regular expressions to learn which column each parameter belongs
 * to. It first settles on a single table, then collects comparisons and assignments, then pairs an
 * insert's columns with its values.
 */
#include "engine/paramcolumns.h"

#include <QRegularExpression>

namespace engine {

ParamColumns paramColumns(const QString& sql) {
  static const QRegularExpression tables(
      QStringLiteral(R"((?:\binto|\bupdate|\bfrom|\bjoin)\s+\[([^\]]+)\])"),
      QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression compared(
      QStringLiteral(R"(\[([^\]]+)\]\s*(?:=|<>|<=|>=|<|>)\s*:([A-Za-z_][A-Za-z0-9_]*))"));
  static const QRegularExpression inserted(
      QStringLiteral(R"(insert\s+into\s+\[[^\]]+\]\s*\(([^)]*)\)\s*values\s*\(([^)]*)\))"),
      QRegularExpression::CaseInsensitiveOption);
  ParamColumns out;
  QString table;
  for (auto it = tables.globalMatch(sql); it.hasNext();) {
    const QString t = it.next().captured(1);
    // The same table may be named repeatedly in any case; a second, different one gives up with an
    // empty result.
    if (!table.isEmpty() && t.compare(table, Qt::CaseInsensitive) != 0) return {};
    table = t;
  }
  if (table.isEmpty()) return {};
  out.table = table;
  for (auto it = compared.globalMatch(sql); it.hasNext();) {
    const auto m = it.next();
    // A parameter used with several columns keeps the last one found.
    out.columnOf.insert(m.captured(2).toLower(), m.captured(1));
  }
  const auto m = inserted.match(sql);
  if (m.hasMatch()) {
    const QStringList columns = m.captured(1).split(u',');
    const QStringList values = m.captured(2).split(u',');
    for (qsizetype i = 0; i < columns.size() && i < values.size(); ++i) {
      QString c = columns[i].trimmed();
      const QString v = values[i].trimmed();
      // Only a bracketed column paired with a parameter counts: "([a],[b]) values(:x,1)" maps x to
      // a and skips the literal.
      if (!c.startsWith(u'[') || !c.endsWith(u']') || !v.startsWith(u':')) continue;
      c = c.mid(1, c.size() - 2);
      out.columnOf.insert(v.mid(1).toLower(), c);
    }
  }
  return out;
}

}  // namespace engine
