#pragma once

#include <QObject>
#include <memory>
#include <vector>

#include "kit/context.h"

class TysgcForm;
class TMavoPreview;
class TphotoForm;

// The shared windows every subsystem may use: the progress window, the
// print preview and the photo viewer.
struct KitWindows {
  explicit KitWindows(AppContext& ctx);
  ~KitWindows();
  KitWindows(const KitWindows&) = delete;
  KitWindows& operator=(const KitWindows&) = delete;

  TysgcForm* ysgc = nullptr;
  TMavoPreview* preview = nullptr;
  TphotoForm* photo = nullptr;

  std::vector<QObject*> all() const;

 private:
  std::vector<std::unique_ptr<QObject>> owned_;
};
