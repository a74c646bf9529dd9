/*
 * Hashes and checks operator passwords through libsodium. Both paths initialise the library on
 * first use. The hash string carries its own salt and cost, so verifyPassword() needs no settings,
 * and a changed g_cost affects new hashes while stored ones still verify.
 */
#include "logic/password.h"

#include <sodium.h>

#include <atomic>

#include "engine/error.h"

namespace logic {

namespace {

std::atomic<HashCost> g_cost{HashCost::Interactive};

void initSodium() {
  // Runs once, even with several threads. sodium_init() returns 1 when already initialised, so
  // just a negative result is a failure.
  static const int rc = sodium_init();
  if (rc < 0) throw engine::EngineError(QStringLiteral("密码库初始化失败"));
}

}  // namespace

void setHashCost(HashCost cost) {
  g_cost = cost;
}

QString hashPassword(const QString& plain) {
  initSodium();
  const QByteArray p = plain.toUtf8();
  char out[crypto_pwhash_STRBYTES];
  const bool minimum = g_cost == HashCost::Minimum;
  const unsigned long long ops =
      minimum ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
  const size_t mem = minimum ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
  if (crypto_pwhash_str_alg(out, p.constData(), size_t(p.size()), ops, mem,
                            crypto_pwhash_ALG_ARGON2ID13) != 0)
    throw engine::EngineError(QStringLiteral("密码加密失败：内存不足"));
  return QString::fromLatin1(out);
}

bool isHashedPassword(const QString& stored) {
  return stored.startsWith(QStringLiteral("$argon2id$"));
}

bool verifyPassword(const QString& stored, const QString& typed) {
  // Must precede the libsodium call, which rejects a string that is not a hash.
  if (!isHashedPassword(stored)) return stored == typed;
  initSodium();
  const QByteArray s = stored.toLatin1();
  const QByteArray t = typed.toUtf8();
  return crypto_pwhash_str_verify(s.constData(), t.constData(), size_t(t.size())) == 0;
}

}  // namespace logic
