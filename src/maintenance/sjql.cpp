/*
 * Runs the cleanup dialog: a notice explains what is removed, and the button calls logic::cleanUp
 * on the shared connection. Engine errors become a text that is shown once the progress display
 * has ended. Only a cleanup without an error resets the main window's panel and closes the dialog.
 */
#include "maintenance/sjql.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/error.h"
#include "kit/tovikDM.h"
#include "kit/ysgc.h"
#include "logic/cleanup.h"
#include "platform/services.h"
#include "platform/windowframe.h"

TsjqlForm::TsjqlForm(AppContext& ctx, const MaintenanceLinks& links, QWidget* parent)
    : QDialog(parent), ctx_(ctx), links_(links) {
  setWindowTitle(QStringLiteral("数据清理"));
  platform::setFrame(this, platform::Frame::Fixed);
  setFixedSize(300, 220);
  platform::centreOnScreen(this);
  auto* start = new QPushButton(QStringLiteral("开始清理"), this);
  connect(start, &QPushButton::clicked, this, &TsjqlForm::cleanUp);
  auto* l = new QVBoxLayout(this);
  // The text is broken into lines by hand to suit the fixed window width, so a changed wording
  // needs its line breaks set again.
  l->addWidget(maintenance::noticeBox(this, {QStringLiteral("    "),
                                             QStringLiteral("    系统数据只能清理一次，请慎重使"),
                                             QStringLiteral("用本功能。本功能清除维修费用、加油"),
                                             QStringLiteral("费用、保险费用、年审费用以及出车记"),
                                             QStringLiteral("录、维修记录等信息，系统各项基本档"),
                                             QStringLiteral("案各项数据不在清理范围，继续保留。"),
                                             QStringLiteral("如需清除请用户自行删除。")}),
               1);
  l->addWidget(start, 0, Qt::AlignHCenter);
}

void TsjqlForm::openCleanup() {
  platform::execModal(this);
}

void TsjqlForm::cleanUp() {
  // Declared outside the block so that the error text outlives the progress scope.
  QString failed;
  {
    // Lives only to the end of this block, so it is destroyed before either message box opens,
    // also when cleanUp throws.
    ProgressScope progress(links_.progress, QStringLiteral("清理数据"),
                           QStringLiteral("正在清理，请稍候......"));
    try {
      logic::cleanUp(ctx_.dm.mainADOC);
    } catch (const engine::EngineError& e) {
      failed = e.message();
    }
  }
  if (!failed.isEmpty()) {
    platform::errorBox(this, failed);
    return;
  }
  platform::warningBox(this, QStringLiteral("数据清理完毕！"));
  // The panel is reset only after a successful cleanup, since the rows behind it may be gone.
  maintenance::resetPanel(this, links_.panel);
  accept();
}
