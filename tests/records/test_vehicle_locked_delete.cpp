// A vehicle delete whose COMMIT fails (another connection reads the file):
// the error is shown and the register still lists what the file holds.
#include <gtest/gtest.h>

#include <QTest>
#include <QToolButton>

#include "engine/connection.h"
#include "kit/registerwindow.h"
#include "logic/schema.h"
#include "records/clda.h"
#include "records/records_fixture.h"

namespace {

using LockedDeleteTest = testsupport::WindowsTest;

TEST_F(LockedDeleteTest, AFailedCommitKeepsTheVehicleInFileAndGrid) {
  for (const char* p : {"京A1", "京A2"})
    app.exec(QStringLiteral("insert into [车辆档案] ([车牌号码]) values(:p)"),
             {{QStringLiteral("p"), QString::fromUtf8(p)}});
  for (const QString& t : logic::movementTables())
    app.exec(QStringLiteral("insert into [") + t + QStringLiteral("] ([车牌号码]) values('京A1')"));

  // A reader on a second connection holds its shared lock until the end.
  engine::Connection reader;
  reader.connect(app.folder.paths.dataFile(), app.folder.key());
  reader.execute(QStringLiteral("begin"));
  reader.select(QStringLiteral("select count(*) from [车辆档案]"));

  TcldaForm* reg = app.windows().clda;
  app.doubles.modal.then([&](QDialog*) {
    ASSERT_EQ(reg->dataset().recordCount(), 2);
    app.doubles.messages.answerNext(true);
    QTest::mouseClick(reg->button(QStringLiteral("删除")), Qt::LeftButton);
    ASSERT_EQ(app.doubles.messages.shown.size(), 2);  // the question, then the error
    EXPECT_EQ(app.doubles.messages.shown.last().icon, platform::Icon::Error);
    // The grid shows both vehicles, as the file holds them.
    EXPECT_EQ(reg->grid()->model()->rowCount(), 2);
    EXPECT_EQ(reg->dataset().fieldText(QStringLiteral("车牌号码")), QStringLiteral("京A1"));
    reg->close();
  });
  reg->openRegister();
  reader.execute(QStringLiteral("rollback"));
  reader.disconnect();

  EXPECT_EQ(app.count(QStringLiteral("车辆档案")), 2);
  for (const QString& t : logic::movementTables()) EXPECT_EQ(app.count(t), 1) << t.toStdString();
}

}  // namespace
