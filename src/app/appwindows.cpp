/*
 * Creates the core windows, links those that call each other and connects command captions to
 * them. A command runs its stored lambda, which fetches its dialog through dialogs(); the first
 * such call builds the whole dialog set and later ones reuse it. The lambdas hold this object's
 * address, so it must stay in place while commands can run.
 */
#include "app/appwindows.h"

#include "app/about.h"
#include "app/changemm.h"
#include "app/czsz.h"
#include "app/gzrysingle.h"
#include "app/login.h"
#include "app/mainwindow.h"
#include "app/relogin.h"
#include "app/srf.h"
#include "app/userinfo.h"
#include "app/vehiclepanel.h"
#include "app/xtjs.h"
#include "platform/services.h"

AppDialogs::AppDialogs(AppContext& ctx) {
  xtjs = keep(new TxtjsForm(ctx));
  bqxx = keep(new TbqxxForm(ctx));
  userinfo = keep(new TuserinfoForm(ctx));
  czsz = keep(new TczszForm(ctx));
  gzrysingle = keep(new TgzrysingleForm(ctx));
  relogin = keep(new TreloginForm(ctx));
  changemm = keep(new TchangemmForm(ctx));
  srf = keep(new TsrfForm(ctx));
  // TczszForm::addOperator() does nothing until it has this dialog.
  czsz->setAddDialog(gzrysingle);
}

void AppWindows::readCreationData() {
  login->fillOperators();
  main->vehiclePanel()->prepare();
}

AppWindows::AppWindows(AppContext& ctx) : ctx_(ctx) {
  // Each constructor may read data: the connection is open before this runs
  // (or the program calls readCreationData() once it is).
  login = keep(new TLoginForm(ctx));
  main = keep(new TmainForm(ctx));
  // Each needs the other's address, so they are linked only after both exist.
  login->setMainWindow(main);
  main->setLoginWindow(login);

  CommandTable& c = main->commands();
  c.setAction(QStringLiteral("版权信息"), [this] { platform::execModal(dialogs().bqxx); });
  c.setAction(QStringLiteral("系统介绍"), [this] { platform::execModal(dialogs().xtjs); });
  c.setAction(QStringLiteral("设置输入法"), [this] { dialogs().srf->run(); });
  c.setAction(QStringLiteral("操作权限"), [this] { dialogs().czsz->openWindow(); });
  c.setAction(
      QStringLiteral("更改密码"), [this] { dialogs().changemm->run(); }, true);
  c.setAction(
      QStringLiteral("用户信息"), [this] { dialogs().userinfo->run(); }, true);
  c.setAction(
      QStringLiteral("重新登陆"), [this] { dialogs().relogin->run(); }, true);
}

AppWindows::~AppWindows() {
  dialogs_.reset();  // before the login and main windows
}

AppDialogs& AppWindows::dialogs() {
  if (!dialogs_) {
    dialogs_ = std::make_unique<AppDialogs>(ctx_);
    // The set is stored before the callback runs, so a call to dialogs() from there finds it
    // instead of building a second one.
    created(*dialogs_);
  }
  return *dialogs_;
}
