/*
 * Runs the backup dialog: the path box supplies the target folder, the chooser can fill it, and
 * logic::backupTo does the work and returns an outcome with its message. The window closes with
 * accept only after a backup that succeeded; a failure leaves it open with the path still in the
 * box.
 */
#include "maintenance/databackup.h"

#include <QLineEdit>
#include <QPushButton>

#include "kit/tovikDM.h"
#include "logic/replacement.h"
#include "maintenance/selectdirectory.h"
#include "platform/services.h"

TbackupForm::TbackupForm(AppContext& ctx, const MaintenanceLinks& links, QWidget* parent)
    : QDialog(parent), ctx_(ctx), links_(links) {
  const QString choose = QStringLiteral("选择路径");
  const QString backup = QStringLiteral("备份");
  const QString cancel = QStringLiteral("取消");
  path_ = maintenance::buildPathWindow(this, QStringLiteral("数据备份"), QStringLiteral("备份路径"),
                                       {choose, backup, cancel});
  // The buttons are told apart by the same strings that were passed to buildPathWindow, so a
  // changed text must stay shared between both places.
  for (auto* b : findChildren<QPushButton*>()) {
    if (b->text() == choose) connect(b, &QPushButton::clicked, this, &TbackupForm::chooseFolder);
    if (b->text() == backup) connect(b, &QPushButton::clicked, this, &TbackupForm::backUp);
    if (b->text() == cancel) connect(b, &QPushButton::clicked, this, &QDialog::reject);
  }
}

void TbackupForm::openBackup() {
  path_->setText(ctx_.paths.backupFolder());
  platform::execModal(this);
}

void TbackupForm::chooseFolder() {
  if (!chooser_) return;
  const QString chosen = chooser_->chooseFolder();
  // A null text means the chooser was cancelled and leaves the box alone. An empty text that is
  // not null means nothing was selected, and clears it.
  if (!chosen.isNull()) path_->setText(chosen);
}

void TbackupForm::backUp() {
  const logic::Outcome done = logic::backupTo(
      ctx_.dm.mainADOC, path_->text(), ctx_.paths.backupFolder(), ctx_.settings.databaseKey());
  if (!done.ok) {
    platform::errorBox(this, done.message);
    return;
  }
  platform::warningBox(this, QStringLiteral("恭喜，您已经备份数据成功！"));
  accept();
}
