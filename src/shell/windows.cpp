#include "shell/windows.h"

#include "app/appwindows.h"
#include "app/commands.h"
#include "app/mainwindow.h"
#include "kit/kitwindows.h"
#include "records/clda.h"
#include "records/jsry.h"
#include "records/recordswindows.h"

Windows::Windows(AppContext& c) : ctx(c) {
  app_ = std::make_unique<AppWindows>(ctx);
  login = app_->login;
  main = app_->main;
  xtjs = app_->xtjs;
  bqxx = app_->bqxx;
  userinfo = app_->userinfo;
  czsz = app_->czsz;
  gzrysingle = app_->gzrysingle;
  relogin = app_->relogin;
  changemm = app_->changemm;
  srf = app_->srf;

  kit_ = std::make_unique<KitWindows>(ctx);
  ysgc = kit_->ysgc;
  preview = kit_->preview;
  photo = kit_->photo;

  records_ = std::make_unique<RecordsWindows>(ctx);
  clda = records_->clda;
  cldasz = records_->cldasz;
  jbxxsz = records_->jbxxsz;
  jbxxszs = records_->jbxxszs;
  cldareport = records_->cldareport;
  jsry = records_->jsry;
  jsrysz = records_->jsrysz;
  jsryreport = records_->jsryreport;
  xzcl = records_->xzcl;

  link();
}

void Windows::link() {
  CommandTable& c = main->commands();
  c.setAction(QStringLiteral("车辆档案"), [w = clda] { w->openRegister(); });
  c.setAction(QStringLiteral("驾驶人员"), [w = jsry] { w->openRegister(); });
}

QList<QObject*> Windows::all() const {
  QList<QObject*> out;
  for (QObject* w : app_->all()) out << w;
  for (QObject* w : kit_->all()) out << w;
  for (QObject* w : records_->all()) out << w;
  return out;
}

Windows::~Windows() {
  // Later subsystems first: they may hold links to earlier ones.
  records_.reset();
  kit_.reset();
  app_.reset();
}
