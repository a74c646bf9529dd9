/*
 * Raises an open data file from an earlier schema version to the program's, and makes a backup
 * copy ready for restoring by the same route. A checked copy of the file is written first; then
 * the steps, the new version number and a final schema check run in one transaction. The steps are
 * generated from the version numbers in the schema declarations. System and engine failures travel
 * as exceptions inside and end up as the problem and text of the report.
 */
#include "logic/upgrade.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <stdexcept>

#include "engine/connection.h"
#include "engine/error.h"
#include "engine/snapshot.h"
#include "logic/schema.h"
#include "logic/schemacheck.h"

namespace logic {

namespace {

// A static inside the function is made on first use, so the setter and reach share one hook
// whatever the order of initialization.
std::function<void(const QString&)>& hook() {
  static std::function<void(const QString&)> h;
  return h;
}

// Some points lie inside the transaction, so an EngineError thrown by the hook there takes the
// same path as a failing statement.
void reach(const QString& point) {
  if (hook()) hook()(point);
}

QString q(const char* s) {
  return QString::fromUtf8(s);
}

// A failure of the upgrade with what it means for the data file.
class UpgradeFailure : public std::runtime_error {
 public:
  explicit UpgradeFailure(DataFileCheck check)
      : std::runtime_error("upgrade failed"), check_(std::move(check)) {}
  const DataFileCheck& check() const { return check_; }

 private:
  DataFileCheck check_;
};

// Turns a system error into the kind of problem shown to the user: ENOSPC becomes Full, EROFS
// becomes ReadOnly, and an unlisted code such as EIO becomes Other. The text in what must hold %1
// for the path. The code is a parameter because later calls may change errno.
[[noreturn]] void failErrno(const char* what, const QString& path, int err) {
  const DataFileProblem p = (err == ENOSPC || err == EDQUOT) ? DataFileProblem::Full
                            : (err == EACCES || err == EPERM || err == EROFS)
                                ? DataFileProblem::ReadOnly
                                : DataFileProblem::Other;
  throw UpgradeFailure({p, q(what).arg(QDir::toNativeSeparators(path)) + QStringLiteral("：") +
                               qt_error_string(err)});
}

// Forces a file's contents, or a folder's entries, to disk. Syncing the folder is what makes a
// rename in it last through a power loss.
void syncPath(const QString& path, bool folder) {
  const QByteArray p = QFile::encodeName(path);
  const int fd = ::open(p.constData(), O_RDONLY | O_CLOEXEC | (folder ? O_DIRECTORY : 0));
  if (fd < 0) failErrno("不能打开 %1", path, errno);
  if (::fsync(fd) != 0) {
    // Saved first, since close may overwrite errno.
    const int err = errno;
    ::close(fd);
    failErrno("不能写入磁盘 %1", path, err);
  }
  ::close(fd);
}

void removeIfThere(const QString& path) {
  const QByteArray p = QFile::encodeName(path);
  if (::unlink(p.constData()) != 0 && errno != ENOENT) failErrno("不能删除 %1", path, errno);
}

// The backup's snapshot of the open file at copy, checked against the
// file and synced, under a temporary name until it is complete.
void writeCheckedCopy(engine::Connection& c, const QString& copy, const QString& key) {
  const QString temp = copy + QStringLiteral(".new");
  const char* cannot = "升级前不能写入数据文件的副本 %1";
  // A file left by an interrupted run would make the exclusive create below fail.
  removeIfThere(temp);
  {
    // The system's reason when the folder takes no file.
    const QByteArray t = QFile::encodeName(temp);
    // The file is created only to learn errno and is removed before the snapshot is written under
    // the same name.
    const int fd = ::open(t.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) failErrno(cannot, copy, errno);
    ::close(fd);
    ::unlink(t.constData());
  }
  try {
    const engine::FileSummary taken = engine::snapshotInto(c, temp, key);
    // The copy is read back with the key and its summary compared with the one taken from the
    // source; only a match lets it get its final name.
    const engine::FileSummary back = engine::inspectFile(temp, key, true);
    if (!(back == taken)) throw engine::EngineError(q("副本与数据文件不一致"));
  } catch (const engine::EngineError& e) {
    QFile::remove(temp);
    DataFileCheck check = dataFileProblem(e);
    check.detail =
        q(cannot).arg(QDir::toNativeSeparators(copy)) + QStringLiteral("：") + e.engineText();
    throw UpgradeFailure(check);
  }
  try {
    // Contents are synced before the rename and the folder after it. In another order a power loss
    // could leave the final name on an incomplete file.
    syncPath(temp, false);
    const QByteArray f = QFile::encodeName(temp);
    const QByteArray t = QFile::encodeName(copy);
    if (::rename(f.constData(), t.constData()) != 0) failErrno(cannot, copy, errno);
    syncPath(QFileInfo(copy).absolutePath(), true);
  } catch (...) {
    QFile::remove(temp);
    throw;
  }
}

// Builds one step for each version after the first, in rising order: with kSchemaVersion 4 they
// lead from 1 to 2, 2 to 3 and 3 to 4. upgradeDataFile relies on that order. The SQL and the texts
// for the user are made together, so the notice matches what is run.
std::vector<UpgradeStep> buildSteps() {
  std::vector<UpgradeStep> steps;
  for (int to = 2; to <= kSchemaVersion; ++to) {
    UpgradeStep step;
    step.from = to - 1;
    QStringList statements;
    for (const auto& t : schemaTables()) {
      if (t.since == to) {
        // The table is created as of this version, so a column it gained later is added by that
        // later version's step. The columns of this version are already in it, hence the continue.
        statements << t.createStatement(to);
        for (const auto& ix : t.indexes)
          if (ix.since <= to) statements << ix.statement(t.name);
        step.done << q("新增数据表“%1”").arg(t.name);
        continue;
      }
      if (t.since > to) continue;
      for (const auto& col : t.columns)
        if (col.since == to) {
          // Old rows take the default, which keeps their meaning.
          QString sql =
              QStringLiteral("alter table [%1] add column [%2] %3").arg(t.name, col.name, col.type);
          if (!col.defaultValue.isEmpty()) sql += QStringLiteral(" default ") + col.defaultValue;
          statements << sql;
          step.done << q("数据表“%1”新增字段“%2”").arg(t.name, col.name);
        }
      for (const auto& ix : t.indexes)
        if (ix.since == to) {
          // Indexes follow the columns because an index may cover a column added by this same
          // step.
          statements << ix.statement(t.name);
          step.done << q("为数据表“%1”的字段“%2”建立索引")
                           .arg(t.name, ix.columns.join(QStringLiteral("”、“")));
        }
    }
    std::vector<CatalogueEntry> added;
    for (const auto& e : permissionCatalogueAt(to))
      if (e.since == to) {
        added.push_back(e);
        step.done << q("新增系统功能“%1”（%2），除超级用户外的操作人员暂不允许操作")
                         .arg(e.function, e.category);
      }
    // The lists are captured by value, as the step outlives this loop. The step neither opens a
    // transaction nor sets the version; both are left to upgradeDataFile.
    step.run = [statements, added](engine::Connection& c) {
      for (const QString& sql : statements) c.execute(sql);
      if (added.empty()) return;
      // Every operator keeps the permissions held; the new functions come
      // switched off, as a new operator's rows are made.
      const auto ops =
          c.select(QStringLiteral("select [操作人员] from [操作人员] where [操作人员]<>:su"),
                   {{QStringLiteral("su"), QStringLiteral("超级用户")}});
      // Two new functions and three operators besides the super user give two catalogue rows and
      // six permission rows, all six switched off.
      for (const auto& e : added) {
        c.execute(QStringLiteral("insert into [操作权限集合表] ([系统功能类别],[系统功能名称]) "
                                 "values(:lb,:mc)"),
                  {{QStringLiteral("lb"), e.category}, {QStringLiteral("mc"), e.function}});
        for (int r = 0; r < ops.rowCount(); ++r)
          c.execute(QStringLiteral("insert into [工作人员操作权限] "
                                   "([操作人员],[系统功能类别],[系统功能名称],[操作权限]) "
                                   "values(:czry,:lb,:mc,:czqx)"),
                    {{QStringLiteral("czry"), ops.at(r, 0)},
                     {QStringLiteral("lb"), e.category},
                     {QStringLiteral("mc"), e.function},
                     {QStringLiteral("czqx"), false}});
      }
    };
    steps.push_back(std::move(step));
  }
  return steps;
}

}  // namespace

const std::vector<UpgradeStep>& upgradeSteps() {
  static const std::vector<UpgradeStep> steps = buildSteps();
  return steps;
}

void setUpgradeHook(std::function<void(const QString&)> h) {
  hook() = std::move(h);
}

QString newerVersionText(int fileVersion) {
  return q("数据文件的版本（%1）比本程序（%2）新，请使用新版程序。")
      .arg(fileVersion)
      .arg(kSchemaVersion);
}

// Finds a name not yet taken, so that the rename in writeCheckedCopy does not replace an earlier
// copy. For car.cld at version 3 the names tried are car.cld.v3, car.cld.v3-2, car.cld.v3-3 and so
// on. The link test catches dangling links, for which exists() is false.
QString upgradeCopyName(const QString& dataFile, int version) {
  const QString base = dataFile + QStringLiteral(".v") + QString::number(version);
  QString name = base;
  for (int n = 2; QFileInfo(name).exists() || QFileInfo(name).isSymLink(); ++n)
    name = base + QLatin1Char('-') + QString::number(n);
  return name;
}

UpgradeReport upgradeDataFile(engine::Connection& c, const QString& dataFile, const QString& key) {
  UpgradeReport r;
  r.to = kSchemaVersion;
  try {
    r.from = int(c.scalar(QStringLiteral("PRAGMA user_version")).toLongLong());
  } catch (const engine::EngineError& e) {
    r.check = dataFileProblem(e);
    return r;
  }
  // A file of this version or a newer one is left alone; equal from and to in the report say that
  // no upgrade took place.
  if (r.from >= r.to) {
    r.to = r.from;
    return r;
  }
  const QString unchanged =
      q("数据文件不能从版本%1升级到版本%2，未作任何改动：").arg(r.from).arg(r.to);
  // Tells the clean-up below whether r.copy names a finished copy made by this call or just a name
  // that was chosen.
  bool copied = false;
  try {
    // No step starts below version 1, so such a file is refused before a copy is made.
    if (r.from < 1)
      throw UpgradeFailure({DataFileProblem::Damaged, q("数据文件的版本（%1）未知").arg(r.from)});
    r.copy = upgradeCopyName(dataFile, r.from);
    writeCheckedCopy(c, r.copy, key);
    copied = true;
    reach(QStringLiteral("copied"));
    c.transaction([&] {
      for (const auto& step : upgradeSteps()) {
        // A file of version 2 skips the step from 1 and runs those from 2 and 3.
        if (step.from < r.from) continue;
        reach(QStringLiteral("step %1").arg(step.from));
        step.run(c);
        r.done << step.done;
      }
      reach(QStringLiteral("version"));
      c.execute(QStringLiteral("PRAGMA user_version = ") + QString::number(r.to));
      // Checked before the commit, so a mismatch fails the whole transaction. Columns may stand in
      // another order here, and harmless extra ones are accepted.
      const SchemaDifference left = schemaDifference(c, r.to);
      if (!left.none()) throw engine::EngineError(left.text);
      reach(QStringLiteral("commit"));
    });
  } catch (const UpgradeFailure& f) {
    r.check = f.check();
    r.check.detail = unchanged + r.check.detail;
  } catch (const engine::EngineError& e) {
    r.check = dataFileProblem(e);
    r.check.detail = unchanged + e.message();
  }
  if (!r.check.ok()) {
    // Lines gathered before the failure tell of changes that did not last, and a copy of an
    // unchanged file has no use.
    r.done.clear();
    if (copied) QFile::remove(r.copy);
    r.copy.clear();
  }
  return r;
}

QString upgradeNotice(const UpgradeReport& report) {
  QString text = q("数据文件已由版本%1升级到版本%2：").arg(report.from).arg(report.to);
  for (const QString& line : report.done) text += QLatin1Char('\n') + line;
  text += QLatin1Char('\n') + q("升级前的数据文件已另存为：") + QLatin1Char('\n') +
          QDir::toNativeSeparators(report.copy);
  return text;
}

// Checks a backup copy and upgrades it in place if it is older. An empty result means the file is
// no backup of this program; a result with a text says why it cannot be used.
RestoredCopy prepareRestoredCopy(const QString& copy, const QString& dataFile, const QString& key) {
  try {
    const engine::FileSummary s = engine::inspectFile(copy, key, true);
    // Comes before the schema comparison because the declarations of a newer version are not known
    // here.
    if (s.userVersion > kSchemaVersion) return {false, newerVersionText(int(s.userVersion)), {}};
    if (s.userVersion < 1) return {};
    engine::Connection c;
    c.connect(copy, key);
    // The comparison is with the version the copy claims and demands the exact columns, so another
    // program's database is turned away before anything is written to it.
    if (!schemaDifference(c, int(s.userVersion), true).none()) return {};
    // The connection is to the copy, while the path is the data file's: the pre-upgrade snapshot
    // is thus named after the data file and placed beside it.
    const UpgradeReport r = upgradeDataFile(c, dataFile, key);
    c.disconnect();
    if (!r.check.ok()) return {false, r.check.detail + QLatin1Char('\n'), {}};
    return {true, {}, r.upgraded() ? upgradeNotice(r) : QString()};
  } catch (const engine::EngineError& e) {
    // A copy the disk or the folder keeps from being read is the caller's
    // to tell; what the engine cannot read in it makes it no backup.
    switch (e.kind()) {
      case engine::ErrorKind::CannotOpen:
      case engine::ErrorKind::ReadOnly:
      case engine::ErrorKind::Full:
      case engine::ErrorKind::IoError:
        throw;
      default:
        return {};
    }
  }
}

}  // namespace logic
