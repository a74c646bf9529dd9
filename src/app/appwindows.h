#pragma once

#include <QObject>
#include <memory>
#include <vector>

#include "kit/context.h"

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
struct AppWindows {
  explicit AppWindows(AppContext& ctx);
  ~AppWindows();
  AppWindows(const AppWindows&) = delete;
  AppWindows& operator=(const AppWindows&) = delete;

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

  std::vector<QObject*> all() const;

 private:
  std::vector<std::unique_ptr<QObject>> owned_;
};
