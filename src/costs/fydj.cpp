/*
 * Runs one register window for all ten cost kinds. Entry forms and reports are stored by code
 * beforehand; openType then puts them into a descriptor and opens it, and leaving closes and
 * unfilters every kind's dataset.
 */
#include "costs/fydj.h"

#include <QCloseEvent>

#include "costs/costimports.h"
#include "costs/costkinds.h"
#include "costs/wxfyreport.h"
#include "kit/sjdr.h"

namespace {

// Before the first opening: the design caption over the repair table.
RegisterDescriptor startingRegister() {
  RegisterDescriptor d = costs::costKind(1).reg;
  d.caption = QStringLiteral("费用登记");
  return d;
}

}  // namespace

TfydjForm::TfydjForm(AppContext& ctx, QWidget* parent)
    : RegisterWindow(ctx, startingRegister(), parent) {}

void TfydjForm::setEntryForm(int code, RecordForm* form) {
  forms_.at(size_t(code - 1)) = form;
}

void TfydjForm::setReport(int code, ListReport* report) {
  reports_.at(size_t(code - 1)) = report;
}

void TfydjForm::openType(int code) {
  // A copy, so the window links added below never reach the shared cost kind.
  RegisterDescriptor d = costs::costKind(code).reg;
  d.entryForm = forms_.at(size_t(code - 1));
  d.report = reports_.at(size_t(code - 1));
  // For code 1 the sheet prints from the window's dataset.
  if (code == 1 && sheet_)
    d.print = [sheet = sheet_](RegisterWindow& w) { sheet->preview(w.dataset(), &w); };
  d.extraButtons << importButton(ctx_, costs::costImport(code));
  type_ = code;
  openRegister(d);
}

void TfydjForm::unfilterAll() {
  for (const auto& k : costs::costKinds()) {
    engine::Dataset& ds = ctx_.dm.*(k.reg.dataset);
    ds.close();
    ds.setFiltered(false);
  }
}

void TfydjForm::closeEvent(QCloseEvent* event) {
  RegisterWindow::closeEvent(event);
  unfilterAll();
}

// Repeats the cleanup for a dialog dismissed without a close event, as by Escape.
void TfydjForm::reject() {
  RegisterWindow::reject();
  unfilterAll();
}
