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
#include "app/xtjs.h"
#include "platform/services.h"

void AppWindows::readCreationData() {
  login->fillOperators();
}

AppWindows::AppWindows(AppContext& ctx) {
  // Each constructor may read data: the connection is open before this runs.
  login = keep(new TLoginForm(ctx));
  main = keep(new TmainForm(ctx));
  xtjs = keep(new TxtjsForm(ctx));
  bqxx = keep(new TbqxxForm(ctx));
  userinfo = keep(new TuserinfoForm(ctx));
  czsz = keep(new TczszForm(ctx));
  gzrysingle = keep(new TgzrysingleForm(ctx));
  relogin = keep(new TreloginForm(ctx));
  changemm = keep(new TchangemmForm(ctx));
  srf = keep(new TsrfForm(ctx));

  login->setMainWindow(main);
  main->setLoginWindow(login);
  czsz->setAddDialog(gzrysingle);

  CommandTable& c = main->commands();
  c.setAction(QStringLiteral("版权信息"), [w = bqxx] { platform::execModal(w); });
  c.setAction(QStringLiteral("系统介绍"), [w = xtjs] { platform::execModal(w); });
  c.setAction(QStringLiteral("设置输入法"), [w = srf] { w->run(); });
  c.setAction(QStringLiteral("操作权限"), [w = czsz] { w->openWindow(); });
  c.setAction(
      QStringLiteral("更改密码"), [w = changemm] { w->run(); }, true);
  c.setAction(
      QStringLiteral("用户信息"), [w = userinfo] { w->run(); }, true);
  c.setAction(
      QStringLiteral("重新登陆"), [w = relogin] { w->run(); }, true);
}
