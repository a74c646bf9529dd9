#pragma once

#include <functional>
#include <memory>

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

// The dialogs behind the main window's commands of the application core.
struct AppDialogs : WindowSet {
  explicit AppDialogs(AppContext& ctx);

  TxtjsForm* xtjs = nullptr;
  TbqxxForm* bqxx = nullptr;
  TuserinfoForm* userinfo = nullptr;
  TczszForm* czsz = nullptr;
  TgzrysingleForm* gzrysingle = nullptr;
  TreloginForm* relogin = nullptr;
  TchangemmForm* changemm = nullptr;
  TsrfForm* srf = nullptr;
};

// The windows of the application core: the login window first, then the
// hidden main window, created at once; the dialogs at the first command
// that needs one (nothing depends on their creation). The main window's
// commands of this subsystem are wired here.
struct AppWindows : WindowSet {
  explicit AppWindows(AppContext& ctx);
  ~AppWindows();
  // What creation reads from the data file, when it was left for later.
  void readCreationData();

  AppDialogs& dialogs();
  const AppDialogs* dialogsIfCreated() const { return dialogs_.get(); }
  // Called with each set of windows created later (the input method).
  void setOnCreated(std::function<void(const WindowSet&)> fn) { onCreated_ = std::move(fn); }

  TLoginForm* login = nullptr;
  TmainForm* main = nullptr;

 protected:
  void created(const WindowSet& set) {
    if (onCreated_) onCreated_(set);
  }

 private:
  AppContext& ctx_;
  std::unique_ptr<AppDialogs> dialogs_;
  std::function<void(const WindowSet&)> onCreated_;
};
