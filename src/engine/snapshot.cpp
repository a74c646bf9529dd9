/*
 * Copies encrypted data files page by page and summarizes their contents, so that a copy can be
 * compared with its source. A copy is made inside one read transaction on the source, through the
 * backup API, into a file that must not exist yet. If the source is in WAL mode, the finished copy
 * is then reopened and switched to the rollback journal. Errors are thrown as EngineError, and
 * each function that opens a handle closes it on the way out.
 */
#include "engine/snapshot.h"

#include <sqlcipher/sqlite3.h>

#include <QFile>
#include <QFileInfo>

#include "engine/connection.h"
#include "engine/error.h"

namespace engine {

namespace {

// With a handle the text is that connection's latest error, so this must run before the handle is
// closed or used again. Without one, the general text for rc is used.
[[noreturn]] void fail(sqlite3* db, int rc) {
  const QString text = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
  throw EngineError(explainedEngineText(text), errorKindOf(rc), text);
}

void exec(sqlite3* db, const char* sql) {
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) fail(db, rc);
}

// The rows of a statement without parameters, each column as text.
QList<QStringList> rows(sqlite3* db, const QString& sql) {
  const QByteArray q = sql.toUtf8();
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, q.constData(), int(q.size()), &st, nullptr);
  if (rc != SQLITE_OK) fail(db, rc);
  QList<QStringList> out;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    QStringList row;
    for (int c = 0; c < sqlite3_column_count(st); ++c)
      row << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
    out << row;
  }
  // Finalized before the result is checked, so a failing step leaves no open statement behind; an
  // open one would make a later sqlite3_close fail.
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) fail(db, rc);
  return out;
}

// A name from the file's own catalogue as a bracketed identifier.
QString bracketed(QString name) {
  return QLatin1Char('[') + name.replace(QStringLiteral("]"), QStringLiteral("]]")) +
         QLatin1Char(']');
}

// Reads with several statements, so the caller needs a surrounding transaction if other
// connections may write meanwhile. The ordering by name lets two summaries be compared with ==.
FileSummary summarizeHandle(sqlite3* db) {
  FileSummary s;
  // sqlite_sequence exists only once a table with autoincrement has been created; selecting from
  // it without this check would fail.
  bool counters = false;
  for (const auto& r : rows(db, QStringLiteral("select type, name from sqlite_master where type in "
                                               "('table','index') order by name"))) {
    if (r[0] == QLatin1String("index")) {
      s.indexes << r[1];
    } else if (r[1] == QLatin1String("sqlite_sequence")) {
      counters = true;
    } else if (!r[1].startsWith(QLatin1String("sqlite_"))) {
      FileSummary::Table t;
      t.name = r[1];
      for (const auto& c :
           rows(db, QStringLiteral("PRAGMA table_info(") + bracketed(t.name) + QLatin1Char(')')))
        t.columns << c[1];
      t.rows = rows(db, QStringLiteral("select count(*) from ") + bracketed(t.name))
                   .value(0)
                   .value(0)
                   .toLongLong();
      s.tables << t;
    }
  }
  if (counters)
    for (const auto& r : rows(db, QStringLiteral("select name, seq from sqlite_sequence "
                                                 "order by name")))
      s.counters << qMakePair(r[0], r[1].toLongLong());
  s.userVersion = rows(db, QStringLiteral("PRAGMA user_version")).value(0).value(0).toLongLong();
  return s;
}

}  // namespace

// The name must match exactly. The pointer leads into this summary's list and is valid only while
// that list is unchanged.
const FileSummary::Table* FileSummary::table(const QString& name) const {
  for (const auto& t : tables)
    if (t.name == name) return &t;
  return nullptr;
}

FileSummary summarize(Connection& c) {
  if (!c.handle()) throw EngineError(QStringLiteral("数据库未连接"));
  return summarizeHandle(c.handle());
}

FileSummary inspectFile(const QString& path, const QString& key, bool integrityCheck) {
  if (!QFileInfo(path).isFile()) throw EngineError(QStringLiteral("文件不存在：%1").arg(path));
  sqlite3* db = nullptr;
  const QByteArray p = QFile::encodeName(path);
  // A failed open usually still yields a handle, which holds the error text and must be closed;
  // the catch block does that, after fail has read the text.
  int rc = sqlite3_open_v2(p.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
  try {
    if (rc != SQLITE_OK) fail(db, rc);
    applyKey(db, key);
    // A wrong key shows at the first read.
    exec(db, "select count(*) from sqlite_master");
    if (integrityCheck) {
      const auto answer = rows(db, QStringLiteral("PRAGMA integrity_check"));
      // A sound file answers with the single row "ok"; otherwise the rows describe problems, and
      // the first goes into the message.
      if (answer.size() != 1 || answer[0].value(0) != QLatin1String("ok"))
        throw EngineError(QStringLiteral("数据文件已损坏：%1").arg(answer.value(0).value(0)),
                          ErrorKind::Corrupt);
    }
    FileSummary s = summarizeHandle(db);
    sqlite3_close_v2(db);
    return s;
  } catch (...) {
    sqlite3_close_v2(db);
    throw;
  }
}

QStringList journalsOf(const QString& file) {
  return {file + QStringLiteral("-journal"), file + QStringLiteral("-wal"),
          file + QStringLiteral("-shm")};
}

namespace {

// Files that are not there are simply skipped, so this works however far a copy got.
void removeWithJournals(const QString& file) {
  QFile::remove(file);
  for (const QString& j : journalsOf(file)) QFile::remove(j);
}

// The caller owns the returned handle; on failure it is closed here. The key is applied before
// anything is read.
sqlite3* openKeyed(const QString& path, int flags, const QString& key) {
  sqlite3* db = nullptr;
  const QByteArray p = QFile::encodeName(path);
  const int rc = sqlite3_open_v2(p.constData(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  try {
    if (rc != SQLITE_OK) fail(db, rc);
    applyKey(db, key);
  } catch (...) {
    sqlite3_close_v2(db);
    throw;
  }
  return db;
}

// Copies every page of src into the new file dst, keyed alike.
void copyPages(sqlite3* src, const QString& dst, const QString& key) {
  sqlite3* out = openKeyed(dst, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, key);
  try {
    sqlite3_backup* b = sqlite3_backup_init(out, "main", src, "main");
    if (!b) fail(out, sqlite3_errcode(out));
    // -1 copies all remaining pages in one call.
    const int rc = sqlite3_backup_step(b, -1);
    // Finish releases the backup object and has to run whatever the step returned, so both codes
    // are looked at only afterwards.
    const int finished = sqlite3_backup_finish(b);
    // SQLITE_OK from the step would mean that pages are still left, which counts as a failure
    // here. Backup errors are recorded on the destination handle.
    if (rc != SQLITE_DONE) fail(out, rc == SQLITE_OK ? SQLITE_ERROR : rc);
    if (finished != SQLITE_OK) fail(out, finished);
  } catch (...) {
    sqlite3_close_v2(out);
    throw;
  }
  // Unlike sqlite3_close_v2, this reports a handle that cannot be closed yet instead of putting
  // the closing off.
  const int rc = sqlite3_close(out);
  if (rc != SQLITE_OK) fail(nullptr, rc);
}

bool inWalMode(sqlite3* db) {
  return rows(db, QStringLiteral("PRAGMA journal_mode")).value(0).value(0) == QLatin1String("wal");
}

// The pages carry their source's journal mode in the header: the copy of
// a file in WAL mode is switched back to the rollback journal, which
// writes its log into it and removes the log.
void toRollbackJournal(const QString& file, const QString& key) {
  sqlite3* db = openKeyed(file, SQLITE_OPEN_READWRITE, key);
  try {
    const QString mode = rows(db, QStringLiteral("PRAGMA journal_mode = DELETE")).value(0).value(0);
    if (mode != QLatin1String("delete"))
      throw EngineError(QStringLiteral("不能设置复制件的日志方式：%1").arg(mode));
  } catch (...) {
    sqlite3_close_v2(db);
    throw;
  }
  const int rc = sqlite3_close(db);
  if (rc != SQLITE_OK) fail(nullptr, rc);
}

}  // namespace

FileSummary snapshotInto(Connection& live, const QString& dst, const QString& key) {
  sqlite3* src = live.handle();
  if (!src) throw EngineError(QStringLiteral("数据库未连接"));
  // BEGIN cannot be nested, and the ROLLBACK below must never undo a transaction that somebody
  // else began.
  if (!sqlite3_get_autocommit(src)) throw EngineError(QStringLiteral("数据库正在写入，不能备份"));
  // Checked outside the try block: otherwise the cleanup would delete a file that was there
  // before.
  if (QFileInfo::exists(dst)) throw EngineError(QStringLiteral("文件已存在：%1").arg(dst));
  try {
    // One read transaction: the summary and every copied page are of one
    // commit, whatever other connections write meanwhile.
    exec(src, "BEGIN");
    FileSummary s = summarizeHandle(src);
    const bool wal = inWalMode(src);
    copyPages(src, dst, key);
    // Ends the read transaction on the live connection before the copy is reworked.
    exec(src, "COMMIT");
    if (wal) toRollbackJournal(dst, key);
    return s;
  } catch (...) {
    // Autocommit is off only while the transaction begun above is still open; after COMMIT there
    // is nothing to roll back.
    if (!sqlite3_get_autocommit(src)) sqlite3_exec(src, "ROLLBACK", nullptr, nullptr, nullptr);
    removeWithJournals(dst);
    throw;
  }
}

void copyFileInto(const QString& src, const QString& dst, const QString& key) {
  if (!QFileInfo(src).isFile()) throw EngineError(QStringLiteral("文件不存在：%1").arg(src));
  if (QFileInfo::exists(dst)) throw EngineError(QStringLiteral("文件已存在：%1").arg(dst));
  sqlite3* in = nullptr;
  try {
    in = openKeyed(src, SQLITE_OPEN_READONLY, key);
    exec(in, "BEGIN");
    // A wrong key shows at the first read.
    exec(in, "select count(*) from sqlite_master");
    const bool wal = inWalMode(in);
    copyPages(in, dst, key);
    exec(in, "COMMIT");
    // The handle is closed and cleared before the journal switch, so that a failure there does not
    // close it a second time.
    sqlite3_close_v2(in);
    in = nullptr;
    if (wal) toRollbackJournal(dst, key);
  } catch (...) {
    if (in) sqlite3_close_v2(in);
    removeWithJournals(dst);
    throw;
  }
}

}  // namespace engine
