#pragma once

#include <QDialog>

#include "kit/context.h"

class DataGrid;
class QCheckBox;
class QToolButton;

// The permission window: the operators other than 超级用户 on the left,
// the chosen operator's permissions on the right. Permission changes stay
// pending until another operator is chosen, an operator is added or the
// window closes; then they are written as one batch.
class TczszForm : public QDialog {
  Q_OBJECT

 public:
  explicit TczszForm(AppContext& ctx, QWidget* parent = nullptr);

  // The command "操作权限" after the gate.
  void openWindow();

  DataGrid* operatorGrid() const { return operators_; }
  DataGrid* permissionGrid() const { return permissions_; }
  QCheckBox* allowBox() const { return allow_; }
  QToolButton* addButton() const { return add_; }
  QToolButton* deleteButton() const { return delete_; }

  void done(int result) override;
  // The dialog that adds an operator.
  void setAddDialog(class TgzrysingleForm* dialog) { addDialog_ = dialog; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void showPermissionsOf(const QString& name);
  void showPermissionsOfCurrent();
  void operatorChosen(int row);
  void restoreOperatorRow();
  void placeAllowBox();
  void allowToggled(bool on);
  void addOperator();
  void deleteOperator();

  AppContext& ctx_;
  DataGrid* operators_;
  DataGrid* permissions_;
  QToolButton* add_;
  QToolButton* delete_;
  QCheckBox* allow_;
  QString shownOperator_;  // whose rows ADOQ_czqx holds
  bool switching_ = false;
  int forwardedKey_ = 0;
  TgzrysingleForm* addDialog_ = nullptr;
};
