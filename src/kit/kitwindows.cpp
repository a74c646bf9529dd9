#include "kit/kitwindows.h"

#include "kit/photo.h"
#include "kit/ysgc.h"
#include "reports/mypreview.h"

KitWindows::KitWindows(AppContext& ctx) {
  ysgc = new TysgcForm(ctx);
  owned_.emplace_back(ysgc);
  preview = new TMavoPreview(ctx);
  owned_.emplace_back(preview);
  photo = new TphotoForm(ctx);
  owned_.emplace_back(photo);
}

KitWindows::~KitWindows() {
  while (!owned_.empty()) owned_.pop_back();
}

std::vector<QObject*> KitWindows::all() const {
  std::vector<QObject*> out;
  for (const auto& w : owned_) out.push_back(w.get());
  return out;
}
