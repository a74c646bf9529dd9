#include "app/passwordcheck.h"

#include "engine/error.h"
#include "kit/tovikDM.h"
#include "logic/password.h"

PasswordCheck checkOperatorPassword(TtovikDMForm& dm, const QString& name, const QString& typed) {
  engine::Dataset& q = dm.ADOQ_findsamery;
  q.close();
  q.setParam(QStringLiteral("czry"), name);
  q.open();
  if (q.isEmpty()) {
    q.close();
    return PasswordCheck::NoOperator;
  }
  const engine::Value field = q.field(QStringLiteral("操作密码"));
  q.close();
  // A null stored password (written by another program) matches nothing,
  // the empty text included.
  if (field.isNull() || !field.isValid()) return PasswordCheck::Wrong;
  const QString stored = field.toString();
  if (!logic::verifyPassword(stored, typed)) return PasswordCheck::Wrong;
  if (!logic::isHashedPassword(stored)) {
    try {
      storeOperatorPassword(dm, name, typed);
    } catch (const engine::EngineError&) {
      // The right password still signs in; the stored value stays plain.
    }
  }
  return PasswordCheck::Right;
}

void storeOperatorPassword(TtovikDMForm& dm, const QString& name, const QString& plain) {
  dm.mainADOC.execute(
      QStringLiteral("update [操作人员] set [操作密码]=:czmm where [操作人员]=:czry"),
      {{QStringLiteral("czmm"), logic::hashPassword(plain)}, {QStringLiteral("czry"), name}});
}
