/*
 * Looks through all descendants of a window for an exact caption and clicks only the first button
 * that matches.
 */
#include "support/ui.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QWidget>

namespace testsupport {

void clickButton(QWidget* window, const QString& caption) {
  for (auto* b : window->findChildren<QAbstractButton*>())
    if (b->text() == caption) {
      b->click();
      return;
    }
  ADD_FAILURE() << "no button " << caption.toStdString();
}

}  // namespace testsupport
