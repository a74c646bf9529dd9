#pragma once

#include <QMainWindow>

#include "app/commands.h"
#include "kit/context.h"
#include "kit/links.h"

class QLabel;
class QLineEdit;
class QTabWidget;
class QToolBox;
class QVBoxLayout;
class VehiclePanel;

// The workspace after login: main menu, tool bar and navigation bar, all
// running the commands of one command table; the vehicle overview panel
// above the record tabs; the status bar with the session values.
class TmainForm : public QMainWindow, public PanelReset {
  Q_OBJECT

 public:
  explicit TmainForm(AppContext& ctx, QWidget* parent = nullptr);

  // Runs a command as its menu or navigation item does, or as its tool bar
  // button does when fromToolBar.
  void runCommand(const QString& caption, bool fromToolBar = false);
  CommandTable& commands() { return commands_; }

  // Status panels 1 to 3.
  QLabel* statusPanel(int number) const;
  QToolBox* navigationBar() const { return navigation_; }
  QTabWidget* recordTabs() const { return tabs_; }
  // The vehicle overview panel above the record tabs.
  VehiclePanel* vehiclePanel() const { return vehiclePanel_; }
  // Nothing shown in the panel, its tabs and today's reminders emptied (after
  // a restore, a compaction or a cleanup).
  void resetPanel() override;
  // The login window, closed when the program is left.
  void setLoginWindow(QWidget* login) { login_ = login; }

 protected:
  // Leaving the program asks first; on OK the session ends.
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildMenu();
  void buildToolBar();
  void buildNavigationBar();
  void buildWorkArea();
  void buildStatusBar();
  void showOrganisation(const QString& name);
  void showOperator(const QString& name);

  AppContext& ctx_;
  CommandTable commands_;
  QToolBox* navigation_ = nullptr;
  QVBoxLayout* workLayout_ = nullptr;
  VehiclePanel* vehiclePanel_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  QLabel* panels_[3] = {nullptr, nullptr, nullptr};
  bool leaving_ = false;
  QWidget* login_ = nullptr;
};
