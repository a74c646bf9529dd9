#include "costs/costforms.h"

#include <QLineEdit>
#include <limits>
#include <stdexcept>

#include "costs/costkinds.h"

namespace {
// A total that cents cannot hold shows beyond the money range, so that the
// save names the field instead of writing a wrapped value.
constexpr money::Cents kBeyond = std::numeric_limits<money::Cents>::max();
}  // namespace

CostForm::CostForm(AppContext& ctx, int code, QWidget* parent)
    : DescribedWindow(ctx, costs::costKind(code).form, parent), kind_(costs::costKind(code)) {
  // A box without a caption is named by its column.
  for (const auto& f : kind_.form.fields)
    if (f.caption.isEmpty()) form().field(f.column)->setAccessibleName(f.column);
  const costs::TotalRule& rule = kind_.total;
  if (rule.kind == costs::TotalRule::Kind::None) return;
  form().setComputation(rule.column, [this]() -> engine::Value {
    try {
      return costs::totalOf(kind_.total, form().record());
    } catch (const std::overflow_error&) {
      return kBeyond;
    }
  });
  // The save writes the total of the values it writes.
  form().setCheck([this](Record& r) {
    r[kind_.total.column] = money::toDouble(costs::totalOf(kind_.total, r));
    return true;
  });
  if (rule.kind != costs::TotalRule::Kind::Product) return;
  // An empty count becomes 1 when it is left or when the unit price is
  // typed; until then the total is that of one.
  const QString countColumn = rule.inputs[1];
  auto one = [this, countColumn] {
    if (form().text(countColumn).isEmpty()) form().setValue(countColumn, QStringLiteral("1"));
  };
  form().onLeave(countColumn, one);
  form().onChange({rule.inputs[0]}, one);
}

TwxfyForm::TwxfyForm(AppContext& ctx, QWidget* parent) : CostForm(ctx, 1, parent) {
  setWindowFlag(Qt::WindowStaysOnTopHint);
}

TrlfyForm::TrlfyForm(AppContext& ctx, QWidget* parent) : CostForm(ctx, 2, parent) {
  // An empty quantity is written, and shown, as 0.
  form().setCheck([](Record& r) {
    const QString yyl = QStringLiteral("用油量");
    if (r.value(yyl).toString().trimmed().isEmpty()) r[yyl] = QStringLiteral("0");
    return true;
  });
}

void TrlfyForm::addFromMainWindow() {
  prepareAdd(CallerMode::MainWindow);
  showForm();
}

TxcfyForm::TxcfyForm(AppContext& ctx, QWidget* parent) : CostForm(ctx, 3, parent) {}
TylfyForm::TylfyForm(AppContext& ctx, QWidget* parent) : CostForm(ctx, 4, parent) {}
TltfyForm::TltfyForm(AppContext& ctx, QWidget* parent) : CostForm(ctx, 5, parent) {}
TbxfyForm::TbxfyForm(AppContext& ctx, QWidget* parent) : CostForm(ctx, 6, parent) {}
TnsfyForm::TnsfyForm(AppContext& ctx, QWidget* parent) : CostForm(ctx, 7, parent) {}
TglfyForm::TglfyForm(AppContext& ctx, QWidget* parent) : CostForm(ctx, 8, parent) {}
TpkfyForm::TpkfyForm(AppContext& ctx, QWidget* parent) : CostForm(ctx, 9, parent) {}
TqtfyForm::TqtfyForm(AppContext& ctx, QWidget* parent) : CostForm(ctx, 10, parent) {}
