// Times the cost register switching between two cost types as the user
// does it with the window already made (warm): "费用登记" of one type,
// then of the other, each through TfydjForm::openType up to its grid
// painted. Beside it, the same rows shown by a kept bare dialog and grid
// over a data module of its own: the type's dataset closed, its default
// month filter set, opened, bound, widths set and painted.
//   bench_typeswitch [--runs R] [--from A] [--to B] file
// A and B are cost types (default 1, the 27-column repairs, and 2, fuel);
// the case printed for each is the switch into it.
#include <QApplication>
#include <QDialog>
#include <QVBoxLayout>
#include <cstdio>

#include "costs/costkinds.h"
#include "costs/fydj.h"
#include "inprocess.h"
#include "kit/datagrid.h"

namespace {

// The least a window can do to show a type's month: one kept dialog with
// one kept grid.
struct BareWindow {
  QDialog dialog;
  DataGrid* grid;
  BareWindow() : grid(new DataGrid(&dialog)) {
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(grid);
    dialog.resize(752, 486);
    dialog.show();
  }
  void show(TtovikDMForm& dm, int code, engine::Dataset*& shown) {
    const RegisterDescriptor& d = costs::costKind(code).reg;
    if (shown) shown->close();
    engine::Dataset& ds = dm.*(d.dataset);
    const QDate today = platform::today();
    ds.close();
    ds.setFilter(engine::Filter::range(
        d.dateColumn, QDate(today.year(), today.month(), 1).toString(engine::kDateFormat),
        today.toString(engine::kDateFormat)));
    ds.setFiltered(true);
    ds.open();
    grid->bind(&ds);
    grid->centreTitles();
    grid->setColumnWidths(d.widths);
    dialog.setWindowTitle(d.caption);
    grid->repaint();
    QApplication::processEvents();
    shown = &ds;
  }
};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  int runs = 15, from = 1, to = 2;
  QString file;
  const QStringList args = app.arguments().mid(1);
  for (int i = 0; i < args.size(); ++i) {
    if (args[i] == QStringLiteral("--runs") && i + 1 < args.size())
      runs = args[++i].toInt();
    else if (args[i] == QStringLiteral("--from") && i + 1 < args.size())
      from = args[++i].toInt();
    else if (args[i] == QStringLiteral("--to") && i + 1 < args.size())
      to = args[++i].toInt();
    else
      file = args[i];
  }
  if (file.isEmpty() || from < 1 || from > 10 || to < 1 || to > 10 || from == to) {
    std::fprintf(stderr, "usage: bench_typeswitch [--runs R] [--from A] [--to B] file\n");
    return 2;
  }
  BenchProgram program(file);
  auto& doubles = program.doubles;
  TtovikDMForm bareDm;
  bareDm.connect(file, program.settings.databaseKey());

  TfydjForm w(program.ctx);
  w.resize(752, 486);
  BareWindow bare;
  engine::Dataset* bareShown = nullptr;
  const int codes[2] = {from, to};
  std::vector<double> ours[2], kept[2];
  int rows[2] = {0, 0};
  // Interleaved rounds; the first round warms the window, the caches and
  // the page cache.
  for (int r = 0; r <= runs; ++r) {
    for (int i = 0; i < 2; ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      double took = 0;
      doubles.modal.then([&](QDialog*) {
        w.repaint();
        QApplication::processEvents();
        took = msSince(t0);
        rows[i] = w.grid()->model()->rowCount();
        w.close();
      });
      w.openType(codes[i]);
      const auto t1 = std::chrono::steady_clock::now();
      bare.show(bareDm, codes[i], bareShown);
      const double bareTook = msSince(t1);
      if (r > 0) {
        ours[i].push_back(took);
        kept[i].push_back(bareTook);
      }
    }
  }
  for (int i = 0; i < 2; ++i) {
    const double o = median(ours[i]), b = median(kept[i]);
    std::printf(
        "switch_to_type_%d: ours %.2f ms, kept bare window %.2f ms, ratio %.2f, "
        "%d rows shown, %d runs\n",
        codes[i], o, b, b > 0 ? o / b : 0.0, rows[i], runs);
  }
  return 0;
}
