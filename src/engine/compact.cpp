/*
 * Rebuilds an encrypted data file into a fresh one by exporting it through an attached database,
 * then reopens the result and compares it with the source. The comparison is by table names and
 * row counts, not by cell contents. The source is only read; a failure after the first check
 * removes the target and its journals and passes the error on.
 */
#include "engine/compact.h"

#include <QFile>
#include <QFileInfo>

#include "engine/connection.h"
#include "engine/error.h"
#include "engine/snapshot.h"

namespace engine {

namespace {

QList<QPair<QString, qint64>> tableCounts(Connection& c) {
  QList<QPair<QString, qint64>> out;
  // The fixed order by name lets two lists be compared with a plain !=.
  const ResultSet rs = c.select(QStringLiteral(
      "select name from sqlite_master where type='table' and name not like 'sqlite_%' "
      "order by name"));
  for (int r = 0; r < rs.rowCount(); ++r) {
    const QString t = rs.at(r, 0).toString();
    // Table names come from the file's own catalogue, bracketed as identifiers.
    QString quoted = t;
    quoted.replace(QStringLiteral("]"), QStringLiteral("]]"));
    out.append({t, c.scalar(QStringLiteral("select count(*) from [") + quoted + QStringLiteral("]"))
                       .toLongLong()});
  }
  return out;
}

}  // namespace

void compactInto(const QString& src, const QString& dst, const QString& key) {
  // Tested outside the try block: the handler below deletes dst, which must not happen to a file
  // that was there before the call.
  if (QFileInfo::exists(dst)) throw EngineError(QStringLiteral("文件已存在：%1").arg(dst));
  try {
    QList<QPair<QString, qint64>> before;
    {
      // This scope closes the source connection before the copy is opened for checking.
      Connection c;
      c.connect(src, key);
      before = tableCounts(c);
      const qint64 version = c.scalar(QStringLiteral("PRAGMA user_version")).toLongLong();
      // The connection never creates files; make the empty target first.
      Connection::createFile(dst, key);
      c.execute(QStringLiteral("ATTACH DATABASE :path AS compacted KEY :key"),
                {{QStringLiteral("path"), dst}, {QStringLiteral("key"), key}});
      c.execute(QStringLiteral("PRAGMA compacted.cipher_page_size = 4096"));
      c.select(QStringLiteral("select sqlcipher_export('compacted')"));
      // sqlcipher_export does not carry the schema version over.
      c.execute(QStringLiteral("PRAGMA compacted.user_version = ") + QString::number(version));
      c.execute(QStringLiteral("DETACH DATABASE compacted"));
    }
    Connection check;
    check.connect(dst, key);
    if (tableCounts(check) != before)
      throw EngineError(QStringLiteral("压缩后的数据文件与原文件不一致"));
  } catch (...) {
    QFile::remove(dst);
    for (const QString& j : journalsOf(dst)) QFile::remove(j);
    throw;
  }
}

}  // namespace engine
