// One whole process for timing from outside (farm-bench) beside the shell:
//   bench_operations_process FILE TODAY open
//   bench_operations_process FILE TODAY register PLATE
//   bench_operations_process FILE TODAY save
//   bench_operations_process FILE TODAY lookup SLIP
//   bench_operations_process FILE TODAY violations PLATE DRIVER
//   bench_operations_process FILE TODAY returnlist FROM PDF
//   bench_operations_process FILE TODAY dispatchlist
// open: the dispatch register's open-register sequence alone (its default
// month), the grid painted.
// register: the dispatch register's open-register sequence (its default
// month), then "查询" over TODAY's month for one plate, the grid painted.
// save: the register opened, then a new dispatch saved through the entry
// form (duplicate check, insert, the register reopened with its filter).
// lookup: the return form's lookup of SLIP when its box is left, with the
// check for an earlier return of that slip.
// violations: the violation register's open-register sequence, then "查询"
// over TODAY's month for one plate and one driver.
// returnlist: the return register narrowed to FROM..TODAY, its list rendered
// and written to PDF; prints the pages and the summary box's text.
// dispatchlist: the dispatch register over every row since 2000, its list
// rendered and the preview shown (closed as soon as it is up).
// The key is the default key; it is never printed.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>
#include <cstdio>

#include "engine/error.h"
#include "kit/choices.h"
#include "kit/tovikDM.h"
#include "logic/settings.h"
#include "operations/ccdj.h"
#include "operations/ccdjreport.h"
#include "operations/ccjl.h"
#include "operations/hcdj.h"
#include "operations/hcdjreport.h"
#include "operations/hcjl.h"
#include "operations/wzjl.h"
#include "platform/testing.h"
#include "reports/render/output.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  const QDate today = args.size() >= 3 ? QDate::fromString(args[1], engine::kDateFormat) : QDate();
  if (!today.isValid()) {
    std::fprintf(stderr, "usage: bench_operations_process FILE TODAY register|save|lookup [ARG]\n");
    return 2;
  }
  const QString what = args[2];
  const QString arg = args.value(3);
  const QString arg2 = args.value(4);
  platform::testing::Doubles doubles;
  doubles.clock.time = QDateTime(today, QTime(12, 0));
  logic::Settings settings(QString{});
  TtovikDMForm dm;
  Session session;
  AppContext ctx{dm, session, logic::ProgramPaths::fromExecutable(args[0]), settings, {}};
  int shown = 0;
  try {
    dm.connect(args[0], settings.databaseKey());
    if (what == QLatin1String("violations")) {
      TwzjlForm reg(ctx);
      doubles.modal.then([&](QDialog*) {
        reg.repaint();
        QApplication::processEvents();
        reg.plateList()->setCurrentIndex(reg.plateList()->findText(arg));
        reg.queryList(0)->setCurrentIndex(reg.queryList(0)->findText(arg2));
        reg.runQuery();
        reg.repaint();
        QApplication::processEvents();
        shown = reg.grid()->model()->rowCount();
        reg.close();
      });
      reg.openRegister();
    } else if (what == QLatin1String("returnlist")) {
      ThcjlForm reg(ctx);
      ThcdjreportForm list(ctx);
      doubles.modal.then([&](QDialog*) {
        reg.startDate()->setDate(QDate::fromString(arg, engine::kDateFormat));
        reg.endDate()->setDate(today);
        reg.runQuery();
        const reports::RenderedReport r = list.render(reg.dataset());
        QString why;
        if (!reports::writePdf(r, arg2, &why)) std::fprintf(stderr, "%s\n", why.toUtf8().data());
        for (const auto& item : r.pages.back().items)
          if (item.role == reports::PageItem::Role::Summary)
            std::printf("%s\n", item.text.toUtf8().constData());
        std::printf("pages %d\n", int(r.pages.size()));
        shown = reg.grid()->model()->rowCount();
        reg.close();
      });
      reg.openRegister();
    } else if (what == QLatin1String("dispatchlist")) {
      TccjlForm reg(ctx);
      TccdjreportForm list(ctx);
      reg.setReport(&list);
      doubles.modal.then([&](QDialog*) {
        reg.startDate()->setDate(QDate(2000, 1, 1));
        reg.endDate()->setDate(today);
        reg.runQuery();
        doubles.modal.then([&](QDialog* preview) {
          QApplication::processEvents();
          preview->close();
        });
        reg.button(QStringLiteral("打印"))->click();
        shown = reg.grid()->model()->rowCount();
        reg.close();
      });
      reg.openRegister();
    } else if (what == QLatin1String("lookup")) {
      ThcdjForm form(ctx);
      doubles.modal.then([&](QDialog*) {
        auto* slip = qobject_cast<QLineEdit*>(form.field(QStringLiteral("派车单号")));
        slip->setText(arg);
        form.field(QStringLiteral("回车里程"))->setFocus();
        shown = form.shown(QStringLiteral("车牌号码")).isEmpty() ? 0 : 1;
        form.close();
      });
      form.prepareAdd(CallerMode::Register);
      form.showForm();
    } else {
      TccjlForm reg(ctx);
      TccdjForm form(ctx);
      reg.setEntryForm(&form);
      form.setRegister(&reg);
      doubles.modal.then([&](QDialog*) {
        reg.repaint();
        QApplication::processEvents();
        if (what == QLatin1String("open")) {
          // The opening alone.
        } else if (what == QLatin1String("register")) {
          reg.startDate()->setDate(QDate(today.year(), today.month(), 1));
          reg.endDate()->setDate(today);
          reg.plateList()->setCurrentIndex(reg.plateList()->findText(arg));
          reg.runQuery();
        } else {
          form.prepareAdd(CallerMode::Register);
          selectChoice(qobject_cast<QComboBox*>(form.field(QStringLiteral("车牌号码"))),
                       plateNames(dm).value(0));
          selectChoice(qobject_cast<QComboBox*>(form.field(QStringLiteral("驾驶员"))),
                       driverNames(dm).value(0));
          qobject_cast<QLineEdit*>(form.field(QStringLiteral("派车单号")))
              ->setText(QStringLiteral("BENCH-") +
                        QString::number(QDateTime::currentMSecsSinceEpoch()));
          if (!form.save()) std::fprintf(stderr, "not saved\n");
        }
        reg.repaint();
        QApplication::processEvents();
        shown = reg.grid()->model()->rowCount();
        reg.close();
      });
      reg.openRegister();
    }
  } catch (const engine::EngineError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  for (const auto& m : doubles.messages.shown)
    std::fprintf(stderr, "message: %s\n", m.text.toUtf8().constData());
  std::printf("%d\n", shown);
  return 0;
}
