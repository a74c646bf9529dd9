/*
 * Writes a driver's row with SQL assembled from the table definition. One loop builds the column,
 * value and assignment lists together and sets the parameters; the adding flag then decides which
 * lists are used.
 */
#include "records/drivers.h"

#include "kit/tovikDM.h"
#include "logic/schema.h"

const QStringList& driverColumns() {
  static const QStringList cols = [] {
    QStringList out;
    const auto& defs = logic::tableDef(QStringLiteral("驾驶人员")).columns;
    // Starts at 1 to leave out the first column, 编号, which is used only to find the row to update.
    for (size_t i = 1; i < defs.size(); ++i) out << defs[i].name;
    return out;
  }();
  return cols;
}

void writeDriver(TtovikDMForm& dm, const Record& driver, bool adding, qint64 id) {
  const QStringList& cols = driverColumns();
  engine::Dataset& q = dm.ADOQ_change;
  q.close();
  q.clearParams();
  QString names, values, sets;
  for (int i = 0; i < cols.size(); ++i) {
    // Matched to the columns by position: the 20 names must follow the schema's order, and a
    // column added there needs its name at the same place here.
    static const char* params[] = {"xm",   "xb",   "csrq", "mz",   "jg",   "sfzh", "xl",
                                   "byyx", "lxdh", "sj",   "jtzz", "rzsj", "jszh", "lzrq",
                                   "yxqx", "zjcx", "fzjg", "jl",   "bz",   "zp"};
    const QString p = QString::fromLatin1(params[i]);
    const QString sep = i ? QStringLiteral(",") : QString();
    names += sep + QStringLiteral("[") + cols[i] + QStringLiteral("]");
    values += sep + QStringLiteral(":") + p;
    sets += sep + QStringLiteral("[") + cols[i] + QStringLiteral("]=:") + p;
    const engine::Value v = driver.value(cols[i]);
    // Dates are recognised by value type or by column name, so an empty date box is also caught
    // and stored as null instead of empty text.
    if (v.typeId() == QMetaType::QDate || cols[i].endsWith(QStringLiteral("日期")) ||
        cols[i] == QStringLiteral("入职时间"))
      q.setParam(p, v.toDate().isValid() ? engine::Value(v.toDate()) : engine::Value());
    else
      q.setParam(p, v.toString().trimmed());
  }
  if (adding) {
    q.setCommandText(QStringLiteral("insert into [驾驶人员] (") + names +
                     QStringLiteral(") values(") + values + QStringLiteral(")"));
  } else {
    q.setCommandText(QStringLiteral("update [驾驶人员] set ") + sets +
                     QStringLiteral(" where [编号]=:bh"));
    // Only the update has this placeholder, so the insert must not set it.
    q.setParam(QStringLiteral("bh"), id);
  }
  q.execute();
}
