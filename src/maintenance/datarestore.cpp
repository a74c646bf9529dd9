/*
 * Runs the restore dialog: a backup file is picked or typed, logic::restoreFrom replaces the data
 * file, and the main window's panel is reset afterwards. The restore gets the connection and the
 * program's lock along with the paths, because both concern the file being replaced. A failure is
 * shown and leaves the dialog open for another try.
 */
#include "maintenance/datarestore.h"

#include <QLineEdit>
#include <QPushButton>

#include "kit/tovikDM.h"
#include "logic/datafile.h"
#include "logic/replacement.h"
#include "platform/services.h"

TrestoreForm::TrestoreForm(AppContext& ctx, const MaintenanceLinks& links, QWidget* parent)
    : QDialog(parent), ctx_(ctx), links_(links) {
  const QString choose = QStringLiteral("选择文件");
  const QString restore = QStringLiteral("恢复");
  const QString cancel = QStringLiteral("取消");
  path_ = maintenance::buildPathWindow(this, QStringLiteral("数据恢复"), QStringLiteral("还原文件"),
                                       {choose, restore, cancel});
  for (auto* b : findChildren<QPushButton*>()) {
    if (b->text() == choose) connect(b, &QPushButton::clicked, this, &TrestoreForm::chooseFile);
    if (b->text() == restore) connect(b, &QPushButton::clicked, this, &TrestoreForm::restore);
    if (b->text() == cancel) connect(b, &QPushButton::clicked, this, &QDialog::reject);
  }
}

void TrestoreForm::openRestore() {
  // The preset is a folder, so a file still has to be picked or its name added.
  path_->setText(ctx_.paths.backupFolder());
  platform::execModal(this);
}

void TrestoreForm::chooseFile() {
  const QString file = platform::services().files->openFile(
      this, QStringLiteral("数据恢复"), ctx_.paths.backupFolder(), QStringLiteral("*.clb"));
  // An empty result means no file was picked; the box keeps its text.
  if (!file.isEmpty()) path_->setText(file);
}

void TrestoreForm::restore() {
  // Trimming serves this test only: a text of blanks is refused here, while other text goes to
  // restoreFrom exactly as typed.
  if (path_->text().trimmed().isEmpty()) {
    platform::errorBox(this, QStringLiteral("还原文件名称不能为空！"));
    path_->setFocus();
    return;
  }
  // The lock slot is looked up through links_ at this moment, so a slot set after the window was
  // built is the one used.
  const logic::Outcome done =
      logic::restoreFrom(ctx_.dm.mainADOC, *links_.lock, ctx_.paths.dataFile(), path_->text(),
                         ctx_.settings.databaseKey());
  if (!done.ok) {
    platform::errorBox(this, done.message);
    return;
  }
  // The message tells of an upgrade of the restored file.
  platform::warningBox(this,
                       QStringLiteral("恭喜，您已经恢复数据成功！") +
                           (done.message.isEmpty() ? QString() : QLatin1Char('\n') + done.message));
  // Done after the message is dismissed and before the dialog closes, with this dialog as parent
  // of a possible error box.
  maintenance::resetPanel(this, links_.panel);
  accept();
}
