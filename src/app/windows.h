#pragma once

#include <memory>

#include "app/context.h"

class TLoginForm;
class TmainForm;

// Every window of the program, created once at start-up in a fixed order
// and kept until the process ends.
struct Windows {
  explicit Windows(AppContext& ctx);
  ~Windows();
  Windows(const Windows&) = delete;
  Windows& operator=(const Windows&) = delete;

  AppContext& ctx;
  // In creation order.
  TLoginForm* login = nullptr;
  TmainForm* main = nullptr;

 private:
  struct Owned;
  std::unique_ptr<Owned> owned_;
};
