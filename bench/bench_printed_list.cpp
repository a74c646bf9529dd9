// One whole process: a printed list over a register's rows, from the end
// of the register's query to the first page of the print preview painted,
// beside the same page drawn by a bare Qt loop from the same rows:
//   bench_printed_list FILE TODAY dispatch|fuel [--from yyyy-MM-dd] [--bare]
// dispatch: the dispatch register (出车登记); fuel: the cost register's
// type 2 (燃料费用); each "查询" over FROM (default 2000-01-01) to TODAY,
// then "打印" up to the preview's first page painted. --bare: after the
// same query, a bare widget of the page's size (at the preview's zoom)
// paints the title, the ruled header and the first page's rows of the
// same columns, each cell's text the dataset's display text.
// Prints "rows N", "pages N" (ours), "first_page_ms T" from the query's end
// and "peak_kib K", the process's peak resident memory.
// The key is the default key; it is never printed.
#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <cstdio>

#include "costs/costreports.h"
#include "costs/fydj.h"
#include "engine/dataset.h"
#include "engine/error.h"
#include "kit/tovikDM.h"
#include "logic/settings.h"
#include "operations/ccdjreport.h"
#include "operations/ccjl.h"
#include "platform/testing.h"
#include "reports/mypreview.h"
#include "reports/render/renderer.h"

namespace {

// The first page of a list drawn straight from the rows.
class BarePage final : public QWidget {
 public:
  BarePage(const reports::ReportLayout& l, const engine::Dataset& ds) : l_(l), ds_(ds) {
    dots_ = logicalDpiX() / 25.4 * 0.66;
    setFixedSize(int(l.paperMm.width() * dots_), int(l.paperMm.height() * dots_));
    for (const auto& c : l.columns) fields_.push_back(ds.fieldIndex(c.field));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    QFont title = reports::reportFont(l_.title.font);
    title.setPointSizeF(title.pointSizeF() * 0.66);
    QFont cells = reports::reportFont(l_.detailFont);
    cells.setPointSizeF(cells.pointSizeF() * 0.66);
    const double left = l_.margins.left * dots_;
    double y = l_.margins.top * dots_;
    const double bottom = (l_.paperMm.height() - l_.margins.bottom) * dots_;
    p.setFont(title);
    p.drawText(QRectF(left, y, (l_.paperMm.width() - l_.margins.left - l_.margins.right) * dots_,
                      l_.title.heightMm * dots_),
               Qt::AlignCenter, l_.title.text);
    y += l_.title.heightMm * dots_;
    p.setFont(cells);
    const double h = l_.rowHeightMm * dots_;
    auto band = [&](auto text) {
      double x = left;
      for (size_t i = 0; i < l_.columns.size(); ++i) {
        const double w = l_.columns[i].widthMm * dots_;
        p.drawRect(QRectF(x, y, w, h));
        p.drawText(QPointF(x + 2, y + h * 0.72), text(i));
        x += w;
      }
      y += h;
    };
    band([&](size_t i) { return l_.columns[i].heading; });
    for (int r = 0; r < ds_.recordCount() && y + h <= bottom; ++r)
      band([&](size_t i) { return ds_.displayText(r, fields_[i]); });
  }

 private:
  const reports::ReportLayout& l_;
  const engine::Dataset& ds_;
  std::vector<int> fields_;
  double dots_ = 1;
};

long peakKib() {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  const QDate today = args.size() >= 3 ? QDate::fromString(args[1], engine::kDateFormat) : QDate();
  const QString what = args.value(2);
  if (!today.isValid() || (what != QLatin1String("dispatch") && what != QLatin1String("fuel"))) {
    std::fprintf(stderr,
                 "usage: bench_printed_list FILE TODAY dispatch|fuel [--from D] [--bare]\n");
    return 2;
  }
  const bool bare = args.contains(QStringLiteral("--bare"));
  const qsizetype fromAt = args.indexOf(QStringLiteral("--from"));
  const QDate from = fromAt > 0 ? QDate::fromString(args.value(fromAt + 1), engine::kDateFormat)
                                : QDate(2000, 1, 1);
  platform::testing::Doubles doubles;
  doubles.clock.time = QDateTime(today, QTime(12, 0));
  logic::Settings settings(QString{});
  TtovikDMForm dm;
  Session session;
  AppContext ctx{dm, session, logic::ProgramPaths::fromExecutable(args[0]), settings, {}};
  int rows = 0;
  int pages = 0;
  double ms = -1;
  QElapsedTimer t;
  try {
    dm.connect(args[0], settings.databaseKey());
    std::unique_ptr<RegisterWindow> reg;
    std::unique_ptr<ListReport> list;
    if (what == QLatin1String("dispatch")) {
      auto w = std::make_unique<TccjlForm>(ctx);
      list = std::make_unique<TccdjreportForm>(ctx);
      w->setReport(list.get());
      reg = std::move(w);
    } else {
      auto w = std::make_unique<TfydjForm>(ctx);
      list = std::make_unique<TrlfyreportForm>(ctx);
      w->setReport(2, list.get());
      reg = std::move(w);
    }
    doubles.modal.then([&](QDialog*) {
      reg->startDate()->setDate(from);
      reg->endDate()->setDate(today);
      reg->runQuery();
      rows = reg->dataset().recordCount();
      t.start();
      if (bare) {
        // Shown and painted as the preview is: shown, its events run, the
        // page painted once more.
        BarePage page(list->layout(), reg->dataset());
        page.show();
        QApplication::processEvents();
        page.repaint();
        ms = double(t.nsecsElapsed()) / 1e6;
      } else {
        doubles.modal.then([&](QDialog* d) {
          auto* preview = static_cast<TMavoPreview*>(d);
          preview->pageView()->widget()->repaint();
          ms = double(t.nsecsElapsed()) / 1e6;
          pages = preview->pageCount();
          preview->close();
        });
        reg->button(QStringLiteral("打印"))->click();
      }
      reg->close();
    });
    if (what == QLatin1String("dispatch"))
      reg->openRegister();
    else
      static_cast<TfydjForm*>(reg.get())->openType(2);
  } catch (const engine::EngineError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  for (const auto& m : doubles.messages.shown)
    std::fprintf(stderr, "message: %s\n", m.text.toUtf8().constData());
  std::printf("rows %d\npages %d\nfirst_page_ms %.1f\npeak_kib %ld\n", rows, pages, ms, peakKib());
  return 0;
}
