#pragma once

#include <QDialog>
#include <QStringList>
#include <vector>

#include "kit/context.h"
#include "kit/importrows.h"

class QLabel;
class QTableWidget;

// "不能导入的行": the rows an import refused, with their line numbers in the
// file, the field and the reason, then the row's own cells; "保存" writes
// the list to a CSV file to correct the file by.
class TdrcwForm : public QDialog {
  Q_OBJECT

 public:
  explicit TdrcwForm(AppContext& ctx, QWidget* parent = nullptr);

  // The list of one import, shown modally.
  void showRefused(const QString& fileName, const QStringList& headings,
                   const std::vector<RefusedRow>& refused, bool stoppedAtLimit);

  QTableWidget* table() const { return table_; }
  QLabel* summary() const { return summary_; }

 private:
  void save();

  QLabel* summary_;
  QTableWidget* table_;
  QString fileName_;
  QStringList headings_;
  std::vector<RefusedRow> refused_;
};
