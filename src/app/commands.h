#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "kit/context.h"

class QWidget;

// One command of the main window: its caption, the function name the gate
// checks (empty = not guarded) and what it does. A command whose window is
// not built yet has no action: it passes the gate and says so.
struct Command {
  QString caption;
  QString functionName;
  bool toolBar = false;  // a tool bar button with an action of its own
  std::function<void()> action;
};

// A menu with its items, which is also a group of the navigation bar.
struct CommandGroup {
  QString caption;
  QStringList items;
};

// The five menus that are also the navigation groups, in order.
const QList<CommandGroup>& commandGroups();
// The top-level menu items without sub-items, after the groups.
const QStringList& topLevelCommands();
// The tool bar buttons in order; an empty entry is a separator.
const QStringList& toolBarCommands();

// Every command of the main window. Menu and navigation items of one
// caption are one command; a tool bar button uses the command of its
// caption unless it has an entry of its own (toolBar = true).
class CommandTable {
 public:
  explicit CommandTable(AppContext& ctx);

  Command* findCommand(const QString& caption, bool toolBar = false);
  const std::vector<Command>& commands() const { return commands_; }
  // Sets the action of an existing command; false when there is none.
  bool setAction(const QString& caption, std::function<void()> action, bool toolBar = false);

  // Gate (when guarded), then the action. An engine error ends the command
  // with its text in an error box. Returns false when the command does not
  // exist or the gate refused it.
  bool run(const QString& caption, bool toolBar, QWidget* parent);

 private:
  void add(const QString& caption, const QString& functionName, bool toolBar = false,
           std::function<void()> action = {});

  AppContext& ctx_;
  std::vector<Command> commands_;
};

// "操作手册": opens readme.htm beside the program with the desktop's default
// program, or tells that it is missing or that no program opens it.
void openOperatorManual(AppContext& ctx, QWidget* parent);
