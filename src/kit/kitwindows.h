#pragma once

#include "kit/context.h"
#include "kit/windowset.h"

class TysgcForm;
class TMavoPreview;
class TphotoForm;
class TyjwcForm;

// The shared windows every subsystem may use: the progress window, the
// print preview, the photo viewer and the done step of a warning.
struct KitWindows : WindowSet {
  explicit KitWindows(AppContext& ctx);

  TysgcForm* ysgc = nullptr;
  TMavoPreview* preview = nullptr;
  TphotoForm* photo = nullptr;
  TyjwcForm* yjwc = nullptr;  // the done step of a warning
};
