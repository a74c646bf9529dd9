#include "kit/drcw.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "kit/entryform.h"
#include "kit/export.h"
#include "platform/services.h"
#include "platform/windowframe.h"

namespace {

// The list as rows for the CSV writer: line numbers as numbers, the rest
// as texts.
class RefusedRows final : public ExportSource {
 public:
  explicit RefusedRows(ExportTable t) : t_(std::move(t)) {}
  QString sheetName() const override { return t_.name; }
  QStringList titles() const override { return t_.titles; }
  QVector<int> widths() const override { return t_.widths; }
  int rowCount() const override { return int(t_.rows.size()); }
  ExportCell cell(int row, int column) const override {
    const QVariant v = t_.rows[row].value(column);
    ExportCell c;
    if (v.isNull() || !v.isValid()) return c;
    c.shown = v.toString();
    c.value = v.typeId() == QMetaType::QString ? QVariant(c.shown) : v;
    c.kind = v.typeId() == QMetaType::QString ? ExportCell::Kind::Text : ExportCell::Kind::Number;
    return c;
  }

 private:
  ExportTable t_;
};

}  // namespace

TdrcwForm::TdrcwForm(AppContext&, QWidget* parent)
    : QDialog(parent), summary_(new QLabel(this)), table_(new QTableWidget(this)) {
  setWindowTitle(QStringLiteral("不能导入的行"));
  resize(720, 420);
  platform::setFrame(this, platform::Frame::Maximisable);
  platform::centreOnScreen(this);
  auto* l = new QVBoxLayout(this);
  summary_->setObjectName(QStringLiteral("summary"));
  summary_->setWordWrap(true);
  summary_->setStyleSheet(QStringLiteral("color:#c62828;"));
  l->addWidget(summary_);
  table_->setObjectName(QStringLiteral("refused"));
  table_->setAccessibleName(QStringLiteral("不能导入的行"));
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->verticalHeader()->hide();
  table_->setWordWrap(false);
  l->addWidget(table_, 1);
  QList<QPushButton*> buttons;
  l->addLayout(buttonRow(this, {QStringLiteral("保存"), QStringLiteral("关闭")}, &buttons));
  connect(buttons[0], &QPushButton::clicked, this, [this] { save(); });
  connect(buttons[1], &QPushButton::clicked, this, &QDialog::accept);
}

void TdrcwForm::showRefused(const QString& fileName, const QStringList& headings,
                            const std::vector<RefusedRow>& refused, bool stoppedAtLimit) {
  fileName_ = fileName;
  headings_ = headings;
  refused_ = refused;
  summary_->setText(stoppedAtLimit
                        ? QStringLiteral("以下%1行不能导入（检查到第%1行不能导入的行"
                                         "时停止），没有写入任何数据。改正文件后再导入。")
                              .arg(refused.size())
                        : QStringLiteral("以下%1行不能导入，没有写入任何数据。"
                                         "改正文件后再导入。")
                              .arg(refused.size()));
  const QStringList titles =
      QStringList{QStringLiteral("行号"), QStringLiteral("字段"), QStringLiteral("原因")} +
      headings;
  table_->clear();
  table_->setColumnCount(int(titles.size()));
  table_->setHorizontalHeaderLabels(titles);
  table_->setRowCount(int(refused.size()));
  for (int r = 0; r < int(refused.size()); ++r) {
    const RefusedRow& row = refused[size_t(r)];
    QStringList cells{QString::number(row.line), row.field, row.reason};
    for (int i = 0; i < headings.size(); ++i) cells << row.cells.value(i);
    for (int c = 0; c < cells.size(); ++c) {
      auto* item = new QTableWidgetItem(QString(cells[c]).replace(u'\n', u' '));
      if (c == 2) item->setForeground(QColor(198, 40, 40));
      table_->setItem(r, c, item);
    }
  }
  table_->resizeColumnsToContents();
  for (int c = 0; c < table_->columnCount(); ++c)
    table_->setColumnWidth(c, std::min(table_->columnWidth(c), 260));
  platform::execModal(this);
}

// The list as a CSV file beside the imported one, or where the user puts it.
void TdrcwForm::save() {
  const QFileInfo source(fileName_);
  const QString suggested =
      source.dir().filePath(source.completeBaseName() + QStringLiteral("-不能导入的行.csv"));
  QString chosen;
  QString name = platform::services().files->saveFile(this, QStringLiteral("保存"), suggested,
                                                      QStringLiteral("CSV 文件 (*.csv)"), &chosen);
  if (name.isEmpty()) return;
  if (QFileInfo(name).suffix().toLower() != QStringLiteral("csv")) name += QStringLiteral(".csv");
  QString why;
  if (!writeCsv(RefusedRows(refusedTable(headings_, refused_)), name, &why)) {
    platform::errorBox(
        this, QStringLiteral("文件“%1”无法写入：%2").arg(QDir::toNativeSeparators(name), why));
    return;
  }
  platform::warningBox(this, QStringLiteral("保存完成！"));
}
