#include "app/windows.h"

#include <QWidget>
#include <vector>

#include "app/about.h"
#include "app/changemm.h"
#include "app/czsz.h"
#include "app/gzrysingle.h"
#include "app/login.h"
#include "app/main.h"
#include "app/relogin.h"
#include "app/srf.h"
#include "app/userinfo.h"
#include "app/xtjs.h"
#include "app/ysgc.h"
#include "records/clda.h"
#include "records/cldareport.h"
#include "records/cldasz.h"
#include "records/jbxxsz.h"
#include "records/jbxxszs.h"
#include "records/jsry.h"
#include "records/jsryreport.h"
#include "records/jsrysz.h"
#include "records/photo.h"
#include "records/xzcl.h"
#include "reports/mypreview.h"

struct Windows::Owned {
  std::vector<std::unique_ptr<QObject>> all;
  template <class W>
  W* add(W* w) {
    all.emplace_back(w);
    return w;
  }
  ~Owned() {
    // Destroy in reverse creation order.
    while (!all.empty()) all.pop_back();
  }
};

Windows::Windows(AppContext& c) : ctx(c), owned_(std::make_unique<Owned>()) {
  ctx.windows = this;
  Owned& o = *owned_;
  // The creation order of the program; each window's constructor may read
  // data, so the connection is open before this runs.
  login = o.add(new TLoginForm(ctx));
  main = o.add(new TmainForm(ctx));
  xtjs = o.add(new TxtjsForm(ctx));
  bqxx = o.add(new TbqxxForm(ctx));
  userinfo = o.add(new TuserinfoForm(ctx));
  czsz = o.add(new TczszForm(ctx));
  gzrysingle = o.add(new TgzrysingleForm(ctx));
  // sjql = o.add(new TsjqlForm(ctx));
  // sjys = o.add(new TsjysForm(ctx));
  // backup = o.add(new TbackupForm(ctx));
  // restore = o.add(new TrestoreForm(ctx));
  // selctdirectory = o.add(new TselctdirectoryForm(ctx));
  ysgc = o.add(new TysgcForm(ctx));
  relogin = o.add(new TreloginForm(ctx));
  changemm = o.add(new TchangemmForm(ctx));
  clda = o.add(new TcldaForm(ctx));
  cldasz = o.add(new TcldaszForm(ctx));
  jbxxsz = o.add(new TjbxxszForm(ctx));
  jbxxszs = o.add(new TjbxxszsForm(ctx));
  cldareport = o.add(new TcldareportForm(ctx));
  preview = o.add(new TMavoPreview(ctx));
  jsry = o.add(new TjsryForm(ctx));
  jsrysz = o.add(new TjsryszForm(ctx));
  jsryreport = o.add(new TjsryreportForm(ctx));
  // glsdj = o.add(new TglsdjForm(ctx));
  // glsdjsz = o.add(new TglsdjszForm(ctx));
  // glsdjreport = o.add(new TglsdjreportForm(ctx));
  // clyj = o.add(new TclyjForm(ctx));
  // clyjsz = o.add(new TclyjszForm(ctx));
  // yjlxsz = o.add(new TyjlxszForm(ctx));
  // clyjreport = o.add(new TclyjreportForm(ctx));
  // mrtx = o.add(new TmrtxForm(ctx));
  // fydj = o.add(new TfydjForm(ctx));
  // wxfy = o.add(new TwxfyForm(ctx));
  // wxfyreport = o.add(new TwxfyreportForm(ctx));
  // rlfy = o.add(new TrlfyForm(ctx));
  // rlfyreport = o.add(new TrlfyreportForm(ctx));
  // xcfy = o.add(new TxcfyForm(ctx));
  // xcfyreport = o.add(new TxcfyreportForm(ctx));
  // ylfy = o.add(new TylfyForm(ctx));
  // ylfyreport = o.add(new TylfyreportForm(ctx));
  // ltfy = o.add(new TltfyForm(ctx));
  // ltfyreport = o.add(new TltfyreportForm(ctx));
  // bxfy = o.add(new TbxfyForm(ctx));
  // bxfyreport = o.add(new TbxfyreportForm(ctx));
  // nsfy = o.add(new TnsfyForm(ctx));
  // nsfyreport = o.add(new TnsfyreportForm(ctx));
  // glfy = o.add(new TglfyForm(ctx));
  // glfyreport = o.add(new TglfyreportForm(ctx));
  // pkfy = o.add(new TpkfyForm(ctx));
  // pkfyreport = o.add(new TpkfyreportForm(ctx));
  // qtfy = o.add(new TqtfyForm(ctx));
  // qtfyreport = o.add(new TqtfyreportForm(ctx));
  // fyhj = o.add(new TfyhjForm(ctx));
  // fyhjreport = o.add(new TfyhjreportForm(ctx));
  // wzdj = o.add(new TwzdjForm(ctx));
  // wzjl = o.add(new TwzjlForm(ctx));
  // wzjlreport = o.add(new TwzjlreportForm(ctx));
  // sgjl = o.add(new TsgjlForm(ctx));
  // sgdj = o.add(new TsgdjForm(ctx));
  photo = o.add(new TphotoForm(ctx));
  // sgjlreport = o.add(new TsgjlreportForm(ctx));
  // wxjl = o.add(new TwxjlForm(ctx));
  // wxdj = o.add(new TwxdjForm(ctx));
  // wxdjreport = o.add(new TwxdjreportForm(ctx));
  // wxqc = o.add(new TwxqcForm(ctx));
  // wxqcreport = o.add(new TwxqcreportForm(ctx));
  // qcjl = o.add(new TqcjlForm(ctx));
  // ccdj = o.add(new TccdjForm(ctx));
  // hcdj = o.add(new ThcdjForm(ctx));
  // ccjl = o.add(new TccjlForm(ctx));
  // pcdreport = o.add(new TpcdreportForm(ctx));
  // ccdjreport = o.add(new TccdjreportForm(ctx));
  // hcjl = o.add(new ThcjlForm(ctx));
  // hcdjreport = o.add(new ThcdjreportForm(ctx));
  xzcl = o.add(new TxzclForm(ctx));
  srf = o.add(new TsrfForm(ctx));
}

QList<QObject*> Windows::all() const {
  QList<QObject*> out;
  for (const auto& w : owned_->all) out << w.get();
  return out;
}

Windows::~Windows() {
  owned_.reset();
  ctx.windows = nullptr;
}
