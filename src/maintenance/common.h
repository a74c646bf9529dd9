#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <memory>

#include "kit/context.h"

class PanelReset;
class QLineEdit;
class QPlainTextEdit;
class TysgcForm;
namespace logic {
class DataFileLock;
}

// What the maintenance windows share: the program's lock on its data file,
// the progress window and the panel reset, set by their window set.
struct MaintenanceLinks {
  std::unique_ptr<logic::DataFileLock>* lock = nullptr;
  TysgcForm* progress = nullptr;
  PanelReset* panel = nullptr;
};

namespace maintenance {

// A heading, a label with its path box and a row of buttons, as the
// backup and restore windows have them; returns the path box.
QLineEdit* buildPathWindow(QDialog* window, const QString& heading, const QString& label,
                           const QStringList& buttons);
// A read-only notice on the info-tip colour, one line per entry.
QPlainTextEdit* noticeBox(QWidget* parent, const QStringList& lines);
// Resets the main window's panel; an engine error shows its text.
void resetPanel(QWidget* parent, PanelReset* panel);

}  // namespace maintenance
