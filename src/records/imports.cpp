/*
 * Pairs the three registers' imports with their entry forms' descriptions and adds a rule for a
 * row. A rule gets the row by reference: it either returns the column at fault with a message, or
 * returns an empty refusal and may have filled in values. The mileage rule shares its calculations
 * with the entry form, so both give the same readings.
 */
#include "records/imports.h"

#include "engine/filter.h"
#include "kit/tovikDM.h"
#include "records/cldasz.h"
#include "records/glsdjsz.h"
#include "records/jsrysz.h"
#include "records/vehicles.h"

namespace {

// Whether the drivers' archive holds a driver of this name and number, the
// texts compared as every filter compares them.
bool driverExists(TtovikDMForm& dm, const QString& name, const QString& number) {
  const QString from = QStringLiteral(" from [驾驶人员]");
  // The filter needs the column names and types before it can turn into SQL, so the query's shape
  // is fetched first.
  const engine::ResultSet shape =
      dm.mainADOC.describe(QStringLiteral("select [姓名],[身份证号]") + from);
  QString condition;
  engine::Params params;
  engine::Filter::all(
      {engine::Filter::cond(QStringLiteral("姓名"), engine::Filter::Op::Eq, name),
       engine::Filter::cond(QStringLiteral("身份证号"), engine::Filter::Op::Eq, number)})
      .bind(shape.columns, shape.types)
      ->toSql(&condition, &params);
  // A null result means that no row matched both conditions.
  return !dm.mainADOC
              .scalar(
                  QStringLiteral("select [姓名]") + from + QStringLiteral(" where ") + condition,
                  params)
              .isNull();
}

}  // namespace

ImportTarget vehicleImport() {
  ImportTarget t;
  t.caption = QStringLiteral("车辆档案");
  t.form = &TcldaszForm::description();
  t.rule = [](TtovikDMForm& dm, Record& r) -> RowRefusal {
    if (vehicleExists(dm, r.value(QStringLiteral("车牌号码")).toString()))
      return {QStringLiteral("车牌号码"), QStringLiteral("重复的车牌号码！")};
    return {};
  };
  return t;
}

ImportTarget driverImport() {
  ImportTarget t;
  t.caption = QStringLiteral("驾驶人员");
  t.form = &TjsryszForm::description();
  t.rule = [](TtovikDMForm& dm, Record& r) -> RowRefusal {
    if (driverExists(dm, r.value(QStringLiteral("姓名")).toString(),
                     r.value(QStringLiteral("身份证号")).toString()))
      return {QStringLiteral("姓名"),
              QStringLiteral("重复的驾驶人员：姓名和身份证号与已有的驾驶人员相同！")};
    return {};
  };
  return t;
}

ImportTarget mileageImport() {
  ImportTarget t;
  t.caption = QStringLiteral("公里数登记");
  t.form = &TglsdjszForm::description();
  t.rule = [](TtovikDMForm& dm, Record& r) -> RowRefusal {
    const QString start = QStringLiteral("月初里程数");
    // Only an empty start reading is derived; one given in the file is kept, even if it differs
    // from the last registration.
    if (r.value(start).toString().trimmed().isEmpty()) {
      const engine::Value latest = startReadingFor(
          dm, r.value(QStringLiteral("车牌号码")).toString(), r.value(QStringLiteral("登记日期")));
      r[start] = latest.isNull() ? QStringLiteral("0") : QString::number(latest.toLongLong());
    }
    // This also writes both readings and the distance back into the row. With an empty start, a
    // latest end reading of 12000 and an end of 12500, the row gets 12000, 12500 and 500; an end
    // of 11900 is refused.
    const QString refused = settleReadings(r);
    if (!refused.isEmpty()) return {QStringLiteral("月末里程数"), refused};
    return {};
  };
  return t;
}
