/*
 * Imports a CSV file or workbook into a register by going through the file twice. importInto() has
 * the file chosen, then load() reads it for the headings, a sample of rows and the row count, from
 * which the match table and the preview are built. match_ is the state they share: chooseField()
 * changes it, and both refreshPreview() and startImport() take it as it stands. startImport()
 * opens the file again and hands its rows to importRows(); only a completed import sets written_
 * and closes the dialog. target_ and fileName_ must be set before load(), which uses both.
 */
#include "kit/sjdr.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "kit/drcw.h"
#include "kit/entryform.h"
#include "kit/gate.h"
#include "kit/guard.h"
#include "kit/registericons.h"
#include "kit/ysgc.h"
#include "platform/services.h"
#include "platform/windowframe.h"

namespace {

const QString kFunction = QStringLiteral("数据导入");
const QString kLeftOut = QStringLiteral("（不导入）");
const QString kFilter = QStringLiteral(
    "电子表格 (*.xlsx *.csv);;Excel 工作簿 (*.xlsx);;CSV 文件 (*.csv);;所有文件 (*)");
const QColor kRefusedRow(255, 228, 228);
const QColor kLeftOutText(150, 150, 150);

// Called for CSV files only; a separator other than semicolon and tab is shown as a comma.
QString separatorName(char c) {
  switch (c) {
    case ';':
      return QStringLiteral("分号");
    case '\t':
      return QStringLiteral("制表符");
    default:
      return QStringLiteral("逗号");
  }
}

// The busy cursor for the lifetime of the scope.
struct WaitCursor {
  // Qt keeps override cursors on a stack, so each set needs exactly one restore. The destructor
  // does that on a return and on an exception alike, and copying is deleted because a copy would
  // restore a second time.
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

// The child widgets and both helper windows are parented to the dialog, which deletes them. start_
// stays null until the button row has been made further down.
TsjdrForm::TsjdrForm(AppContext& ctx, QWidget* parent)
    : QDialog(parent),
      ctx_(ctx),
      file_(new QLabel(this)),
      kind_(new QLabel(this)),
      sheetLabel_(new QLabel(QStringLiteral("工作表："), this)),
      sheets_(new QComboBox(this)),
      matches_(new QTableWidget(this)),
      preview_(new QTableWidget(this)),
      count_(new QLabel(this)),
      start_(nullptr),
      refusedWindow_(new TdrcwForm(ctx, this)),
      progress_(new TysgcForm(ctx, this)) {
  resize(780, 560);
  platform::setFrame(this, platform::Frame::Maximisable);
  platform::centreOnScreen(this);
  auto* l = new QVBoxLayout(this);

  auto* top = new QGridLayout;
  auto* fileCaption = new QLabel(QStringLiteral("文件："), this);
  file_->setObjectName(QStringLiteral("文件"));
  file_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  fileCaption->setBuddy(file_);
  top->addWidget(fileCaption, 0, 0);
  top->addWidget(file_, 0, 1, 1, 3);
  kind_->setObjectName(QStringLiteral("格式"));
  top->addWidget(kind_, 1, 1);
  sheets_->setObjectName(QStringLiteral("工作表"));
  sheets_->setMinimumWidth(140);
  sheetLabel_->setBuddy(sheets_);
  top->addWidget(sheetLabel_, 1, 2, Qt::AlignRight);
  top->addWidget(sheets_, 1, 3);
  top->setColumnStretch(1, 1);
  l->addLayout(top);

  auto* matchBox = new QGroupBox(QStringLiteral("列的对应（按标题自动对应，可以改）"), this);
  auto* ml = new QVBoxLayout(matchBox);
  matches_->setObjectName(QStringLiteral("对应"));
  matches_->setAccessibleName(QStringLiteral("列的对应"));
  matches_->setColumnCount(2);
  matches_->setHorizontalHeaderLabels({QStringLiteral("文件中的列"), QStringLiteral("导入到")});
  matches_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  matches_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  matches_->verticalHeader()->hide();
  matches_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  matches_->setSelectionMode(QAbstractItemView::NoSelection);
  matches_->verticalHeader()->setDefaultSectionSize(26);
  ml->addWidget(matches_);
  l->addWidget(matchBox, 1);

  auto* previewBox =
      new QGroupBox(QStringLiteral("预览（前%1行，按保存后的样子）").arg(kPreviewRows), this);
  auto* pl = new QVBoxLayout(previewBox);
  preview_->setObjectName(QStringLiteral("预览"));
  preview_->setAccessibleName(QStringLiteral("预览"));
  preview_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  preview_->setSelectionBehavior(QAbstractItemView::SelectRows);
  preview_->verticalHeader()->hide();
  preview_->setWordWrap(false);
  pl->addWidget(preview_);
  l->addWidget(previewBox, 2);

  auto* bottom = new QHBoxLayout;
  count_->setObjectName(QStringLiteral("行数"));
  bottom->addWidget(count_);
  QList<QPushButton*> buttons;
  bottom->addLayout(buttonRow(this, {QStringLiteral("开始导入"), QStringLiteral("取消")}, &buttons),
                    1);
  // The buttons are used by the position of their captions above: 0 starts the import, 1 cancels.
  // Changing the order of the captions means changing both indexes.
  start_ = buttons[0];
  l->addLayout(bottom);

  connect(start_, &QPushButton::clicked, this,
          [this] { guarded(this, [this] { startImport(); }); });
  connect(buttons[1], &QPushButton::clicked, this, &QDialog::reject);
  // activated fires only when the user picks an entry, not when the program changes the list.
  // load() refills this same box, so with currentIndexChanged it would call itself again.
  connect(sheets_, &QComboBox::activated, this, [this](int sheet) {
    guarded(this, [this, sheet] {
      try {
        load(sheet);
      } catch (const import::ReadError& e) {
        platform::errorBox(this, e.message());
      }
    });
  });
}

// Returns false when the gate refuses, no file is chosen or the first sheet cannot be read; in
// these cases the dialog is not shown. Otherwise the answer comes from written_ once the modal
// dialog has closed.
bool TsjdrForm::importInto(const ImportTarget& target, RegisterWindow* reg) {
  if (!passGate(ctx_, kFunction, reg)) return false;
  const QString name =
      platform::services().files->openFile(reg, QStringLiteral("导入"), QDir::homePath(), kFilter);
  if (name.isEmpty()) return false;
  target_ = target;
  register_ = reg;
  fileName_ = name;
  // The window is used again for later imports, so the count of an earlier one has to go;
  // otherwise a cancelled import would return true.
  written_ = 0;
  setWindowTitle(QStringLiteral("导入") + target.caption);
  file_->setText(QDir::toNativeSeparators(name));
  try {
    load(0);
  } catch (const import::ReadError& e) {
    platform::errorBox(reg, e.message());
    return false;
  }
  platform::execModal(this);
  return written_ > 0;
}

// The heading row, the first rows for the preview and the number of rows:
// the file is read through once, keeping only what is shown.
void TsjdrForm::load(int sheet) {
  // When a ReadError leaves this method, the cursor is restored during unwinding, before the
  // caller's catch block shows its error box.
  WaitCursor wait;
  import::ReadOptions options;
  options.sheet = sheet;
  import::FileInfo info;
  auto reader = import::openRows(fileName_, options, &info);
  import::SheetRow row;
  // The first row is taken as the headings. Without one the method throws before any member has
  // changed, so what was loaded before stays as it was.
  if (!reader->next(&row))
    throw import::ReadError(
        QStringLiteral("文件“%1”中没有数据！").arg(QDir::toNativeSeparators(fileName_)));
  info_ = info;
  headings_ = row.cells;
  sample_.clear();
  total_ = 0;
  int columns = int(headings_.size());
  while (reader->next(&row)) {
    // Only the sample is kept in memory, while total_ counts all data rows. The sample may also
    // widen the table: with 3 headings and a preview row of 5 cells, columns becomes 5, and the
    // loop below adds “（第4列）” and “（第5列）”.
    if (int(sample_.size()) < kPreviewRows) {
      columns = std::max(columns, int(row.cells.size()));
      sample_.push_back(row);
    }
    ++total_;
  }
  // A column without a heading is named by its place.
  for (int i = 0; i < columns; ++i) {
    if (i >= headings_.size()) headings_ << QString();
    if (headings_[i].trimmed().isEmpty()) headings_[i] = QStringLiteral("（第%1列）").arg(i + 1);
  }
  // Has to follow the naming loop, so that the match is made over the full list of columns,
  // including those without a heading of their own.
  match_ = matchHeadings(*target_.form, headings_);

  const bool workbook = info_.format == import::Format::Xlsx;
  kind_->setText(workbook ? QStringLiteral("Excel 工作簿")
                          : QStringLiteral("CSV 文件，%1 编码，%2分隔")
                                .arg(info_.encoding == import::Encoding::Utf8
                                         ? QStringLiteral("UTF-8")
                                         : QStringLiteral("GB18030"),
                                     separatorName(info_.separator)));
  sheets_->clear();
  sheets_->addItems(info_.sheets);
  sheets_->setCurrentIndex(info_.sheet);
  sheets_->setVisible(workbook);
  sheetLabel_->setVisible(workbook);
  count_->setText(QStringLiteral("共%1行数据（不含标题行）").arg(total_));
  // The boxes are filled from match_ and the preview is converted with it, so both come after
  // matchHeadings().
  fillMatches();
  refreshPreview();
}

void TsjdrForm::fillMatches() {
  const auto fields = importableFields(*target_.form);
  matches_->clearContents();
  matches_->setRowCount(int(headings_.size()));
  for (int i = 0; i < headings_.size(); ++i) {
    matches_->setItem(i, 0, new QTableWidgetItem(headings_[i]));
    auto* box = new QComboBox(matches_);
    box->setObjectName(QStringLiteral("导入到%1").arg(i + 1));
    box->setAccessibleName(headings_[i] + QStringLiteral(" 导入到"));
    // The data of an entry is the field's column, and empty for this one. It must stay at index 0:
    // chooseField() selects index 0 to leave a column out.
    box->addItem(kLeftOut, QString());
    for (const FieldSpec* f : fields) {
      // The user sees the name used in messages as well when it differs: a column A with message
      // name B appears as “A（B）”, and as plain “A” when both are the same.
      const QString shown = f->messageName() == f->column
                                ? f->column
                                : QStringLiteral("%1（%2）").arg(f->column, f->messageName());
      box->addItem(shown, f->column);
    }
    // findData gives -1 for a field that is not in the list; max turns that into 0, so the column
    // is left out.
    box->setCurrentIndex(std::max(0, box->findData(match_.value(i))));
    // Connected after the initial index is set, so that filling the table does not run
    // chooseField() and a preview refresh for each matched column.
    connect(box, &QComboBox::currentIndexChanged, this,
            [this, i, box] { chooseField(i, box->currentData().toString()); });
    // The table takes ownership of the box and deletes the one it replaces, so refilling for
    // another sheet leaves none behind.
    matches_->setCellWidget(i, 1, box);
  }
}

// One field takes one column: choosing it for a column leaves out the
// column it had.
void TsjdrForm::chooseField(int fileColumn, const QString& field) {
  while (match_.size() <= fileColumn) match_ << QString();
  match_[fileColumn] = field;
  // Any number of columns may be left out, so an empty choice displaces nothing. For a real field,
  // with columns 0 and 1 matched to A and B, choosing B for column 0 empties match_[1] and puts
  // its box back to the first entry.
  if (!field.isEmpty())
    for (int i = 0; i < match_.size(); ++i)
      if (i != fileColumn && match_[i] == field) {
        match_[i].clear();
        if (auto* other = qobject_cast<QComboBox*>(matches_->cellWidget(i, 1))) {
          // match_[i] is already cleared; without the blocker the index change would call
          // chooseField() again for the other column and refresh the preview twice.
          const QSignalBlocker quiet(other);
          other->setCurrentIndex(0);
        }
      }
  guarded(this, [this] { refreshPreview(); });
}

// The first rows as they will be stored: each field's stored text, fields
// no column goes to greyed, a refused row tinted with its reason.
void TsjdrForm::refreshPreview() {
  const auto fields = importableFields(*target_.form);
  // The verdict beside the line number, where it is seen first.
  QStringList titles{QStringLiteral("行号"), QStringLiteral("检查")};
  for (const FieldSpec* f : fields) titles << f->column;
  // clear() removes the header labels too, so they are set again each time.
  preview_->clear();
  preview_->setColumnCount(int(titles.size()));
  preview_->setHorizontalHeaderLabels(titles);
  preview_->setRowCount(int(sample_.size()));
  // Made anew at each refresh because it is built from the current match_.
  const RowConverter converter(ctx_.dm, target_, match_);
  for (int r = 0; r < int(sample_.size()); ++r) {
    const import::SheetRow& row = sample_[size_t(r)];
    Record record;
    const RowRefusal refusal = converter.check(row.cells, &record);
    QStringList cells;
    if (refusal.refused()) {
      // Shown as read: the row is not stored.
      for (const FieldSpec* f : fields) {
        // A field without a column gives -1 and an empty cell; a row shorter than the headings
        // also gives an empty cell, since value() accepts an index past the end.
        const int c = int(match_.indexOf(f->column));
        cells << (c >= 0 ? row.cells.value(c).trimmed() : QString());
      }
    } else {
      cells = converter.storedTexts(record);
    }
    preview_->setItem(r, 0, new QTableWidgetItem(QString::number(row.number)));
    auto* verdict = new QTableWidgetItem(refusal.refused() ? refusal.reason : QStringLiteral("✓"));
    if (refusal.refused()) verdict->setForeground(QColor(198, 40, 40));
    preview_->setItem(r, 1, verdict);
    for (int c = 0; c < int(fields.size()); ++c) {
      // The texts are taken by position, so storedTexts() has to follow the order of
      // importableFields(). Line breaks become spaces to keep each row on one line.
      auto* item = new QTableWidgetItem(cells.value(c).replace(u'\n', u' '));
      if (!match_.contains(fields[size_t(c)]->column) && !fields[size_t(c)]->isComputed())
        item->setForeground(kLeftOutText);
      // The line number and the verdict take the first two columns, so field 0 goes to column 2.
      preview_->setItem(r, c + 2, item);
    }
    // Runs after the field loop because item() returns null for a cell that has not been set, and
    // this loop touches every column of the row.
    if (refusal.refused())
      for (int c = 0; c < titles.size(); ++c) {
        preview_->item(r, c)->setBackground(kRefusedRow);
        preview_->item(r, c)->setToolTip(refusal.reason);
      }
  }
  preview_->resizeColumnsToContents();
  // Caps what was just fitted to the contents: a column of 500 pixels becomes 220, one of 90
  // stays.
  for (int c = 0; c < preview_->columnCount(); ++c)
    preview_->setColumnWidth(c, std::min(preview_->columnWidth(c), 220));
}

// Each early return leaves the dialog open with its match intact, so the user can change it and
// start again.
void TsjdrForm::startImport() {
  const QStringList missing = missingFields(*target_.form, match_);
  if (!missing.isEmpty()) {
    // The outer quotation marks are in the message and the separator brings the inner ones: A and
    // B become “A”、“B”.
    platform::errorBox(this, QStringLiteral("没有导入到“%1”的列，不能导入！请在“导入到”中为它"
                                            "选定文件中的列。")
                                 .arg(missing.join(QStringLiteral("”、“"))));
    return;
  }
  if (total_ == 0) {
    platform::errorBox(this, QStringLiteral("文件中只有标题行，没有要导入的数据！"));
    return;
  }
  ImportResult result;
  try {
    WaitCursor wait;
    progress_->beginCancellable(QStringLiteral("数据导入"), QStringLiteral("正在导入……"));
    // Ends the progress window on success and on an exception. It is declared after the cursor and
    // so destroyed before it, and both are gone before any of the message boxes below appears.
    struct Closing {
      TysgcForm* w;
      ~Closing() { w->end(); }
    } closing{progress_};
    import::ReadOptions options;
    // The sheet load() read the headings from, which is the one match_ belongs to. The reader
    // starts at the top again, so its first row is the heading row.
    options.sheet = info_.sheet;
    auto reader = import::openRows(fileName_, options);
    result = importRows(ctx_.dm, target_, *reader, match_, [this](qint64 checked) {
      return progress_->advance(QStringLiteral("已检查%1行，共%2行").arg(checked).arg(total_));
    });
  } catch (const import::ReadError& e) {
    platform::errorBox(this, e.message() + QStringLiteral("\n没有写入任何数据。"));
    return;
  }
  if (result.cancelled) {
    platform::warningBox(this, QStringLiteral("导入已取消，没有写入任何数据。"));
    return;
  }
  if (!result.refused.empty()) {
    refusedWindow_->showRefused(fileName_, headings_, result.refused, result.stoppedAtLimit);
    return;
  }
  // Set before accept(), because importInto() reads it as soon as the modal loop has returned.
  written_ = result.written;
  platform::warningBox(this, QStringLiteral("导入完成，共导入%1行！").arg(result.written));
  accept();
  if (register_) register_->refreshAfterSave();
}

ExtraButton importButton(AppContext& ctx, const ImportTarget& target) {
  ExtraButton b;
  b.caption = QStringLiteral("导入");
  b.icon = tileIcon(QStringLiteral("⇧"), QColor(0, 121, 107));
  // The target is copied into the action but ctx is held by reference, so the context must outlive
  // the register's button, as must the form the target points to.
  b.action = [&ctx, target](RegisterWindow& reg) {
    // The first press creates the dialog as a child of the register; later presses find it there
    // and use it again. Only direct children are searched, so a dialog belonging to a nested
    // window is not picked up.
    auto* window = reg.findChild<TsjdrForm*>(QString(), Qt::FindDirectChildrenOnly);
    if (!window) window = new TsjdrForm(ctx, &reg);
    window->importInto(target, &reg);
  };
  return b;
}

// Takes the description by value and returns the changed copy, so the caller's own stays without
// the button. The button comes after the extra buttons already listed.
RegisterDescriptor withImport(AppContext& ctx, RegisterDescriptor d, const ImportTarget& target) {
  d.extraButtons << importButton(ctx, target);
  return d;
}
