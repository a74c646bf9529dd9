#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "costs/costforms.h"
#include "costs/costkinds.h"
#include "costs/costswindows.h"
#include "costs/fydj.h"
#include "kit/kitwindows.h"
#include "support/fixture.h"

using Windows = testsupport::WindowsOf<KitWindows, CostsWindows>;

// The cost register and its forms over a data file with three vehicles.
class CostsTest : public testsupport::AppTestWith<Windows> {
 protected:
  void SetUp() override {
    app.exec(
        QStringLiteral("insert into [车辆档案] ([车牌号码]) values('京A1'),('沪B2'),('粤C3')"));
  }
  TfydjForm* reg() { return app.windows().fydj; }
  CostForm* form(int code) { return app.windows().form(code); }
  // Opens the register of a type and runs step while it is shown.
  void inRegister(int code, const std::function<void()>& step) {
    app.doubles.modal.then([step](QDialog*) { step(); });
    reg()->openType(code);
  }
  // Opens the type's entry form by a register button and runs step in it.
  void inForm(int /*code*/, const QString& button, const std::function<void()>& step) {
    app.doubles.modal.then([step](QDialog*) { step(); });
    QTest::mouseClick(reg()->button(button), Qt::LeftButton);
  }
  QLineEdit* edit(int code, const QString& column) {
    return qobject_cast<QLineEdit*>(form(code)->field(column));
  }
  QComboBox* plate(int code) {
    return qobject_cast<QComboBox*>(form(code)->field(QStringLiteral("车牌号码")));
  }
  void clickOk(int code) {
    QTest::mouseClick(form(code)->findChild<QPushButton*>(QStringLiteral("确定")), Qt::LeftButton);
  }
  int shownRows() { return reg()->grid()->model()->rowCount(); }
  QString table(int code) { return costs::costKind(code).form.table; }
  // A cost row of a table's amount column; a refuelling; a mileage
  // registration.
  void cost(const char* table, const char* column, const char* date, const char* plate,
            double amount) {
    app.exec(QStringLiteral("insert into [%1] ([日期],[车牌号码],[%2]) values(:d,:p,:a)")
                 .arg(QString::fromUtf8(table), QString::fromUtf8(column)),
             {{QStringLiteral("d"), QString::fromUtf8(date)},
              {QStringLiteral("p"), QString::fromUtf8(plate)},
              {QStringLiteral("a"), amount}});
  }
  void fuel(const char* date, const char* plate, double amount, double litres) {
    app.exec(QStringLiteral("insert into [燃料费用] ([日期],[车牌号码],[金额],[用油量]) "
                            "values(:d,:p,:a,:l)"),
             {{QStringLiteral("d"), QString::fromUtf8(date)},
              {QStringLiteral("p"), QString::fromUtf8(plate)},
              {QStringLiteral("a"), amount},
              {QStringLiteral("l"), litres}});
  }
  void mileage(const char* date, const char* plate, qint64 km) {
    app.exec(QStringLiteral("insert into [公里数登记] ([登记日期],[车牌号码],[本月里程]) "
                            "values(:d,:p,:k)"),
             {{QStringLiteral("d"), QString::fromUtf8(date)},
              {QStringLiteral("p"), QString::fromUtf8(plate)},
              {QStringLiteral("k"), km}});
  }
  // The rows of a type's table, by 编号.
  engine::ResultSet stored(int code) {
    return app.rows(QStringLiteral("select * from [%1] order by [编号]").arg(table(code)));
  }
};
