#include "app/windows.h"

#include <QWidget>
#include <vector>

#include "app/login.h"

struct Windows::Owned {
  std::vector<std::unique_ptr<QWidget>> all;
  template <class W>
  W* add(W* w) {
    all.emplace_back(w);
    return w;
  }
  ~Owned() {
    // Destroy in reverse creation order.
    while (!all.empty()) all.pop_back();
  }
};

Windows::Windows(AppContext& c) : ctx(c), owned_(std::make_unique<Owned>()) {
  ctx.windows = this;
  login = owned_->add(new TLoginForm(ctx));
}

Windows::~Windows() { ctx.windows = nullptr; }
