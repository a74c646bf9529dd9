// The text layer of the PDFs the program writes: saved from the preview and
// printed into a file, it reads back as the characters drawn.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

#include "reports/printing.h"
#include "reports/render/output.h"
#include "reports/render/renderer.h"

namespace {

using T = engine::ColumnType;

// Ideographs that share their glyphs with radicals in the CJK faces (车 with
// ⻋ U+2ECB, 里 with ⾥ U+2FA5), a run of them in the radicals' order (one
// range of the font's map), Latin digits between them and after Latin
// letters (which the CJK face shapes into glyphs of no character).
const char* const kCells[] = {"车辆",
                              "里程",
                              "日期",
                              "月",
                              "无",
                              "一丨丶丿乙亅二亠人儿入八",
                              "京A12345",
                              "2026年11月05日",
                              "LFV2A21K123456789",
                              "公交认字[2026]第01466号",
                              "PC000123 08:30:00"};
// Drawn in the interface's face, as the charts are: 胶 shares its glyph
// there with an Extension A character.
const char* const kPictureText = "车辆 胶 7";

std::shared_ptr<const QPicture> picture() {
  auto p = std::make_shared<QPicture>();
  {
    QPainter painter(p.get());
    painter.setFont(QApplication::font());
    painter.drawText(QPointF(10, 40), QString::fromUtf8(kPictureText));
  }
  p->setBoundingRect(QRect(0, 0, 200, 60));
  return p;
}

reports::RenderedReport report() {
  reports::ReportLayout l;
  l.name = QStringLiteral("车辆里程");
  l.title.text = QStringLiteral("车辆里程日期月无");  // bold
  l.columns = {{QStringLiteral("名称"), QStringLiteral("名称"), 80}};
  l.pictureItems.push_back({QRectF(100, 30, 60, 18), picture()});
  reports::PlainRows rows({QStringLiteral("名称")}, {T::Text});
  for (const char* c : kCells) rows.addRow({QString::fromUtf8(c)});
  return reports::render(l, rows);
}

struct Extracted {
  QString text;
  QString complaints;  // what pdftotext says about the file's structure
};

Extracted pdfText(const QString& path) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"),
          {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
  if (!p.waitForFinished(60000) || p.exitCode() != 0) return {{}, QStringLiteral("not read")};
  return {QString::fromUtf8(p.readAllStandardOutput()),
          QString::fromUtf8(p.readAllStandardError())};
}

TEST(ReportPdfText, SavedAndPrintedPdfReadBackAsTheCharactersDrawn) {
  QTemporaryDir dir;
  const reports::RenderedReport r = report();
  struct Case {
    const char* name;
    bool (*write)(const reports::RenderedReport&, const QString&, QString*);
  };
  const Case cases[] = {
      {"saved", reports::writePdf},
      {"printed into a file",
       [](const reports::RenderedReport& report, const QString& path, QString* why) {
         QPrinter printer(QPrinter::HighResolution);
         printer.setOutputFormat(QPrinter::PdfFormat);
         printer.setOutputFileName(path);
         reports::preparePrinter(printer, report);
         return reports::printReport(report, printer, why);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = dir.filePath(QString::fromUtf8(c.name) + QStringLiteral(".pdf"));
    QString why;
    ASSERT_TRUE(c.write(r, path, &why)) << why.toStdString();
    const Extracted got = pdfText(path);
    EXPECT_EQ(got.complaints, QString()) << got.complaints.toStdString();
    for (const char* drawn : kCells)
      EXPECT_TRUE(got.text.contains(QString::fromUtf8(drawn))) << drawn;
    EXPECT_TRUE(got.text.contains(QStringLiteral("车辆里程日期月无")));
    EXPECT_TRUE(got.text.contains(QString::fromUtf8(kPictureText)));
    QString alikes;
    for (const QChar ch : got.text)
      if ((ch.unicode() >= 0x2E80 && ch.unicode() <= 0x2FDF) ||
          (ch.unicode() >= 0x3400 && ch.unicode() <= 0x4DBF))
        alikes += ch;
    EXPECT_EQ(alikes, QString()) << got.text.toStdString();
    // No file of the writing is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".tmp")),
              QStringList());
  }
}

}  // namespace
