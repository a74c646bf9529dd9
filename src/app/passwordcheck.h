#pragma once

#include <QString>

class TtovikDMForm;

// The password check shared by login, re-login and password change.
enum class PasswordCheck { NoOperator, Wrong, Right };

// Looks the operator up ("select * from [操作人员] where [操作人员]=:czry")
// and checks the typed text against the stored password; a null stored
// password matches no typed text. A plain stored
// password of an earlier data file that matches is stored hashed from now
// on; if that rewrite fails the check still succeeds and the rewrite is
// tried again next time.
PasswordCheck checkOperatorPassword(TtovikDMForm& dm, const QString& name, const QString& typed);

// Stores a password hashed for the operator.
void storeOperatorPassword(TtovikDMForm& dm, const QString& name, const QString& plain);
