#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include "engine/connection.h"
#include "engine/value.h"

namespace testsupport {

// Data files as the first version of the program wrote them, made from
// that version's own statements (kept here as they were, never derived
// from today's declarations), so that the upgrade of a real old file is
// what the tests see.

// The statements that made the tables and indexes of a version-1 file.
const QStringList& version1Statements();

// Writes a version-1 data file at path: the tables, 超级用户 with the
// initial password, the catalogue of 31 functions, one 预警提醒 row and one
// 用户信息 row, user_version 1.
void writeVersion1File(const QString& path, const QString& key);

// Writes a data file of an earlier version: the version-1 file above,
// brought to version by the upgrade steps up to it, as a user's file of
// that version was.
void writeFileOfVersion(const QString& path, const QString& key, int version);

// What the upgrade of a file of version from says it added, one line each.
QString upgradeLines(int from);

// Puts rows into every table of the open file, whatever its version: two
// in each (a 车辆档案 row and one of each per-vehicle table for the plate
// 京A12345 among them) and an ordinary operator 张三 with a permission
// row for each catalogue function, every other one allowed.
void fillEveryTable(engine::Connection& c);

// Every row of every table of the file (sqlite_sequence included), as
// text, in table and rowid order: what an upgrade must keep.
QMap<QString, QList<QStringList>> everyRow(engine::Connection& c);

}  // namespace testsupport
