#pragma once

#include <QString>

namespace logic {

// Operator passwords are stored as Argon2id hashes in libsodium's string
// form ("$argon2id$v=19$..."). A stored value not in that form is a plain
// password of an earlier data file.
QString hashPassword(const QString& plain);
bool isHashedPassword(const QString& stored);
// Plain stored values are compared exactly (case and spaces included).
bool verifyPassword(const QString& stored, const QString& typed);

// The cost of a hash. Interactive by default; tests choose the minimum
// through the same code path, since each interactive hash takes ~0.1 s.
enum class HashCost { Interactive, Minimum };
void setHashCost(HashCost cost);

}  // namespace logic
