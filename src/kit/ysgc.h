#pragma once

#include <QDialog>

#include <optional>

#include "kit/context.h"

class QLabel;
class QPushButton;

// The borderless please-wait window shown around long work: one pale green
// panel with one line of text. It is painted once and not updated while
// the work runs.
class TysgcForm : public QDialog {
  Q_OBJECT

 public:
  explicit TysgcForm(AppContext& ctx, QWidget* parent = nullptr);
  void begin(const QString& caption, const QString& text);
  void end();
  QString text() const;

  // Long work that the user may stop: the same window with a "取消" button
  // under its panel, keeping the other windows from input while it shows.
  void beginCancellable(const QString& caption, const QString& text);
  // A new text on the panel, painted at once, and the waiting events
  // handled so that a press of "取消" is seen; false once it was pressed.
  bool advance(const QString& text);
  bool cancelled() const { return cancelled_; }
  QPushButton* cancelButton() const { return cancel_; }

 signals:
  // After each advance has painted its text.
  void advanced();

 private:
  void showCentred(const QString& caption, const QString& text);

  QLabel* panel_;
  QPushButton* cancel_;
  bool cancelled_ = false;
};

// Shows the progress window for the lifetime of the scope, so that it
// closes also when the work fails.
class ProgressScope {
 public:
  ProgressScope(TysgcForm* window, const QString& caption, const QString& text);
  ~ProgressScope();
  ProgressScope(const ProgressScope&) = delete;
  ProgressScope& operator=(const ProgressScope&) = delete;

 private:
  TysgcForm* window_;
};

// Long work as the user sees it: the busy cursor and, when there is a
// progress window, that window, both for the lifetime of the scope.
class BusyScope {
 public:
  BusyScope(TysgcForm* window, const QString& caption, const QString& text);
  ~BusyScope();
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  std::optional<ProgressScope> progress_;
};
