#pragma once

#include <QList>
#include <QObject>
#include <memory>

#include "kit/context.h"

struct AppWindows;
struct KitWindows;
struct RecordsWindows;

class TLoginForm;
class TmainForm;
class TxtjsForm;
class TbqxxForm;
class TuserinfoForm;
class TczszForm;
class TgzrysingleForm;
class TsjqlForm;
class TsjysForm;
class TbackupForm;
class TrestoreForm;
class TselctdirectoryForm;
class TysgcForm;
class TreloginForm;
class TchangemmForm;
class TcldaForm;
class TcldaszForm;
class TjbxxszForm;
class TjbxxszsForm;
class TcldareportForm;
class TMavoPreview;
class TjsryForm;
class TjsryszForm;
class TjsryreportForm;
class TglsdjForm;
class TglsdjszForm;
class TglsdjreportForm;
class TclyjForm;
class TclyjszForm;
class TyjlxszForm;
class TclyjreportForm;
class TmrtxForm;
class TfydjForm;
class TwxfyForm;
class TwxfyreportForm;
class TrlfyForm;
class TrlfyreportForm;
class TxcfyForm;
class TxcfyreportForm;
class TylfyForm;
class TylfyreportForm;
class TltfyForm;
class TltfyreportForm;
class TbxfyForm;
class TbxfyreportForm;
class TnsfyForm;
class TnsfyreportForm;
class TglfyForm;
class TglfyreportForm;
class TpkfyForm;
class TpkfyreportForm;
class TqtfyForm;
class TqtfyreportForm;
class TfyhjForm;
class TfyhjreportForm;
class TwzdjForm;
class TwzjlForm;
class TwzjlreportForm;
class TsgjlForm;
class TsgdjForm;
class TphotoForm;
class TsgjlreportForm;
class TwxjlForm;
class TwxdjForm;
class TwxdjreportForm;
class TwxqcForm;
class TwxqcreportForm;
class TqcjlForm;
class TccdjForm;
class ThcdjForm;
class TccjlForm;
class TpcdreportForm;
class TccdjreportForm;
class ThcjlForm;
class ThcdjreportForm;
class TxzclForm;
class TsrfForm;

// Every window of the program, created once at start-up subsystem by
// subsystem (the login window first, then the main window) and kept until
// the process ends; the links between subsystems are made here. A window
// not built yet stays null.
struct Windows {
  explicit Windows(AppContext& ctx);
  ~Windows();
  Windows(const Windows&) = delete;
  Windows& operator=(const Windows&) = delete;

  AppContext& ctx;
  // Every window created, in creation order.
  QList<QObject*> all() const;
  TLoginForm* login = nullptr;
  TmainForm* main = nullptr;
  TxtjsForm* xtjs = nullptr;
  TbqxxForm* bqxx = nullptr;
  TuserinfoForm* userinfo = nullptr;
  TczszForm* czsz = nullptr;
  TgzrysingleForm* gzrysingle = nullptr;
  TsjqlForm* sjql = nullptr;
  TsjysForm* sjys = nullptr;
  TbackupForm* backup = nullptr;
  TrestoreForm* restore = nullptr;
  TselctdirectoryForm* selctdirectory = nullptr;
  TysgcForm* ysgc = nullptr;
  TreloginForm* relogin = nullptr;
  TchangemmForm* changemm = nullptr;
  TcldaForm* clda = nullptr;
  TcldaszForm* cldasz = nullptr;
  TjbxxszForm* jbxxsz = nullptr;
  TjbxxszsForm* jbxxszs = nullptr;
  TcldareportForm* cldareport = nullptr;
  TMavoPreview* preview = nullptr;
  TjsryForm* jsry = nullptr;
  TjsryszForm* jsrysz = nullptr;
  TjsryreportForm* jsryreport = nullptr;
  TglsdjForm* glsdj = nullptr;
  TglsdjszForm* glsdjsz = nullptr;
  TglsdjreportForm* glsdjreport = nullptr;
  TclyjForm* clyj = nullptr;
  TclyjszForm* clyjsz = nullptr;
  TyjlxszForm* yjlxsz = nullptr;
  TclyjreportForm* clyjreport = nullptr;
  TmrtxForm* mrtx = nullptr;
  TfydjForm* fydj = nullptr;
  TwxfyForm* wxfy = nullptr;
  TwxfyreportForm* wxfyreport = nullptr;
  TrlfyForm* rlfy = nullptr;
  TrlfyreportForm* rlfyreport = nullptr;
  TxcfyForm* xcfy = nullptr;
  TxcfyreportForm* xcfyreport = nullptr;
  TylfyForm* ylfy = nullptr;
  TylfyreportForm* ylfyreport = nullptr;
  TltfyForm* ltfy = nullptr;
  TltfyreportForm* ltfyreport = nullptr;
  TbxfyForm* bxfy = nullptr;
  TbxfyreportForm* bxfyreport = nullptr;
  TnsfyForm* nsfy = nullptr;
  TnsfyreportForm* nsfyreport = nullptr;
  TglfyForm* glfy = nullptr;
  TglfyreportForm* glfyreport = nullptr;
  TpkfyForm* pkfy = nullptr;
  TpkfyreportForm* pkfyreport = nullptr;
  TqtfyForm* qtfy = nullptr;
  TqtfyreportForm* qtfyreport = nullptr;
  TfyhjForm* fyhj = nullptr;
  TfyhjreportForm* fyhjreport = nullptr;
  TwzdjForm* wzdj = nullptr;
  TwzjlForm* wzjl = nullptr;
  TwzjlreportForm* wzjlreport = nullptr;
  TsgjlForm* sgjl = nullptr;
  TsgdjForm* sgdj = nullptr;
  TphotoForm* photo = nullptr;
  TsgjlreportForm* sgjlreport = nullptr;
  TwxjlForm* wxjl = nullptr;
  TwxdjForm* wxdj = nullptr;
  TwxdjreportForm* wxdjreport = nullptr;
  TwxqcForm* wxqc = nullptr;
  TwxqcreportForm* wxqcreport = nullptr;
  TqcjlForm* qcjl = nullptr;
  TccdjForm* ccdj = nullptr;
  ThcdjForm* hcdj = nullptr;
  TccjlForm* ccjl = nullptr;
  TpcdreportForm* pcdreport = nullptr;
  TccdjreportForm* ccdjreport = nullptr;
  ThcjlForm* hcjl = nullptr;
  ThcdjreportForm* hcdjreport = nullptr;
  TxzclForm* xzcl = nullptr;
  TsrfForm* srf = nullptr;

 private:
  void link();

  std::unique_ptr<AppWindows> app_;
  std::unique_ptr<KitWindows> kit_;
  std::unique_ptr<RecordsWindows> records_;
};
