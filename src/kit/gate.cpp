/*
 * Decides whether the signed-in operator may run a named function, and words the refusal. passGate
 * asks through a query shared on the data module, so it closes that query before setting
 * parameters and again after reading.
 */
#include "kit/gate.h"

#include "engine/error.h"
#include "kit/tovikDM.h"
#include "platform/services.h"

QString gateRefusalText(const QString& functionName) {
  // The general wording would double the word here: “您无权进行操作权限操作！”.
  if (functionName == QStringLiteral("操作权限"))
    return QStringLiteral("对不起，您无权进行操作权限设置！");
  return QStringLiteral("对不起，您无权进行") + functionName + QStringLiteral("操作！");
}

bool passGate(AppContext& ctx, const QString& functionName, QWidget* parent) {
  const QString op = ctx.session.signedInOperator();
  if (op == QStringLiteral("超级用户")) return true;
  bool allowed = false;
  try {
    engine::Dataset& q = ctx.dm.ADOQ_findgzqx;
    q.close();
    q.setParam(QStringLiteral("czry"), op);
    q.setParam(QStringLiteral("gnmc"), functionName);
    q.open();
    // A null value counts as no permission, like false or a missing row.
    allowed = !q.isEmpty() && q.field(QStringLiteral("操作权限")).toBool();
    q.close();
  } catch (const engine::EngineError& e) {
    platform::errorBox(parent, e.message());
    return false;
  }
  if (!allowed) platform::errorBox(parent, gateRefusalText(functionName));
  return allowed;
}
