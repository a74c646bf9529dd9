#pragma once

#include <QDialog>

#include "kit/context.h"
#include "kit/describedwindow.h"

// The return entry form "回车登记": a return closes the dispatch of its slip
// number. Leaving the slip box looks the dispatch up and shows its vehicle,
// driver, departure time and reading; the trip distance is the return
// reading less the departure reading. Opened only by its register.
class ThcdjForm : public DescribedWindow {
  Q_OBJECT

 public:
  explicit ThcdjForm(AppContext& ctx, QWidget* parent = nullptr);
  static const FormSpec& description();

  void prepareAdd(CallerMode mode = CallerMode::Register) override;
  void prepareChange(const Record& row, CallerMode mode = CallerMode::Register) override;

  // A label's or box's text as shown.
  QString shown(const QString& column) const { return form().text(column); }

 private:
  // The dispatch of the slip number in the box, shown in the labels; false
  // (with its message, the focus back in the box) when there is none or,
  // for a new return, when the slip has a return already.
  bool lookUp();
  void showDispatch(bool withTime);
  bool check(Record& r);

  AppContext& ctx_;
  // The dispatch found for this entry: its departure reading is known.
  bool found_ = false;
  // The return reading of the row being changed, as stored.
  qint64 storedReading_ = 0;
};
