/*
 * Edits one name in one of six lookup lists through a single reusable dialog. openFor stores the
 * category and the mode and shows the dialog; save reads both back, picks the dataset with
 * lookupDataset and appends a row or changes the current one.
 */
#include "kit/jbxxszs.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "engine/dataset.h"
#include "kit/entryform.h"
#include "kit/guard.h"
#include "kit/tovikDM.h"
#include "platform/windowframe.h"

namespace {

struct Category {
  const char* label;
  const char* caption;
};
// Indexed directly by category number, so entry 0 only fills the place: 2 gives 车辆型号. openFor
// clamps to 1 to 6 and does not reach it.
const Category kCategories[] = {{"车辆品牌：", "车辆品牌"}, {"车辆品牌：", "车辆品牌"},
                                {"车辆型号：", "车辆型号"}, {"车辆类型：", "车辆类型"},
                                {"车辆颜色：", "车辆颜色"}, {"部门名称：", "部门名称"},
                                {"预警类型：", "预警类型"}};

}  // namespace

// Returns the data module's own dataset, so a save acts on its current row.
engine::Dataset& lookupDataset(TtovikDMForm& dm, int category) {
  switch (category) {
    case 1:
      return dm.ADODS_clpp;
    case 2:
      return dm.ADODS_clxh;
    case 3:
      return dm.ADODS_cllx;
    case 4:
      return dm.ADODS_clys;
    case 6:
      return dm.ADODS_yjlx;
    default:
      return dm.ADODS_bmmc;
  }
}

TjbxxszsForm::TjbxxszsForm(AppContext& ctx, QWidget* parent)
    : QDialog(parent), ctx_(ctx), label_(new QLabel(this)), name_(new QLineEdit(this)) {
  setWindowTitle(QStringLiteral("车辆品牌"));
  platform::setFrame(this, platform::Frame::Fixed);
  platform::centreOnScreen(this);
  label_->setText(QStringLiteral("车辆品牌："));
  label_->setBuddy(name_);
  name_->setObjectName(QStringLiteral("名称"));
  name_->setMinimumWidth(200);
  QList<QPushButton*> buttons;
  auto* g = new QGridLayout(this);
  g->addWidget(label_, 0, 0);
  g->addWidget(name_, 0, 1);
  g->addLayout(buttonRow(this, {QStringLiteral("保存"), QStringLiteral("取消")}, &buttons), 1, 0, 1,
               2);
  chainEnter(this, {name_, buttons[0]});
  connectSaveCancel(this, buttons[0], buttons[1], [this] { return save(); });
}

void TjbxxszsForm::openFor(int category, bool adding, const QString& name) {
  category_ = category;
  adding_ = adding;
  const Category& c = kCategories[std::clamp(category, 1, 6)];
  label_->setText(QString::fromUtf8(c.label));
  setWindowTitle(QString::fromUtf8(c.caption));
  name_->setText(name);
  name_->setFocus();
  platform::execModal(this);
}

bool TjbxxszsForm::save() {
  const QString name = name_->text().trimmed();
  if (name.isEmpty()) {
    platform::errorBox(this, QStringLiteral("名称不能为空！"));
    name_->setFocus();
    return false;
  }
  engine::Dataset& ds = lookupDataset(ctx_.dm, category_);
  if (!ds.isOpen()) ds.open();
  // A change goes to the row the dataset stands on; the name given to openFor is not used to find
  // it.
  if (adding_)
    ds.append();
  else
    ds.edit();
  try {
    // Written by position, so each of the six datasets must keep its name at index 1.
    ds.setField(1, name);
    ds.post();
  } catch (...) {
    // Ends the unfinished append or edit before the error goes on to the caller.
    ds.cancel();
    throw;
  }
  return true;
}
