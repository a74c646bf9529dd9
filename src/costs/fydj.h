#pragma once

#include <array>

#include "kit/registerwindow.h"

class TwxfyreportForm;

// The cost register: one window for the ten cost kinds. The cost type (0
// until the first opening, then 1 to 10) chooses the kind's dataset,
// caption, widths, entry form and what "打印" prints.
class TfydjForm : public RegisterWindow {
  Q_OBJECT

 public:
  explicit TfydjForm(AppContext& ctx, QWidget* parent = nullptr);

  // The entry form of a cost type.
  void setEntryForm(int code, RecordForm* form);
  // The printed list of a cost type from 2 to 10.
  void setReport(int code, ListReport* report);
  // The repair sheet type 1 prints for the current row.
  void setRepairSheet(TwxfyreportForm* sheet) { sheet_ = sheet; }
  // The open-register sequence for a cost type, after the gate.
  void openType(int code);
  int costType() const { return type_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  // Leaving switches off the filters of all ten cost datasets.
  void unfilterAll();

  int type_ = 0;
  std::array<RecordForm*, 10> forms_{};
  std::array<ListReport*, 10> reports_{};
  TwxfyreportForm* sheet_ = nullptr;
};
