#pragma once

#include <QDialog>
#include <QStringList>
#include <vector>

#include "import/sheet.h"
#include "kit/context.h"
#include "kit/importrows.h"
#include "kit/registerwindow.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
class TdrcwForm;
class TysgcForm;

// "导入" of a register: after the gate "数据导入" and the choice of a CSV
// file or workbook, a preview of its first rows as they will be stored,
// each column matched to a field by its heading (the user may change a
// match or leave a column out) and the number of rows; "开始导入" checks
// and writes every row, all or none, behind a progress window with "取消";
// refused rows are listed (TdrcwForm).
class TsjdrForm : public QDialog {
  Q_OBJECT

 public:
  explicit TsjdrForm(AppContext& ctx, QWidget* parent = nullptr);

  // The whole command over a register; true when rows were written.
  bool importInto(const ImportTarget& target, RegisterWindow* reg);

  QComboBox* sheetList() const { return sheets_; }
  QTableWidget* matchTable() const { return matches_; }
  QTableWidget* previewTable() const { return preview_; }
  QLabel* countLabel() const { return count_; }
  QPushButton* startButton() const { return start_; }
  TdrcwForm* refusedWindow() const { return refusedWindow_; }
  TysgcForm* progressWindow() const { return progress_; }
  // The match as the table shows it: for each of the file's columns the
  // field's column, or empty.
  const ColumnMatch& match() const { return match_; }

  // Rows shown in the preview.
  static constexpr int kPreviewRows = 100;

 private:
  void load(int sheet);
  void fillMatches();
  void chooseField(int fileColumn, const QString& field);
  void refreshPreview();
  void startImport();

  AppContext& ctx_;
  ImportTarget target_;
  RegisterWindow* register_ = nullptr;
  QString fileName_;
  import::FileInfo info_;
  QStringList headings_;
  std::vector<import::SheetRow> sample_;
  qint64 total_ = 0;
  ColumnMatch match_;
  qint64 written_ = 0;

  QLabel* file_;
  QLabel* kind_;
  QLabel* sheetLabel_;
  QComboBox* sheets_;
  QTableWidget* matches_;
  QTableWidget* preview_;
  QLabel* count_;
  QPushButton* start_;
  TdrcwForm* refusedWindow_;
  TysgcForm* progress_;
};

// The "导入" button of a register's tool bar for this import, and a
// register's description with it.
ExtraButton importButton(AppContext& ctx, const ImportTarget& target);
RegisterDescriptor withImport(AppContext& ctx, RegisterDescriptor d, const ImportTarget& target);
