#pragma once

#include <QString>

#include "kit/context.h"

class QWidget;

// The command gate: may the signed-in operator run the function? 超级用户
// passes without reading anything; anyone else needs a permission row with
// 操作权限 true. A refusal shows its error box (over parent) and returns
// false; so does an engine error, whose text is shown instead.
bool passGate(AppContext& ctx, const QString& functionName, QWidget* parent);

// The text of a refusal for a function name.
QString gateRefusalText(const QString& functionName);
