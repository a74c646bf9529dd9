/*
 * Gives list windows a common frame in two steps. The dialog first gets its title, size, position
 * and an empty layout; the tool bar is then built as a separate widget, which the caller adds to
 * that layout. The bar has no layout of its own, so each button stands at a fixed pixel position.
 */
#include "kit/listwindow.h"

#include <QDialog>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "kit/registericons.h"
#include "platform/windowframe.h"

QVBoxLayout* setUpListWindow(QDialog* window, const QString& caption, const QSize& size) {
  window->setWindowTitle(caption);
  window->resize(size);
  platform::setFrame(window, platform::Frame::Maximisable);
  platform::centreOnScreen(window);
  auto* layout = new QVBoxLayout(window);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  return layout;
}

QWidget* registerToolBar(QWidget* parent, const QStringList& captions, QList<QToolButton*>* buttons,
                         const QList<QIcon>& icons) {
  auto* bar = new QWidget(parent);
  bar->setObjectName(QStringLiteral("toolPanel"));
  bar->setFixedHeight(72);
  // Positions run 16, 96, 176 and so on. Past the end of icons, value(i) is a null icon, which
  // makes registerToolButton() look the picture up by caption.
  for (int i = 0; i < captions.size(); ++i)
    *buttons << registerToolButton(bar, captions[i], 16 + 80 * i, icons.value(i));
  return bar;
}

QToolButton* registerToolButton(QWidget* bar, const QString& caption, int x, const QIcon& icon) {
  auto* b = new QToolButton(bar);
  b->setText(caption);
  b->setObjectName(caption);
  b->setIcon(icon.isNull() ? registerButtonIcon(caption) : icon);
  b->setIconSize(QSize(36, 36));
  b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  b->setAutoRaise(true);
  b->setGeometry(x, 6, std::max(73, b->sizeHint().width()), 60);
  return b;
}
