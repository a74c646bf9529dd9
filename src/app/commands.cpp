#include "app/commands.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "app/gate.h"
#include "engine/error.h"
#include "platform/services.h"

namespace {

QString s(const char* utf8) {
  return QString::fromUtf8(utf8);
}

}  // namespace

const QList<CommandGroup>& commandGroups() {
  static const QList<CommandGroup> groups = {
      {s("基础档案"), {s("车辆档案"), s("驾驶人员"), s("公里数登记"), s("车辆预警")}},
      {s("费用管理"),
       {s("维修费用"), s("加油费用"), s("洗车费用"), s("养路费用"), s("轮胎费用"), s("保险费用"),
        s("年审费用"), s("过路费用"), s("蓬靠费用"), s("其它费用"), s("费用合计"), s("费用图表")}},
      {s("车辆管理"),
       {s("出车登记"), s("回车登记"), s("维修登记"), s("维修取车"), s("违章登记"), s("事故登记")}},
      {s("系统维护"), {s("操作权限"), s("数据备份"), s("数据恢复"), s("数据压缩"), s("数据清理")}},
      {s("版权注册"), {s("版权信息"), s("系统介绍")}},
  };
  return groups;
}

const QStringList& topLevelCommands() {
  static const QStringList items = {s("设置输入法"), s("操作手册"), s("退出系统")};
  return items;
}

const QStringList& toolBarCommands() {
  static const QStringList items = {s("出车登记"), s("加油登记"), s("维修登记"), s("今日提醒"),
                                    s("预警设置"), QString(),     s("更改密码"), s("用户信息"),
                                    s("重新登陆"), s("退出系统")};
  return items;
}

CommandTable::CommandTable(AppContext& ctx) : ctx_(ctx) {
  // Guarded by their own caption. The registers wire their open-register
  // sequence in here as their windows arrive.
  // 费用图表 shows the figures of 费用合计 and passes its gate.
  for (const CommandGroup& g : commandGroups().mid(0, 4))
    for (const QString& item : g.items) add(item, item == s("费用图表") ? s("费用合计") : item);

  // The windows behind these are wired in by the program at start-up.
  add(s("版权信息"), QString());
  add(s("系统介绍"), QString());
  add(s("设置输入法"), QString());
  add(s("操作手册"), QString());
  add(s("退出系统"), QString());  // the main window sets its own leave action

  // Tool bar buttons with actions of their own.
  add(s("出车登记"), s("出车登记"), true);  // dispatch entry form, caller mode 2
  add(s("加油登记"), s("加油费用"), true);  // fuel cost entry form, caller mode 2
  add(s("维修登记"), s("维修登记"), true);  // repair registration form, caller mode 2
  add(s("今日提醒"), QString(), true);
  add(s("预警设置"), QString(), true);
  add(s("更改密码"), QString(), true);
  add(s("用户信息"), QString(), true);
  add(s("重新登陆"), QString(), true);
}

void CommandTable::add(const QString& caption, const QString& functionName, bool toolBar,
                       std::function<void()> action) {
  commands_.push_back(Command{caption, functionName, toolBar, std::move(action)});
}

Command* CommandTable::findCommand(const QString& caption, bool toolBar) {
  Command* fallback = nullptr;
  for (Command& c : commands_) {
    if (c.caption != caption) continue;
    if (c.toolBar == toolBar) return &c;
    if (!fallback) fallback = &c;
  }
  // A tool bar button without an entry of its own runs the menu command,
  // and a tool-bar-only command is still found by its caption.
  return fallback;
}

bool CommandTable::setAction(const QString& caption, std::function<void()> action, bool toolBar) {
  Command* c = findCommand(caption, toolBar);
  if (!c) return false;
  c->action = std::move(action);
  return true;
}

bool CommandTable::run(const QString& caption, bool toolBar, QWidget* parent) {
  const Command* c = findCommand(caption, toolBar);
  if (!c) return false;
  if (!c->functionName.isEmpty() && !passGate(ctx_, c->functionName, parent)) return false;
  try {
    if (c->action)
      c->action();
    else
      platform::warningBox(parent, QStringLiteral("此功能尚未完成。"));
  } catch (const engine::EngineError& e) {
    platform::errorBox(parent, e.message());
  }
  return true;
}

void openOperatorManual(AppContext& ctx, QWidget* parent) {
  const QString path = ctx.paths.manualFile();
  if (!QFileInfo::exists(path)) {
    platform::errorBox(parent, QStringLiteral("操作手册不存在！"));
    return;
  }
  if (!platform::services().desktop->open(QUrl::fromLocalFile(path)))
    platform::errorBox(parent, QStringLiteral("没有可以打开操作手册的程序，请用浏览器打开：\n") +
                                   QDir::toNativeSeparators(path));
}
