#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "logic/datafile.h"

namespace engine {
class Connection;
}

namespace logic {

// Schema upgrades of older data files. Each step brings a file from
// version `from` to from + 1 by adding what the declarations (logic/schema)
// give that version: tables, columns with their defaults, indexes, and
// catalogue rows with a permission row switched off for every operator
// but 超级用户 (who passes every gate without one). No step rewrites or
// deletes a user's row.
struct UpgradeStep {
  int from = 0;
  QStringList done;  // what it adds, one line each, for the user
  std::function<void(engine::Connection&)> run;
};

// The steps from version 1 up to the program's version, in order.
const std::vector<UpgradeStep>& upgradeSteps();

// The refusal of a file (or a backup) newer than the program.
QString newerVersionText(int fileVersion);

// Where the copy of a data file of version is kept before its upgrade:
// beside it, named with the version (car.cld.v1); a name that is taken is
// never overwritten (car.cld.v1-2, ...).
QString upgradeCopyName(const QString& dataFile, int version);

struct UpgradeReport {
  DataFileCheck check;  // why the upgrade failed; ok otherwise
  int from = 0;
  int to = 0;
  QString copy;      // the copy of the file as it was before the upgrade
  QStringList done;  // what the steps did
  bool upgraded() const { return check.ok() && from < to; }
};

// Brings the data file open on c, of a version up to the program's, to the
// program's version: first a checked copy of it beside dataFile (the
// backup's snapshot, see upgradeCopyName), then every step in one
// transaction, then the version. A failure at any point leaves the file as
// it was and removes the copy; a file of the program's version is left
// alone. The connection stays open.
UpgradeReport upgradeDataFile(engine::Connection& c, const QString& dataFile, const QString& key);

// What the user is told about a done upgrade: the versions, what was
// added and where the copy is.
QString upgradeNotice(const UpgradeReport& report);

// A restored copy of a backup, checked against the schema of its version
// and upgraded to the program's (the copy of its old content is kept
// beside dataFile). refusal is empty when the file is no checked backup
// at all.
struct RestoredCopy {
  bool ok = false;
  QString refusal;
  QString notice;  // the upgrade notice, when it was upgraded
};
RestoredCopy prepareRestoredCopy(const QString& copy, const QString& dataFile, const QString& key);

// Tests fail or end the process at a point of an upgrade: "copied", "step
// N" (before the step from version N), "version" and "commit" (the end of
// the transaction).
void setUpgradeHook(std::function<void(const QString& point)> hook);

}  // namespace logic
