// Report rendering: a 10,000-row list of 8 Chinese text columns laid out and
// written to PDF, in pages per second.
//   bench_report [--benchmark_* options]
// report_layout        the renderer's page model alone
// report_pdf           layout and PDF file, as "另存为PDF" does it
// bare_qt_pdf          the same rectangles and texts drawn straight onto a
//                      QPdfWriter writing a file, by a bare Qt loop, texts
//                      at a baseline point: the reference of the ratio
// bare_qt_pdf_rect     the same with each text laid out in its cell
//                      rectangle by QPainter::drawText(QRectF, flags)
// fuel_list_pdf        the printed fuel list over 100,000 rows with its
//                      sums, laid out and written to PDF
#include <benchmark/benchmark.h>

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include "costs/costreports.h"
#include "reports/render/output.h"
#include "reports/render/renderer.h"

namespace {

constexpr int kRows = 10000;
constexpr int kColumns = 8;

const char* const kHeadings[kColumns] = {"派车单号", "车牌号码", "驾驶员",   "用车部门",
                                         "用车人",   "目的地",   "出车原因", "备注"};

reports::ReportLayout layout() {
  reports::ReportLayout l;
  l.name = QStringLiteral("出车统计表");
  l.title.text = QStringLiteral("Lumora运输公司出车统计表");
  for (const char* h : kHeadings)
    l.columns.push_back({QString::fromUtf8(h), QString::fromUtf8(h), 23.8});
  return l;
}

const reports::PlainRows& rows() {
  static const reports::PlainRows r = [] {
    QStringList fields;
    for (const char* h : kHeadings) fields << QString::fromUtf8(h);
    reports::PlainRows out(fields,
                           std::vector<engine::ColumnType>(kColumns, engine::ColumnType::Text));
    const QStringList people{QStringLiteral("张三"), QStringLiteral("李四"), QStringLiteral("王五"),
                             QStringLiteral("赵六")};
    const QStringList places{QStringLiteral("北京市海淀区"), QStringLiteral("天津港"),
                             QStringLiteral("石家庄"), QStringLiteral("首都机场")};
    for (int i = 0; i < kRows; ++i)
      out.addRow({QStringLiteral("PC%1").arg(i, 6, 10, QLatin1Char('0')),
                  QStringLiteral("京A%1").arg(10000 + i % 500), people[i % 4],
                  QStringLiteral("办公室"), people[(i + 1) % 4], places[i % 4],
                  QStringLiteral("送货上门"), QStringLiteral("第%1次").arg(i)});
    return out;
  }();
  return r;
}

void reportPages(benchmark::State& state, size_t pages) {
  state.counters["pages"] = double(pages);
  state.counters["pages_per_s"] =
      benchmark::Counter(double(pages), benchmark::Counter::kIsIterationInvariantRate);
}

void report_layout(benchmark::State& state) {
  const reports::ReportLayout l = layout();
  size_t pages = 0;
  for (auto _ : state) {
    const reports::RenderedReport r = reports::render(l, rows());
    pages = r.pages.size();
    benchmark::DoNotOptimize(r.pages.data());
  }
  reportPages(state, pages);
}

void report_pdf(benchmark::State& state) {
  const reports::ReportLayout l = layout();
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("出车统计表.pdf"));
  size_t pages = 0;
  for (auto _ : state) {
    const reports::RenderedReport r = reports::render(l, rows());
    QString why;
    if (!reports::writePdf(r, path, &why)) state.SkipWithError(why.toStdString().c_str());
    pages = r.pages.size();
  }
  reportPages(state, pages);
}

// The same page grid drawn directly: no page model, no clipping. Texts
// at a baseline point (the leanest way Qt offers), or laid out in their
// cell rectangles by Qt.
void barePdf(benchmark::State& state, bool inRect) {
  const reports::ReportLayout l = layout();
  const double rowMm = 6.6;
  const int perPage = int((297 - 20 - 6.6) / rowMm);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("bare.pdf"));
  size_t pages = 0;
  for (auto _ : state) {
    // A file, as the report is written: like with like.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) state.SkipWithError("cannot write the PDF file");
    QPdfWriter writer(&file);
    writer.setResolution(600);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    QPainter p(&writer);
    const double dots = 600 / 25.4;
    const QFont font = reports::reportFont({});
    p.setFont(font);
    QPen pen(Qt::black);
    pen.setWidthF(0.2 * dots);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    pages = 0;
    for (int row = 0; row < kRows;) {
      if (pages++ > 0) writer.newPage();
      double y = 10;
      for (int k = -1; k < perPage && row < kRows; ++k) {
        double x = 10;
        for (int c = 0; c < kColumns; ++c) {
          const QRectF cell(x * dots, y * dots, 23.8 * dots, rowMm * dots);
          p.drawRect(cell);
          const QString text = k < 0 ? l.columns[size_t(c)].heading : rows().displayText(row, c);
          if (inRect)
            p.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, text);
          else
            p.drawText(QPointF((x + 0.8) * dots, (y + 4.7) * dots), text);
          x += 23.8;
        }
        if (k >= 0) ++row;
        y += rowMm;
      }
    }
    p.end();
    file.close();
    benchmark::DoNotOptimize(file.size());
  }
  reportPages(state, pages);
}

BENCHMARK(report_layout)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(report_pdf)->Unit(benchmark::kMillisecond)->Iterations(3);
void bare_qt_pdf(benchmark::State& state) {
  barePdf(state, false);
}

void bare_qt_pdf_rect(benchmark::State& state) {
  barePdf(state, true);
}

// The fuel list as the cost register prints it, its two sums included.
void fuel_list_pdf(benchmark::State& state) {
  const reports::ReportLayout l = costs::listReportLayout(2);
  static const reports::PlainRows fuel = [] {
    reports::PlainRows out(
        {QStringLiteral("日期"), QStringLiteral("车牌号码"), QStringLiteral("金额"),
         QStringLiteral("用油量"), QStringLiteral("备注")},
        {engine::ColumnType::Date, engine::ColumnType::Text, engine::ColumnType::Money,
         engine::ColumnType::Decimal, engine::ColumnType::Text});
    for (int i = 0; i < 100000; ++i)
      out.addRow({QDate(2025, 1, 1).addDays(i % 700), QStringLiteral("京A%1").arg(10000 + i % 500),
                  100 + (i % 400) * 1.25, 20 + (i % 60) * 0.5, QString()});
    return out;
  }();
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("加油费用统计表.pdf"));
  size_t pages = 0;
  for (auto _ : state) {
    const reports::RenderedReport r = reports::render(l, fuel);
    QString why;
    if (!reports::writePdf(r, path, &why)) state.SkipWithError(why.toStdString().c_str());
    pages = r.pages.size();
  }
  reportPages(state, pages);
}

BENCHMARK(bare_qt_pdf)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(fuel_list_pdf)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(bare_qt_pdf_rect)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
