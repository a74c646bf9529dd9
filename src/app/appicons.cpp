/*
 * Finds the picture of a command by its caption and draws it from the program's resources. A
 * caption is looked up in the table of files(), shownFile() puts the plain document in place of a
 * miss, and the drawing helpers get the resulting path. The caption text is the key, so renaming a
 * command without changing its entry here silently gives it the document picture. emblem()
 * bypasses the table.
 */
#include "app/appicons.h"

#include <QGuiApplication>
#include <QHash>

#include "kit/svgpicture.h"

namespace icons {

namespace {

// The file of each caption's picture in icons/commands/.
const QHash<QString, QString>& files() {
  // Filled on the first call and kept for the rest of the run.
  static const QHash<QString, QString> map = [] {
    QHash<QString, QString> m;
    const auto add = [&m](const char* caption, const char* file) {
      m.insert(QString::fromUtf8(caption),
               QStringLiteral(":/icons/commands/%1.svg").arg(QLatin1String(file)));
    };
    add("车辆档案", "vehicle-archive");
    add("驾驶人员", "drivers");
    add("公里数登记", "odometer");
    add("车辆预警", "vehicle-warnings");
    add("维修费用", "cost-repair");
    add("加油费用", "cost-fuel");
    add("洗车费用", "cost-washing");
    add("养路费用", "cost-road-maintenance");
    add("轮胎费用", "cost-tyres");
    add("保险费用", "cost-insurance");
    add("年审费用", "cost-inspection");
    add("过路费用", "cost-tolls");
    add("蓬靠费用", "cost-parking");
    add("其它费用", "cost-other");
    add("费用合计", "cost-totals");
    add("费用图表", "cost-charts");
    add("出车登记", "dispatch");
    add("回车登记", "return");
    add("维修登记", "repair");
    add("维修取车", "repair-collection");
    add("违章登记", "violations");
    add("事故登记", "accidents");
    add("操作权限", "permissions");
    add("数据备份", "backup");
    add("数据恢复", "restore");
    add("数据压缩", "compaction");
    add("数据清理", "clean-up");
    add("版权信息", "copyright");
    add("系统介绍", "introduction");
    add("加油登记", "fuel-entry");
    add("今日提醒", "todays-reminders");
    add("预警设置", "warning-settings");
    add("更改密码", "change-password");
    add("用户信息", "user-info");
    add("重新登陆", "log-in-again");
    add("设置输入法", "input-method");
    add("操作手册", "manual");
    add("退出系统", "exit");
    return m;
  }();
  return map;
}

QString shownFile(const QString& caption) {
  const QString file = pictureFile(caption);
  return file.isEmpty() ? QStringLiteral(":/icons/commands/document.svg") : file;
}

}  // namespace

QString pictureFile(const QString& caption) {
  // A missing key yields an empty string, which is what shownFile() tests for.
  return files().value(caption);
}

QPixmap commandPicture(const QString& caption, const QSize& size) {
  return svgPicture(shownFile(caption), size);
}

QIcon commandIcon(const QString& caption, const QSize& size) {
  return svgIcon(shownFile(caption), size);
}

QPixmap emblem(const QSize& size, qreal ratio) {
  if (ratio <= 0) ratio = qGuiApp->devicePixelRatio();
  // Drawn in device pixels: 110 x 110 at ratio 1.5 gives 165 x 165, and the ratio set below makes
  // it show at 110 x 110 again.
  QPixmap pm = svgPicture(QStringLiteral(":/icons/lumora.svg"), (QSizeF(size) * ratio).toSize());
  pm.setDevicePixelRatio(ratio);
  return pm;
}

}  // namespace icons
