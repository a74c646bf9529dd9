#pragma once

#include "kit/context.h"
#include "kit/windowset.h"

class TLoginForm;
class TmainForm;
class TxtjsForm;
class TbqxxForm;
class TuserinfoForm;
class TczszForm;
class TgzrysingleForm;
class TreloginForm;
class TchangemmForm;
class TsrfForm;

// The windows of the application core, created once in the program's
// order (the login window first, then the hidden main window) and linked
// among themselves, the main window's commands of this subsystem included.
struct AppWindows : WindowSet {
  explicit AppWindows(AppContext& ctx);
  // What creation reads from the data file, when it was left for later.
  void readCreationData();

  TLoginForm* login = nullptr;
  TmainForm* main = nullptr;
  TxtjsForm* xtjs = nullptr;
  TbqxxForm* bqxx = nullptr;
  TuserinfoForm* userinfo = nullptr;
  TczszForm* czsz = nullptr;
  TgzrysingleForm* gzrysingle = nullptr;
  TreloginForm* relogin = nullptr;
  TchangemmForm* changemm = nullptr;
  TsrfForm* srf = nullptr;
};
