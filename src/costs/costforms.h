#pragma once

#include "kit/describedwindow.h"

namespace costs {
struct CostKind;
}

// A cost entry form: the described form of its cost kind, with the kind's
// computed total followed on every change of its inputs and put right
// again at save, and for a count × unit price the count that becomes 1
// when left empty.
class CostForm : public DescribedWindow {
  Q_OBJECT

 public:
  CostForm(AppContext& ctx, int code, QWidget* parent = nullptr);

  const costs::CostKind& kind() const { return kind_; }

 protected:
  const costs::CostKind& kind_;
};

// The ten entry forms, in the program's order.
class TwxfyForm final : public CostForm {
  Q_OBJECT
 public:
  explicit TwxfyForm(AppContext& ctx, QWidget* parent = nullptr);
};

// The fuel form: also opened from the main window's tool bar.
class TrlfyForm final : public CostForm {
  Q_OBJECT
 public:
  explicit TrlfyForm(AppContext& ctx, QWidget* parent = nullptr);
  // "加油登记": a new refuelling, confirmed with a message after its save.
  void addFromMainWindow();
};

// The other eight: a cost kind's form and nothing more.
class TxcfyForm final : public CostForm {
  Q_OBJECT
 public:
  explicit TxcfyForm(AppContext& ctx, QWidget* parent = nullptr);
};
class TylfyForm final : public CostForm {
  Q_OBJECT
 public:
  explicit TylfyForm(AppContext& ctx, QWidget* parent = nullptr);
};
class TltfyForm final : public CostForm {
  Q_OBJECT
 public:
  explicit TltfyForm(AppContext& ctx, QWidget* parent = nullptr);
};
class TbxfyForm final : public CostForm {
  Q_OBJECT
 public:
  explicit TbxfyForm(AppContext& ctx, QWidget* parent = nullptr);
};
class TnsfyForm final : public CostForm {
  Q_OBJECT
 public:
  explicit TnsfyForm(AppContext& ctx, QWidget* parent = nullptr);
};
class TglfyForm final : public CostForm {
  Q_OBJECT
 public:
  explicit TglfyForm(AppContext& ctx, QWidget* parent = nullptr);
};
class TpkfyForm final : public CostForm {
  Q_OBJECT
 public:
  explicit TpkfyForm(AppContext& ctx, QWidget* parent = nullptr);
};
class TqtfyForm final : public CostForm {
  Q_OBJECT
 public:
  explicit TqtfyForm(AppContext& ctx, QWidget* parent = nullptr);
};
