/*
 * Holds the pieces that the maintenance windows share: the layout with a path box, the read-only
 * notice and the guarded panel reset. The widgets are built with the window as their Qt parent,
 * which then owns them, so callers keep plain pointers.
 */
#include "maintenance/common.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/error.h"
#include "kit/links.h"
#include "platform/services.h"
#include "platform/windowframe.h"

namespace maintenance {

// Lays out the window but connects nothing: the callers find the buttons again by their text, so
// the texts in one list must differ. The window must not have a layout yet, since one is installed
// here.
QLineEdit* buildPathWindow(QDialog* window, const QString& heading, const QString& label,
                           const QStringList& buttons) {
  window->setWindowTitle(heading);
  platform::setFrame(window, platform::Frame::Fixed);
  window->setFixedSize(420, 170);
  platform::centreOnScreen(window);
  auto* title = new QLabel(heading, window);
  title->setObjectName(QStringLiteral("heading"));
  title->setAlignment(Qt::AlignCenter);
  QFont f = title->font();
  f.setPixelSize(18);
  f.setBold(true);
  title->setFont(f);
  auto* caption = new QLabel(label, window);
  auto* box = new QLineEdit(window);
  box->setObjectName(QStringLiteral("path"));
  caption->setBuddy(box);
  auto* row = new QHBoxLayout;
  row->addWidget(caption);
  row->addWidget(box, 1);
  auto* buttonRow = new QHBoxLayout;
  // Equal stretches on both sides keep the buttons centred, however many there are.
  buttonRow->addStretch();
  for (const QString& b : buttons) buttonRow->addWidget(new QPushButton(b, window));
  buttonRow->addStretch();
  auto* l = new QVBoxLayout(window);
  l->addWidget(title);
  l->addLayout(row);
  l->addStretch();
  l->addLayout(buttonRow);
  return box;
}

QPlainTextEdit* noticeBox(QWidget* parent, const QStringList& lines) {
  auto* box = new QPlainTextEdit(parent);
  box->setObjectName(QStringLiteral("notice"));
  box->setReadOnly(true);
  const QPalette p = box->palette();
  // The tip colours are written into the style sheet as fixed names, so a later palette change
  // does not reach the box.
  box->setStyleSheet(
      QStringLiteral("QPlainTextEdit { background: %1; color: %2; }")
          .arg(p.color(QPalette::ToolTipBase).name(), p.color(QPalette::ToolTipText).name()));
  box->setPlainText(lines.join(QLatin1Char('\n')));
  return box;
}

void resetPanel(QWidget* parent, PanelReset* panel) {
  if (!panel) return;
  // Only engine errors are caught; any other exception passes on to the caller.
  try {
    panel->resetPanel();
  } catch (const engine::EngineError& e) {
    platform::errorBox(parent, e.message());
  }
}

}  // namespace maintenance
