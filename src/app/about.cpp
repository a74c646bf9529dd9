/*
 * Shows fixed texts and a picture in a window built entirely in its constructor; nothing is read
 * from the context, and the button only closes the window.
 */
#include "app/about.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/appicons.h"
#include "platform/windowframe.h"

TbqxxForm::TbqxxForm(AppContext& ctx, QWidget* parent) : QDialog(parent) {
  (void)ctx;
  setWindowTitle(QStringLiteral("版权信息"));
  platform::setFrame(this, platform::Frame::Fixed);
  platform::centreOnScreen(this);
  // The layouts cannot enlarge the window, so longer texts must still fit into this area.
  setFixedSize(460, 250);

  auto* picture = new QLabel(this);
  picture->setPixmap(icons::emblem(QSize(110, 110)));
  picture->setAlignment(Qt::AlignCenter);

  auto* title = new QLabel(QStringLiteral("Lumora车辆管理系统 V7.0"), this);
  QFont tf = title->font();
  tf.setPixelSize(18);
  tf.setBold(true);
  title->setFont(tf);

  auto* details = new QLabel(QStringLiteral("车辆档案、出车、维修、费用与到期提醒管理\n\n"
                                            "开发：Lumora软件工作室\n"
                                            "网站：https://lumora.example\n"
                                            "电子邮件：support@lumora.example\n\n"
                                            "版权所有 © Lumora软件工作室"),
                             this);
  details->setWordWrap(true);
  // Lets the user select the web and mail addresses with the mouse and copy them.
  details->setTextInteractionFlags(Qt::TextSelectableByMouse);

  auto* ok = new QPushButton(QStringLiteral("确定"), this);
  // Enter closes the window even when the focus is elsewhere in it.
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  auto* text = new QVBoxLayout;
  text->addWidget(title);
  // The stretch gives the details the spare height, so the title keeps its own.
  text->addWidget(details, 1);
  auto* row = new QHBoxLayout;
  row->addWidget(picture);
  row->addLayout(text, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  auto* l = new QVBoxLayout(this);
  l->addLayout(row, 1);
  l->addLayout(buttons);
}
