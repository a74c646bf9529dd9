/*
 * Describes the vehicle archive as data (captions, dataset, column widths, search, deletion) and
 * hands that description to the generic register window. The constructor first adds the import
 * rules to it; callers that need only the description use the plain function.
 */
#include "records/clda.h"

#include "kit/sjdr.h"
#include "records/imports.h"
#include "records/vehicles.h"

RegisterDescriptor vehicleRegister() {
  RegisterDescriptor d;
  d.caption = QStringLiteral("车辆档案");
  d.addCaption = QStringLiteral("增加车辆");
  d.dataset = &TtovikDMForm::ADODS_clda;
  d.widths = {80, 80, 80, 80, 80, 80, 80, 80, 80, 120, 120, 120, 0, 80, 80, 80, 80, 150, 0};
  d.query = RegisterDescriptor::Query::FreeText;
  d.searchPrompt = QStringLiteral("输入车牌号码或其它信息：");
  d.searchColumns = {QStringLiteral("车牌号码"), QStringLiteral("车辆品牌"),
                     QStringLiteral("车辆型号"), QStringLiteral("车辆类型"),
                     QStringLiteral("车辆颜色"), QStringLiteral("发动机号"),
                     QStringLiteral("车架号"),   QStringLiteral("驾驶员"),
                     QStringLiteral("所属部门"), QStringLiteral("备注")};
  d.deleteQuestion =
      QStringLiteral("此车辆的出车记录、维修记录、规费记录等所有信息将全部删除！确定删除吗？");
  // The question above announces that trip, repair and fee records go too, so its text and what
  // deleteVehicle removes must stay in step.
  d.deleteRow = [](TtovikDMForm& dm, engine::Dataset& archive) { deleteVehicle(dm, archive); };
  return d;
}

TcldaForm::TcldaForm(AppContext& ctx, QWidget* parent)
    : RegisterWindow(ctx, withImport(ctx, vehicleRegister(), vehicleImport()), parent) {}
