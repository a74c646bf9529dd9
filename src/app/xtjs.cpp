/*
 * Lays out a fixed-size dialog with a heading, a read-only text about the system and one button
 * that closes it. Everything happens in the constructor, and the context passed in is left unused.
 */
#include "app/xtjs.h"

#include "platform/windowframe.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TxtjsForm::TxtjsForm(AppContext& ctx, QWidget* parent) : QDialog(parent) {
  (void)ctx;
  setWindowTitle(QStringLiteral("软件简介"));
  platform::setFrame(this, platform::Frame::Fixed);
  platform::centreOnScreen(this);
  setFixedSize(300, 242);

  auto* title = new QLabel(QStringLiteral("Lumora车辆管理系统介绍"), this);
  title->setAlignment(Qt::AlignCenter);
  QFont tf = title->font();
  tf.setPixelSize(15);
  tf.setBold(true);
  title->setFont(tf);

  auto* text = new QPlainTextEdit(this);
  text->setObjectName(QStringLiteral("introText"));
  text->setReadOnly(true);
  text->setAccessibleName(QStringLiteral("系统介绍"));
  text->setStyleSheet(QStringLiteral("QPlainTextEdit { background: #ffffe1; }"));
  text->setPlainText(
      QStringLiteral("Lumora车辆管理系统是单位车辆日常管理的单机软件。\n"
                     "车辆档案：登记车辆的基本资料和照片，随时浏览每辆车的概况。\n"
                     "驾驶人员：管理驾驶员档案、驾驶证和照片。\n"
                     "出车与回车：登记出车、打印派车单，回车时计算行驶里程。\n"
                     "维修管理：登记送修和取车，记录维修费用。\n"
                     "费用管理：维修、加油、洗车、养路、轮胎、保险、年审、过路、"
                     "蓬靠等十类费用，按时间段统计每车费用合计和百公里油耗。\n"
                     "违章与事故：记录交通违章和事故及其处理情况。\n"
                     "到期提醒：年审、保险等到期事项按设定天数提前提醒。\n"
                     "另有操作权限、数据备份恢复、压缩和清理等系统维护功能。"));

  auto* close = new QPushButton(QStringLiteral("关闭"), this);
  // accept() hides the dialog rather than deleting it, so the same window can be shown again.
  connect(close, &QPushButton::clicked, this, &QDialog::accept);

  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(8, 8, 8, 8);
  l->addWidget(title);
  // Stretch 1 goes to the text alone, so it takes the height the heading and the button leave;
  // text too long for it scrolls.
  l->addWidget(text, 1);
  l->addWidget(close, 0, Qt::AlignHCenter);
}
