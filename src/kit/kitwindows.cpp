/*
 * Builds the four shared windows on one AppContext and passes each through keep.
 */
#include "kit/kitwindows.h"

#include "kit/photo.h"
#include "kit/yjwc.h"
#include "kit/ysgc.h"
#include "reports/mypreview.h"

KitWindows::KitWindows(AppContext& ctx) {
  ysgc = keep(new TysgcForm(ctx));
  preview = keep(new TMavoPreview(ctx));
  photo = keep(new TphotoForm(ctx));
  yjwc = keep(new TyjwcForm(ctx));
}
