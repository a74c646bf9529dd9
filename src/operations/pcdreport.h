#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "kit/context.h"
#include "reports/render/layout.h"

class QPrinter;
class QWidget;

// What a dispatch slip shows, as the entry form holds it.
struct DispatchSlip {
  QString slipNumber, department, plate, driver, odometer, user, companions, departure, destination,
      purpose, remarks;
};

// The dispatch slip "车 辆 调 度 单": a half sheet of six ruled rows, one
// page without a data walk. A value too long for one line of its cell is
// wrapped to a second line inside the row, in a smaller face only when two
// lines of the designed one do not hold it.
class TpcdreportForm : public QObject {
  Q_OBJECT

 public:
  explicit TpcdreportForm(AppContext& ctx);
  ~TpcdreportForm() override;

  static reports::ReportLayout describedLayout(const DispatchSlip& slip);
  static reports::RenderedReport render(const DispatchSlip& slip);
  // Shows the slip in the print preview; returns when it is closed.
  void preview(const DispatchSlip& slip, QWidget* parent);

  // The rows of the slip: its top below the band's top and its height.
  static constexpr double kTableTopMm = 17.5;
  static constexpr double kRowHeightMm = 10.6;
  static constexpr double kLabelWidthMm = 21.2;

 private:
  // The printer set-up chosen in earlier previews of the slip.
  std::unique_ptr<QPrinter> printer_;
};
