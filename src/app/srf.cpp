/*
 * Lets the user pick an installed input method and stores its name in the settings file. The
 * running program's context is not changed here; runProgram() reads the setting at the next start.
 */
#include "app/srf.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "platform/services.h"
#include "platform/windowframe.h"

TsrfForm::TsrfForm(AppContext& ctx, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      ctx_(ctx),
      methods_(new QComboBox(this)) {
  setWindowTitle(QStringLiteral("设置输入法"));
  setFixedSize(222, 154);
  platform::setFrame(this, platform::Frame::Fixed);
  platform::centreOnScreen(this);

  auto* label = new QLabel(QStringLiteral("请选择输入法："), this);
  label->setGeometry(16, 14, 190, 18);
  methods_->setObjectName(QStringLiteral("输入法"));
  methods_->setGeometry(16, 36, 190, 22);
  label->setBuddy(methods_);
  // The installed input methods are read once, in the system's order.
  if (platform::InputMethodService* im = platform::services().inputMethods)
    methods_->addItems(im->installed());
  // Nothing is preselected, not even the stored method; confirming without a choice hands an empty
  // text to the settings.
  methods_->setCurrentIndex(-1);

  auto* note = new QLabel(QStringLiteral("注：软件重启后输入法设置生效！"), this);
  note->setGeometry(16, 72, 200, 18);

  auto* ok = new QPushButton(QStringLiteral("确定"), this);
  ok->setGeometry(28, 110, 70, 26);
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("取消"), this);
  cancel->setGeometry(122, 110, 70, 26);
  connect(ok, &QPushButton::clicked, this, &TsrfForm::confirm);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TsrfForm::run() {
  platform::execModal(this);
}

// A failed write names the settings file and keeps the dialog open, so the choice can be tried
// again or cancelled.
void TsrfForm::confirm() {
  if (!ctx_.settings.setInputMethod(methods_->currentText().trimmed())) {
    platform::errorBox(this, QStringLiteral("无法写入设置文件：") + ctx_.paths.settingsFile());
    return;
  }
  accept();
}
