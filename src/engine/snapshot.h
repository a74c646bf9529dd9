#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace engine {

class Connection;

// What a data file holds, as far as a copy of it must agree: its tables
// with their columns in order and their row counts, its indexes, the
// autoincrement counters and the schema version.
struct FileSummary {
  struct Table {
    QString name;
    QStringList columns;
    qint64 rows = 0;
    bool operator==(const Table&) const = default;
  };
  QList<Table> tables;                     // by name
  QStringList indexes;                     // by name
  QList<QPair<QString, qint64>> counters;  // sqlite_sequence, by name
  qint64 userVersion = 0;
  bool operator==(const FileSummary&) const = default;
  const Table* table(const QString& name) const;
};

// The summary read on an open connection.
FileSummary summarize(Connection& c);

// Opens the closed file read-only with the key and the cipher settings
// (the file is never written, nor a journal beside it), checks that it
// opens with that key and, when asked, that PRAGMA integrity_check answers
// "ok", and reads its summary. Throws EngineError when it does not open,
// the check fails or a read fails.
FileSummary inspectFile(const QString& path, const QString& key, bool integrityCheck);

// Copies every page of the open connection's data file into the new file
// dst, keyed alike, through the backup API, inside one read transaction of
// the connection, so that the copy is one commit of the file. Returns the
// summary of what was copied, read in the same transaction. Throws
// EngineError; dst is then removed. dst must not exist.
// The copies of this and of copyFileInto are in the rollback-journal mode
// the program works in, whatever the source's mode, and leave no log or
// journal beside them.
FileSummary snapshotInto(Connection& live, const QString& dst, const QString& key);

// Copies the closed file src, opened read-only with the key (its
// write-ahead log, when it has one, is read with it), into the new file
// dst in the same way. Throws EngineError; dst is then removed.
void copyFileInto(const QString& src, const QString& dst, const QString& key);

// The names beside a file that the engine writes while it works on it.
QStringList journalsOf(const QString& file);

}  // namespace engine
