/*
 * Edits the single row of the organisation's details. run() loads the row into the boxes and shows
 * the dialog; done() writes the boxes back. Boxes, columns and statement parameters are matched by
 * their position in one table, so its order matters to both methods.
 */
#include "app/userinfo.h"

#include <QLabel>
#include <QLineEdit>

#include "engine/error.h"
#include "kit/entryform.h"
#include "kit/tovikDM.h"
#include "platform/services.h"
#include "platform/windowframe.h"

namespace {

// Columns of 用户信息 in the order of the boxes, with their parameters.
struct Column {
  // Serves both as the box's caption and as the field name that run() reads.
  const char* name;
  const char* param;
};
// 用户名称 has to stay first: done() takes the session's organisation name from the first parameter.
// Each second text must match a :name in the update statement.
constexpr Column kColumns[] = {
    {"用户名称", "yhmc"}, {"联系地址", "lxdz"}, {"联系电话", "lxdh"},
    {"邮政编码", "yzbm"}, {"Email", "Email"},
};

}  // namespace

TuserinfoForm::TuserinfoForm(AppContext& ctx, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      ctx_(ctx) {
  setWindowTitle(QStringLiteral("用户信息设置"));
  setFixedSize(418, 196);
  platform::setFrame(this, platform::Frame::Fixed);
  platform::centreOnScreen(this);

  auto* heading = new QLabel(QStringLiteral("本软件用户信息"), this);
  QFont big = heading->font();
  big.setPixelSize(18);
  big.setBold(true);
  heading->setFont(big);
  heading->setAlignment(Qt::AlignCenter);
  QStringList captions;
  for (const Column& c : kColumns) captions << QString::fromUtf8(c.name);
  heading->setFixedHeight(26);
  boxes_ = buildSmallForm(this, captions, {QMargins(40, 8, 40, 8), 64, 270, 29}, {}, heading).boxes;
}

void TuserinfoForm::run() {
  try {
    engine::Dataset& list = ctx_.dm.ADODS_list;
    // This dataset belongs to the data module, so it is closed and its parameters cleared before a
    // new command is set, and closed again after the reading.
    list.close();
    list.clearParams();
    list.setCommandText(QStringLiteral("select * from [用户信息]"));
    list.open();
    for (int i = 0; i < boxes_.size(); ++i)
      boxes_[i]->setText(
          list.isEmpty() ? QString() : list.field(QString::fromUtf8(kColumns[i].name)).toString());
    list.close();
  } catch (const engine::EngineError& e) {
    platform::errorBox(this, e.message());
    return;
  }
  boxes_.first()->setFocus();
  platform::execModal(this);
}

// QDialog sends accept, reject, Esc and the close button through here, so each of them saves. The
// session is renamed only after the update has succeeded, and the base call that really closes the
// dialog is made on both paths.
void TuserinfoForm::done(int result) {
  engine::Params params;
  for (int i = 0; i < boxes_.size(); ++i)
    params.append({QString::fromUtf8(kColumns[i].param), boxes_[i]->text().trimmed()});
  try {
    // One row in the table, so the statement has no condition.
    ctx_.dm.mainADOC.execute(
        QStringLiteral("update [用户信息] set [用户名称]=:yhmc,[联系地址]=:lxdz,[联系电话]=:lxdh,"
                       "[邮政编码]=:yzbm,[Email]=:Email"),
        params);
  } catch (const engine::EngineError& e) {
    // The command ends with the engine's message: the window closes and
    // the stored details stay as they were.
    platform::errorBox(this, e.message());
    QDialog::done(result);
    return;
  }
  ctx_.session.setOrganisationName(params.first().second.toString());
  QDialog::done(result);
}
