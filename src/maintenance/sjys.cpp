/*
 * Runs the compaction dialog: a notice, a start button and a call to logic::compactDataFile, whose
 * outcome decides what follows. Success resets the main window's panel and closes the dialog;
 * failure shows the outcome's message and leaves it open. Unlike the cleanup, errors are expected
 * in the returned outcome, and no engine exception is caught around the call.
 */
#include "maintenance/sjys.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "kit/tovikDM.h"
#include "kit/ysgc.h"
#include "logic/replacement.h"
#include "platform/services.h"
#include "platform/windowframe.h"

TsjysForm::TsjysForm(AppContext& ctx, const MaintenanceLinks& links, QWidget* parent)
    : QDialog(parent), ctx_(ctx), links_(links) {
  setWindowTitle(QStringLiteral("数据压缩"));
  platform::setFrame(this, platform::Frame::Fixed);
  setFixedSize(300, 200);
  platform::centreOnScreen(this);
  auto* start = new QPushButton(QStringLiteral("开始压缩"), this);
  connect(start, &QPushButton::clicked, this, &TsjysForm::compact);
  auto* l = new QVBoxLayout(this);
  // The notice asks the user to close all windows but the main one first; this dialog does not
  // check that itself.
  l->addWidget(maintenance::noticeBox(this, {QStringLiteral("    "),
                                             QStringLiteral("    随着输入数据的增多，数据库文件"),
                                             QStringLiteral("自然会相应加大。本系统具有数据压缩"),
                                             QStringLiteral("功能，以便于更快地搜索数据。用户在"),
                                             QStringLiteral("使用本功能前必须关闭主窗口以外的其"),
                                             QStringLiteral("它所有窗口。")}),
               1);
  l->addWidget(start, 0, Qt::AlignHCenter);
}

void TsjysForm::openCompaction() {
  platform::execModal(this);
}

void TsjysForm::compact() {
  logic::Outcome done;
  {
    // The inner block ends the progress scope before a message box is shown; done is declared
    // outside it to carry the result across.
    ProgressScope progress(links_.progress, QStringLiteral("压缩数据"),
                           QStringLiteral("正在压缩，请稍候......"));
    // Takes the connection and the lock slot as well as the path, because the lock moves to the
    // new file when the compacted one takes its place.
    done = logic::compactDataFile(ctx_.dm.mainADOC, *links_.lock, ctx_.paths.dataFile(),
                                  ctx_.settings.databaseKey());
  }
  if (!done.ok) {
    platform::warningBox(this, done.message);
    return;
  }
  platform::warningBox(this, QStringLiteral("恭喜，您已经压缩数据成功！"));
  // Reached only after a successful compaction; resetPanel does nothing when no panel has been
  // set.
  maintenance::resetPanel(this, links_.panel);
  accept();
}
