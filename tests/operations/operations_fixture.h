#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "kit/choices.h"
#include "kit/kitwindows.h"
#include "kit/registerwindow.h"
#include "operations/operationswindows.h"
#include "support/fixture.h"

using Windows = testsupport::WindowsOf<KitWindows, OperationsWindows>;

// Two vehicles and two drivers; the windows of the vehicle operations.
class OperationsTest : public testsupport::AppTestWith<::Windows> {
 protected:
  void SetUp() override {
    app.exec(QStringLiteral("insert into [车辆档案] ([车牌号码]) values('京A1'),('沪B2')"));
    app.exec(QStringLiteral("insert into [驾驶人员] ([姓名]) values('张三'),('李四')"));
  }
  Windows& w() { return app.windows(); }

  // Opens a register and runs step while it is shown.
  void inRegister(RegisterWindow* reg, const std::function<void()>& step) {
    app.doubles.modal.then([step](QDialog*) { step(); });
    reg->openRegister();
  }
  // Runs step while a form is shown.
  void whileShown(const std::function<void()>& step) {
    app.doubles.modal.then([step](QDialog*) { step(); });
  }
  static void click(QWidget* b) { QTest::mouseClick(b, Qt::LeftButton); }
  static QLineEdit* edit(QWidget* box) { return qobject_cast<QLineEdit*>(box); }
  static QComboBox* list(QWidget* box) { return qobject_cast<QComboBox*>(box); }
  static int shownRows(RegisterWindow* reg) { return reg->grid()->model()->rowCount(); }
  // A column of the register's grid, row by row.
  static QStringList gridColumn(RegisterWindow* reg, const QString& column) {
    QStringList out;
    auto* m = reg->grid()->model();
    int c = 0;
    while (c < m->columnCount() && m->headerData(c, Qt::Horizontal).toString() != column) ++c;
    for (int r = 0; r < m->rowCount(); ++r) out << m->index(r, c).data().toString();
    return out;
  }
  // The message shown last, and whether it carried the error icon.
  QString lastMessage() const { return app.doubles.messages.lastText(); }
  platform::Icon lastIcon() const { return app.doubles.messages.shown.last().icon; }
};
