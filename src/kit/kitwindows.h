#pragma once

#include "kit/context.h"
#include "kit/windowset.h"

class TysgcForm;
class TMavoPreview;
class TphotoForm;

// The shared windows every subsystem may use: the progress window, the
// print preview and the photo viewer.
struct KitWindows : WindowSet {
  explicit KitWindows(AppContext& ctx);

  TysgcForm* ysgc = nullptr;
  TMavoPreview* preview = nullptr;
  TphotoForm* photo = nullptr;
};
