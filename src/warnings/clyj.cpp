#include "warnings/clyj.h"

#include "kit/choices.h"
#include "kit/registericons.h"
#include "warnings/yjlxsz.h"

RegisterDescriptor warningRegister() {
  RegisterDescriptor d;
  d.caption = QStringLiteral("车辆预警");
  d.dataset = &TtovikDMForm::ADODS_clyj;
  d.widths = {0, 100, 100, 120, 100, 100, 150};
  d.dateColumn = QStringLiteral("提醒时间");
  d.dateCaption = QStringLiteral("提醒时间：");
  d.queryLists = {{QStringLiteral("预警类型："), QStringLiteral("所有类型"),
                   QStringLiteral("预警类型"), [](TtovikDMForm& dm) {
                     return columnValues(dm, QStringLiteral("预警类型"),
                                         QStringLiteral("预警类型"));
                   }}};
  d.queryOrder = {RegisterDescriptor::QueryPart::Lists, RegisterDescriptor::QueryPart::Plate,
                  RegisterDescriptor::QueryPart::Dates};
  d.extraButtons = {{QStringLiteral("预警类型设置"),
                     [](RegisterWindow& w) {
                       if (TyjlxszForm* types = static_cast<TclyjForm&>(w).typesWindow())
                         types->openWindow();
                     },
                     toolButtonPicture(QStringLiteral("settings"))}};
  return d;
}

TclyjForm::TclyjForm(AppContext& ctx, QWidget* parent)
    : RegisterWindow(ctx, warningRegister(), parent) {}
