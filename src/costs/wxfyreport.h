#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <memory>

#include "kit/context.h"
#include "reports/render/layout.h"

class QPrinter;
class QWidget;
namespace engine {
class Dataset;
}

// What the repair sheet shows, each value as printed.
struct RepairSheet {
  QString title, date, plate, handler;
  std::array<QString, 10> partNames, amounts;
  QString labour, total, remark;

  // The current row of a repair dataset: the date "yyyy-mm-dd", texts as
  // stored, amounts with two decimals and blank when 0 or absent.
  static RepairSheet fromCurrentRow(const engine::Dataset& ds);
};

// The repair sheet "车辆维修登记表" of one repair row: a ruled form of
// thirteen rows, one page without a data walk.
class TwxfyreportForm : public QObject {
  Q_OBJECT

 public:
  explicit TwxfyreportForm(AppContext& ctx);
  ~TwxfyreportForm() override;

  static reports::ReportLayout describedLayout(const RepairSheet& sheet);
  static reports::RenderedReport render(const RepairSheet& sheet);
  // Shows the dataset's current row in the print preview under the
  // organisation name followed by the kind's print title; returns when it
  // is closed.
  void preview(const engine::Dataset& ds, QWidget* parent);

  // The form's rows and its columns as designed, in millimetres.
  static constexpr double kRowHeightMm = reports::pxToMm(60);
  static constexpr double kTableTopMm = kRowHeightMm;
  static constexpr double kWidthMm = reports::pxToMm(670);

 private:
  AppContext& ctx_;
  // The printer set-up chosen in earlier previews of the sheet.
  std::unique_ptr<QPrinter> printer_;
};
