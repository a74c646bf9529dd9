#include "kit/choices.h"

#include "kit/tovikDM.h"

engine::Value lookupValue(TtovikDMForm& dm, const QString& sql, const engine::Params& params) {
  return dm.mainADOC.scalar(sql, params);
}

engine::Value lookupEqualText(TtovikDMForm& dm, const QString& table, const QString& what,
                              const QString& column, const QString& text) {
  // Table and column names come from the program's own descriptions; the
  // condition is the filter's own, its value a parameter.
  const QString from = QStringLiteral(" from [") + table + QStringLiteral("]");
  const engine::ResultSet shape =
      dm.mainADOC.describe(QStringLiteral("select [") + column + QStringLiteral("]") + from);
  QString condition;
  engine::Params params;
  engine::Filter::cond(column, engine::Filter::Op::Eq, text)
      .bind(shape.columns, shape.types)
      ->toSql(&condition, &params);
  return dm.mainADOC.scalar(QStringLiteral("select [") + what + QStringLiteral("]") + from +
                                QStringLiteral(" where ") + condition,
                            params);
}

QStringList columnValues(TtovikDMForm& dm, const QString& table, const QString& column) {
  // Table and column names come from the program's own fixed lists.
  engine::Dataset& list = dm.ADODS_list;
  list.close();
  list.clearParams();
  list.setCommandText(QStringLiteral("select [") + column + QStringLiteral("] from [") + table +
                      QStringLiteral("]"));
  list.open();
  QStringList out;
  out.reserve(list.recordCount());
  for (int r = 0; r < list.recordCount(); ++r) out << list.value(r, 0).toString();
  list.close();
  return out;
}

QStringList plateNames(TtovikDMForm& dm) {
  return columnValues(dm, QStringLiteral("车辆档案"), QStringLiteral("车牌号码"));
}

QStringList driverNames(TtovikDMForm& dm) {
  return columnValues(dm, QStringLiteral("驾驶人员"), QStringLiteral("姓名"));
}

void fillChoices(QComboBox* box, const QStringList& items) {
  box->clear();
  box->addItems(items);
  box->setCurrentIndex(-1);
}

void selectChoice(QComboBox* box, const QString& text) {
  box->setCurrentIndex(box->findText(text, Qt::MatchExactly));
}
