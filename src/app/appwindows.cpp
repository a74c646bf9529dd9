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

namespace {

template <class W>
W* keep(std::vector<std::unique_ptr<QObject>>& owned, W* w) {
  owned.emplace_back(w);
  return w;
}

}  // namespace

AppWindows::AppWindows(AppContext& ctx) {
  // Each constructor may read data: the connection is open before this runs.
  login = keep(owned_, new TLoginForm(ctx));
  main = keep(owned_, new TmainForm(ctx));
  xtjs = keep(owned_, new TxtjsForm(ctx));
  bqxx = keep(owned_, new TbqxxForm(ctx));
  userinfo = keep(owned_, new TuserinfoForm(ctx));
  czsz = keep(owned_, new TczszForm(ctx));
  gzrysingle = keep(owned_, new TgzrysingleForm(ctx));
  relogin = keep(owned_, new TreloginForm(ctx));
  changemm = keep(owned_, new TchangemmForm(ctx));
  srf = keep(owned_, new TsrfForm(ctx));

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

AppWindows::~AppWindows() {
  // Destroy in reverse creation order.
  while (!owned_.empty()) owned_.pop_back();
}

std::vector<QObject*> AppWindows::all() const {
  std::vector<QObject*> out;
  for (const auto& w : owned_) out.push_back(w.get());
  return out;
}
