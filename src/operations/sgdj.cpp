/*
 * Describes the accident form as data, leaving entry and saving to DescribedWindow. The one
 * addition to the page is a note built by besideField(), which the constructor passes along with
 * the specification. Photo handling also belongs to the form, and photo() merely finds the pane by
 * its column name.
 */
#include "operations/sgdj.h"

#include <QLabel>

#include "kit/photopane.h"
#include "kit/tovikDM.h"

namespace {

FormSpec accidentForm() {
  FormSpec s;
  s.caption = QStringLiteral("事故登记");
  s.window = &TsgdjForm::staticMetaObject;
  // The table is named "事故记录" although the caption reads "事故登记"; the accident register and its
  // printed list use the same dataset.
  s.table = QStringLiteral("事故记录");
  s.dataset = &TtovikDMForm::ADODS_sgjl;
  // The Enter order (Enter in "处理情况" starts a new line); typed texts
  // take the input method. The photo stands right of the fields.
  s.fields = {
      describeField("事故编号", "事故编号：", "sgbh").takingInputMethod(),
      describeField("车牌号码", "车牌号码：", "cphm", FieldKind::PlateList).requiredAs("车牌号码"),
      describeField("驾驶员", "驾 驶 员：", "jsy", FieldKind::DriverList).requiredAs("驾驶员"),
      describeField("事故日期", "事故日期：", "sgrq", FieldKind::Date).startingAs(Initial::Today),
      describeField("发生地点", "发生地点：", "fsdd").takingInputMethod(),
      describeField("事故说明", "事故说明：", "sgsm").across().takingInputMethod(),
      describeField("处理情况", "处理情况：", "clqk", FieldKind::MultiLine).takingInputMethod(),
      describeField("处理结果", "处理结果：", "cljg").across().takingInputMethod(),
      describeField("定损人", "定 损 人：", "dsr").takingInputMethod(),
      describeField("修理地点", "修理地点：", "xldd").takingInputMethod(),
      describeField("责任认定", "责任认定：", "zrrd").takingInputMethod(),
      describeField("保险赔偿金额", "保险赔偿：", "bxpc", FieldKind::Money)
          .startingAs(Initial::Zero),
      describeField("备注", "备    注：", "bz", FieldKind::Remark).takingInputMethod(),
      describeField("照片", "照    片：", "zp", FieldKind::Photo)
          .withButtons("选择", "清理")
          .zoomable("放大")
          .zoomWarning("请首先选择照片！", "照片文件不存在或无法打开！")};
  return s;
}

// The blue note beside the accident number.
QWidget* besideField(const FieldSpec& f, QWidget* page) {
  // The test is on the column name, not on the label with its colon. Every other field gets null,
  // meaning no widget beside it.
  if (f.column != QStringLiteral("事故编号")) return nullptr;
  // The page becomes the label's parent, so Qt deletes the note together with the page.
  auto* note = new QLabel(QStringLiteral("（处理文件号）"), page);
  note->setObjectName(QStringLiteral("处理文件号"));
  note->setStyleSheet(QStringLiteral("color: blue;"));
  return note;
}

}  // namespace

// Built on the first call and kept until the program ends, since operations::descriptions() stores
// its address.
const FormSpec& TsgdjForm::description() {
  static const FormSpec spec = accidentForm();
  return spec;
}

TsgdjForm::TsgdjForm(AppContext& ctx, QWidget* parent)
    : DescribedWindow(ctx, description(), parent, besideField) {}

// The name must match the column of the photo field in accidentForm(); renaming one without the
// other breaks the lookup.
PhotoPane* TsgdjForm::photo() const {
  return form().photo(QStringLiteral("照片"));
}
