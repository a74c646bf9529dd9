/*
 * Turns the engine's result codes into error kinds and its English error texts into ones with a
 * Chinese explanation in front.
 */
#include "engine/error.h"

#include <sqlcipher/sqlite3.h>

namespace engine {

ErrorKind errorKindOf(int rc) {
  // The low byte of an extended code is its primary code: 266 & 0xff is 10, SQLITE_IOERR, so the
  // extended forms need no cases of their own.
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
      return ErrorKind::NotADatabase;
    case SQLITE_CORRUPT:
      return ErrorKind::Corrupt;
    case SQLITE_READONLY:
      return ErrorKind::ReadOnly;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return ErrorKind::Busy;
    case SQLITE_CANTOPEN:
      return ErrorKind::CannotOpen;
    case SQLITE_IOERR:
      return ErrorKind::IoError;
    case SQLITE_FULL:
      return ErrorKind::Full;
    default:
      return ErrorKind::Other;
  }
}

QString explainedEngineText(const QString& engineText) {
  struct Known {
    const char* engine;
    const char* explained;
  };
  static const Known known[] = {
      {"database is locked", "数据文件正被其他程序使用，操作没有完成，没有保存任何内容。"},
      {"database or disk is full", "磁盘已满，数据不能写入数据文件，没有保存任何内容。"},
      {"attempt to write a readonly database", "数据文件是只读的，不能写入，没有保存任何内容。"},
      {"disk I/O error", "读写数据文件时磁盘出错，没有保存任何内容。"},
      {"database disk image is malformed", "数据文件已损坏，没有保存任何内容。"},
  };
  // The whole text must match, case included: a longer message that merely contains one of these
  // is returned unchanged.
  for (const Known& k : known)
    if (engineText == QLatin1String(k.engine))
      return QString::fromUtf8(k.explained) + QLatin1Char('\n') + engineText;
  return engineText;
}

}  // namespace engine
