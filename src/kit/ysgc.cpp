/*
 * Shows a small window while long work runs, handling events by hand because the work does not
 * return to the event loop. Work that can be stopped calls beginCancellable(), then advance()
 * between steps until it returns false, then end(). ProgressScope and BusyScope tie the plain
 * form, begin() and end(), to a C++ scope.
 */
#include "kit/ysgc.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TysgcForm::TysgcForm(AppContext&, QWidget* parent)
    : QDialog(parent),
      panel_(new QLabel(this)),
      cancel_(new QPushButton(QStringLiteral("取消"), this)) {
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  setFixedSize(292, 46);
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  panel_->setAlignment(Qt::AlignCenter);
  panel_->setObjectName(QStringLiteral("panel"));
  panel_->setStyleSheet(
      QStringLiteral("background:#c8f0c8;color:#1b5e20;border:1px solid #5a9a5a;font-size:14px;"));
  l->addWidget(panel_);
  cancel_->setObjectName(QStringLiteral("取消"));
  // Otherwise Enter in the dialog could press the button.
  cancel_->setAutoDefault(false);
  cancel_->hide();
  l->addWidget(cancel_, 0, Qt::AlignHCenter);
  // A press just sets the flag; the work goes on until its next advance() reports it.
  connect(cancel_, &QPushButton::clicked, this, [this] {
    cancelled_ = true;
    cancel_->setEnabled(false);
  });
}

void TysgcForm::begin(const QString& caption, const QString& text) {
  cancel_->hide();
  setFixedSize(292, 46);
  setWindowModality(Qt::NonModal);
  showCentred(caption, text);
}

void TysgcForm::beginCancellable(const QString& caption, const QString& text) {
  cancelled_ = false;
  cancel_->setEnabled(true);
  cancel_->show();
  setFixedSize(292, 84);
  // Set before show(), since Qt does not apply a changed modality to a visible window.
  setWindowModality(Qt::ApplicationModal);
  showCentred(caption, text);
}

// User input is let through here, unlike in showCentred(), so a waiting click is delivered. The
// flag is read after advanced() is emitted, so a cancel made by a connected slot counts in the
// same call.
bool TysgcForm::advance(const QString& text) {
  panel_->setText(text);
  repaint();
  QApplication::processEvents();
  emit advanced();
  return !cancelled_;
}

void TysgcForm::showCentred(const QString& caption, const QString& text) {
  setWindowTitle(caption);
  panel_->setText(text);
  // Uses the current size, so callers set the fixed size first: a 292 by 46 window on a 1920 by
  // 1080 screen at the origin goes to (814, 517).
  if (const QScreen* s = QGuiApplication::primaryScreen())
    move(s->geometry().center() - rect().center());
  show();
  raise();
  repaint();
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TysgcForm::end() {
  hide();
}

QString TysgcForm::text() const {
  return panel_->text();
}

ProgressScope::ProgressScope(TysgcForm* window, const QString& caption, const QString& text)
    : window_(window) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  if (window_) window_->begin(caption, text);
}

ProgressScope::~ProgressScope() {
  if (window_) window_->end();
  QApplication::restoreOverrideCursor();
}

BusyScope::BusyScope(TysgcForm* window, const QString& caption, const QString& text) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  if (window) progress_.emplace(window, caption, text);
}

BusyScope::~BusyScope() {
  // Closes the window before the last cursor is restored. Qt stacks override cursors, so with a
  // window two were pushed and two are popped.
  progress_.reset();
  QApplication::restoreOverrideCursor();
}
