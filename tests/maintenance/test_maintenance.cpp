// The data-maintenance windows driven through their own buttons: what
// they show, the messages with their icons, the files and rows they leave,
// the panel reset, and a usable connection after every failure.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeView>

#include "engine/snapshot.h"
#include "kit/kitwindows.h"
#include "kit/links.h"
#include "kit/ysgc.h"
#include "logic/datafile.h"
#include "logic/password.h"
#include "logic/replacement.h"
#include "logic/schema.h"
#include "maintenance/databackup.h"
#include "maintenance/datarestore.h"
#include "maintenance/maintenancewindows.h"
#include "maintenance/selectdirectory.h"
#include "maintenance/sjql.h"
#include "maintenance/sjys.h"
#include "support/fixture.h"
#include "support/ui.h"
#include "support/version1.h"

// Stands in the global namespace, where QString lives, because googletest finds PrintTo through
// the argument's own namespace.
inline void PrintTo(const QString& s, std::ostream* os) {
  *os << '"' << s.toStdString() << '"';
}

namespace {

using testsupport::clickButton;
using Windows = testsupport::WindowsOf<KitWindows, MaintenanceWindows>;

// The main window's panel as these windows reach it.
struct RecordingPanel : PanelReset {
  void resetPanel() override { ++resets; }
  int resets = 0;
};

// Opens the program's windows against a temporary data file with known rows. Each test queues
// handlers that act as the user inside the modal windows, then opens a window and checks what it
// left behind.
class Maintenance : public testsupport::AppTestWith<Windows> {
 protected:
  void SetUp() override {
    lock = std::make_unique<logic::DataFileLock>(app.folder.paths.dataFile());
    ASSERT_TRUE(lock->take().ok());
    Windows& w = app.windows();
    // The windows get the address of the owning pointer, not of the lock object, so they reach
    // whichever lock the pointer holds at that moment. Compaction relies on the lock being on the
    // new file afterwards.
    w.setDataFileLock(&lock);
    w.setProgressWindow(w.ysgc);
    w.setPanelReset(&panel);
    app.session.setSignedInOperator(QStringLiteral("超级用户"));
    // Rows in every movement table, a vehicle, a driver.
    app.exec(QStringLiteral("insert into [车辆档案] ([车牌号码]) values('京A1')"));
    app.exec(QStringLiteral("insert into [驾驶人员] ([姓名]) values('王五')"));
    for (const QString& t : logic::movementTables())
      app.exec(QStringLiteral("insert into [") + t +
               QStringLiteral("] ([车牌号码]) values('京A1')"));
  }
  Windows& w() { return app.windows(); }
  // The reference points into the list of shown messages, so it must not be used after the list is
  // cleared or another message is added.
  const platform::testing::ShownMessage& onlyMessage() {
    EXPECT_EQ(app.doubles.messages.shown.size(), 1)
        << app.doubles.messages.texts().join(QLatin1Char('|')).toStdString();
    return app.doubles.messages.shown.last();
  }
  // A register's dataset opens and reads: the connection is usable.
  void expectConnectionUsable() {
    // A failed assertion here ends only this helper, so the dataset is not opened on a closed
    // connection, while the calling test continues.
    ASSERT_TRUE(app.dm.mainADOC.isConnected());
    app.dm.ADODS_clda.open();
    EXPECT_GE(app.dm.ADODS_clda.recordCount(), 1);
    app.dm.ADODS_clda.close();
  }
  // Texts come in the order of the window's object tree, so comparing the whole list fixes the
  // order of the buttons as well as their number.
  QStringList buttonsOf(QWidget* window) {
    QStringList out;
    for (auto* b : window->findChildren<QPushButton*>()) out << b->text();
    return out;
  }

  std::unique_ptr<logic::DataFileLock> lock;
  RecordingPanel panel;
};

// --- backup -----------------------------------------------------------

TEST_F(Maintenance, BackupWindowShowsTheDefaultFolderAndBacksUpThere) {
  bool closed = false;
  // The handler is queued before the window opens and runs while it is modal. What it sees is
  // carried out in locals captured by reference.
  app.doubles.modal.then([&](QDialog* d) {
    EXPECT_EQ(d->windowTitle(), QStringLiteral("数据备份"));
    QStringList labels;
    for (auto* l : d->findChildren<QLabel*>()) labels << l->text();
    EXPECT_EQ(labels, (QStringList{QStringLiteral("数据备份"), QStringLiteral("备份路径")}));
    EXPECT_EQ(buttonsOf(d), (QStringList{QStringLiteral("选择路径"), QStringLiteral("备份"),
                                         QStringLiteral("取消")}));
    EXPECT_EQ(w().databackup->pathBox()->text(), app.folder.paths.backupFolder());
    clickButton(d, QStringLiteral("备份"));
    // Read inside the handler, where it still tells whether the button itself closed the window.
    // After openBackup returns, that could no longer be told.
    closed = !d->isVisible();
  });
  w().databackup->openBackup();
  const auto& box = onlyMessage();
  EXPECT_EQ(box.icon, platform::Icon::Warning);
  EXPECT_EQ(box.caption, QStringLiteral("提示信息"));
  EXPECT_EQ(box.text, QStringLiteral("恭喜，您已经备份数据成功！"));
  EXPECT_TRUE(closed);
  const QString clb = app.folder.paths.backupFolder() + QStringLiteral("/car.clb");
  // Opens the backup with the data file's key and expects the one vehicle inserted by SetUp, so a
  // file that merely exists is not enough.
  EXPECT_EQ(
      engine::inspectFile(clb, app.folder.key(), true).table(QStringLiteral("车辆档案"))->rows, 1);
}

TEST_F(Maintenance, FailedBackupSaysWhyAndStaysOpen) {
  const QString missing = app.folder.paths.folder + QStringLiteral("nowhere");
  bool open = false;
  app.doubles.modal.then([&](QDialog* d) {
    w().databackup->pathBox()->setText(missing);
    clickButton(d, QStringLiteral("备份"));
    open = d->isVisible();
    // The failed backup leaves the window open, so the handler has to close it as a user would.
    clickButton(d, QStringLiteral("取消"));
  });
  w().databackup->openBackup();
  const auto& box = onlyMessage();
  EXPECT_EQ(box.icon, platform::Icon::Error);
  EXPECT_TRUE(box.text.startsWith(QStringLiteral("备份失败：")));
  // The reason is appended to a fixed prefix; whatever it says, the key of the data file must not
  // reach the screen.
  EXPECT_FALSE(box.text.contains(app.folder.key()));
  EXPECT_TRUE(open);
  // A backup folder that does not exist is refused and not created on the way.
  EXPECT_FALSE(QFileInfo::exists(missing));
  expectConnectionUsable();
}

// The handlers are used in the order they are queued. The first serves the backup window; its two
// clicks open the chooser while it is still running, and these take the second handler (OK) and
// the third (cancel). Changing the order would hand a window the wrong steps.
TEST_F(Maintenance, FolderChooserPutsTheChosenFolderIntoThePathBoxOnlyOnOk) {
  const QString chosen = app.folder.paths.folder + QStringLiteral("usb");
  QDir().mkpath(chosen);
  QString afterOk, afterCancel;
  app.doubles.modal.then([&](QDialog* d) {
    clickButton(d, QStringLiteral("选择路径"));
    afterOk = w().databackup->pathBox()->text();
    clickButton(d, QStringLiteral("选择路径"));
    afterCancel = w().databackup->pathBox()->text();
  });
  app.doubles.modal.then([&](QDialog* d) {
    EXPECT_EQ(d->windowTitle(), QStringLiteral("硬盘备份路径选择"));
    auto* group = d->findChild<QGroupBox*>();
    ASSERT_TRUE(group);
    EXPECT_EQ(group->title(), QStringLiteral("选择路径"));
    QTreeView* tree = w().selectdirectory->tree();
    auto* model = qobject_cast<QFileSystemModel*>(tree->model());
    ASSERT_TRUE(model);
    EXPECT_EQ(model->filePath(tree->rootIndex()), QDir::rootPath());
    EXPECT_TRUE(model->filter() & QDir::Dirs);
    EXPECT_FALSE(model->filter() & QDir::Files);
    // The parent of the home folder must be expanded, so the tree opens with the home folder in
    // view although its root is the root of the file system.
    EXPECT_TRUE(tree->isExpanded(model->index(QDir::homePath()).parent()));
    w().selectdirectory->selectFolder(chosen);
    clickButton(d, QStringLiteral("确定"));
  });
  app.doubles.modal.then([&](QDialog* d) {
    // A different folder is selected before cancelling, so an unchanged path box proves that the
    // selection was dropped and not merely that it was the same.
    w().selectdirectory->selectFolder(app.folder.paths.folder);
    clickButton(d, QStringLiteral("取消"));
  });
  w().databackup->openBackup();
  EXPECT_EQ(afterOk, chosen);
  EXPECT_EQ(afterCancel, chosen);
}

// --- restore ----------------------------------------------------------

TEST_F(Maintenance, RestoreWindowOffersBackupFilesFromTheBackupFolder) {
  const QString file = app.folder.paths.backupFolder() + QStringLiteral("/car.clb");
  // Answers for the file dialog, used in order: the first click gets a file name, the second an
  // empty string. No backup is made here, since only the name travels into the path box.
  app.doubles.files.next.push_back(file);
  app.doubles.files.next.push_back(QString());  // cancelled
  QString chosen, afterCancel;
  app.doubles.modal.then([&](QDialog* d) {
    EXPECT_EQ(d->windowTitle(), QStringLiteral("数据恢复"));
    QStringList labels;
    for (auto* l : d->findChildren<QLabel*>()) labels << l->text();
    EXPECT_EQ(labels, (QStringList{QStringLiteral("数据恢复"), QStringLiteral("还原文件")}));
    EXPECT_EQ(w().datarestore->pathBox()->text(), app.folder.paths.backupFolder());
    clickButton(d, QStringLiteral("选择文件"));
    chosen = w().datarestore->pathBox()->text();
    clickButton(d, QStringLiteral("选择文件"));
    afterCancel = w().datarestore->pathBox()->text();
    clickButton(d, QStringLiteral("取消"));
  });
  w().datarestore->openRestore();
  EXPECT_EQ(chosen, file);
  // A cancelled dialog must leave the earlier choice in place and not empty the box.
  EXPECT_EQ(afterCancel, file);
  EXPECT_EQ(app.doubles.files.lastFolder, app.folder.paths.backupFolder());
  EXPECT_EQ(app.doubles.files.lastFilter, QStringLiteral("*.clb"));
  EXPECT_TRUE(app.doubles.messages.shown.isEmpty());
}

// One text typed into the path box with its expected outcome. The restored flag settles several
// checks at once: whether the window closes, whether the panel is reset and how many vehicles
// remain.
struct RestoreCase {
  const char* name;
  // "@" stands for the default backup folder, "#" for the good backup, "%"
  // for a text file named x.clb.
  const char* typed;
  platform::Icon icon;
  const char* message;
  bool restored;
};
void PrintTo(const RestoreCase& c, std::ostream* os) {
  *os << c.name;
}

class RestoreCases : public Maintenance, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(RestoreCases, ShowTheirMessageAndRestoreOnlyAGoodBackup) {
  const RestoreCase& c = GetParam();
  // A backup with the vehicle, then a second vehicle in the data file.
  ASSERT_TRUE(logic::backupTo(app.dm.mainADOC, app.folder.paths.backupFolder(),
                              app.folder.paths.backupFolder(), app.folder.key())
                  .ok);
  // Added after the backup was made, so the number of vehicles tells which content is in use: 1
  // after a restore, 2 when the data file was left alone.
  app.exec(QStringLiteral("insert into [车辆档案] ([车牌号码]) values('京A2')"));
  QString typed = QString::fromUtf8(c.typed);
  typed.replace(QStringLiteral("@"), app.folder.paths.backupFolder());
  typed.replace(QStringLiteral("#"), app.folder.paths.backupFolder() + QStringLiteral("/car.clb"));
  const QString text = app.folder.paths.backupFolder() + QStringLiteral("/x.clb");
  {
    // The enclosing block closes the file, and so writes its bytes out, before the restore window
    // reads it.
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a backup\n");
  }
  typed.replace(QStringLiteral("%"), text);
  bool open = false;
  bool focused = false;
  app.doubles.modal.then([&](QDialog* d) {
    w().datarestore->pathBox()->setText(typed);
    clickButton(d, QStringLiteral("恢复"));
    open = d->isVisible();
    // Focus has to be read while the window is still up, straight after the message was answered.
    focused = w().datarestore->pathBox()->hasFocus();
  });
  w().datarestore->openRestore();
  const auto& box = onlyMessage();
  EXPECT_EQ(box.icon, c.icon);
  EXPECT_EQ(box.text, QString::fromUtf8(c.message));
  EXPECT_EQ(open, !c.restored);
  EXPECT_EQ(panel.resets, c.restored ? 1 : 0);
  EXPECT_EQ(app.count(QStringLiteral("车辆档案")), c.restored ? 1 : 2);
  // Only for an empty or blank name is the cursor required to be back in the path box; the other
  // refusals leave the focus unchecked.
  if (QString::fromUtf8(c.typed).trimmed().isEmpty()) {
    EXPECT_TRUE(focused);
  }
  // Checked for every case, because a refusal and a completed restore must both leave the main
  // connection open on a readable data file.
  expectConnectionUsable();
}

// Blanks alone count as an empty name, but blanks around a real name are kept: " # " becomes the
// good backup's path with a space on either side, which names no file. The preset folder is
// refused with the same message, since it exists but is not a file.
INSTANTIATE_TEST_SUITE_P(
    Restore, RestoreCases,
    ::testing::Values(
        RestoreCase{"empty", "", platform::Icon::Error, "还原文件名称不能为空！", false},
        RestoreCase{"blanks", "   ", platform::Icon::Error, "还原文件名称不能为空！", false},
        RestoreCase{"preset folder", "@", platform::Icon::Error,
                    "还原失败：所选的还原文件不存在或不是文件，当前数据未作任何改动。", false},
        RestoreCase{"blanks around the good backup", " # ", platform::Icon::Error,
                    "还原失败：所选的还原文件不存在或不是文件，当前数据未作任何改动。", false},
        RestoreCase{"text file", "%", platform::Icon::Error,
                    "还原失败：所选文件不是有效的数据备份，当前数据未作任何改动。", false},
        RestoreCase{"good backup", "#", platform::Icon::Warning, "恭喜，您已经恢复数据成功！",
                    true}),
    [](const auto& p) {
      // Googletest allows only letters, digits and underscores in these names, so "good backup"
      // becomes "good_backup".
      QString n = QString::fromUtf8(p.param.name);
      return n.replace(QLatin1Char(' '), QLatin1Char('_')).toStdString();
    });

// A backup of an earlier version is upgraded as it is restored, and the
// success says what was done and where the old content is; a newer one is
// refused with both versions.
TEST_F(Maintenance, RestoreOfAnOlderBackupSaysItsUpgradeAndANewerIsRefused) {
  logic::setHashCost(logic::HashCost::Minimum);
  const QString older = app.folder.paths.backupFolder() + QStringLiteral("/older.clb");
  const QString newer = app.folder.paths.backupFolder() + QStringLiteral("/newer.clb");
  testsupport::writeVersion1File(older, app.folder.key());
  testsupport::writeVersion1File(newer, app.folder.key());
  {
    // Both connections live only in this block, so the two files are closed before the restore
    // window opens them.
    engine::Connection c;
    c.connect(newer, app.folder.key());
    // One above the program's own version is the lowest version that counts as newer. Only the
    // version number is changed; the tables stay those of version 1.
    c.execute(QStringLiteral("PRAGMA user_version = %1").arg(logic::kSchemaVersion + 1));
    engine::Connection o;
    o.connect(older, app.folder.key());
    testsupport::fillEveryTable(o);
  }
  // The newer file goes first, so its refusal is message 0 and meets the untouched data file. The
  // older one then succeeds as message 1.
  for (const QString& file : {newer, older}) {
    app.doubles.modal.then([&](QDialog* d) {
      w().datarestore->pathBox()->setText(file);
      clickButton(d, QStringLiteral("恢复"));
      // After the refusal the window is still open and must be cancelled, while a successful
      // restore has already closed it.
      if (d->isVisible()) clickButton(d, QStringLiteral("取消"));
    });
    w().datarestore->openRestore();
  }
  // Stops the test unless both messages are there, because they are read by index below.
  ASSERT_EQ(app.doubles.messages.shown.size(), 2);
  EXPECT_EQ(app.doubles.messages.shown[0].text,
            QStringLiteral("还原失败：数据文件的版本（%1）比本程序（%2）新，请使用新版程序。"
                           "当前数据未作任何改动。")
                .arg(logic::kSchemaVersion + 1)
                .arg(logic::kSchemaVersion));
  EXPECT_EQ(app.doubles.messages.shown[1].icon, platform::Icon::Warning);
  // The success text is extended by the upgrade's own lines and by the place of the old content,
  // which is kept beside the data file with ".v1" added to its name and not in the backup folder.
  EXPECT_EQ(app.doubles.messages.shown[1].text,
            QStringLiteral("恭喜，您已经恢复数据成功！\n数据文件已由版本1升级到版本%1：\n")
                    .arg(logic::kSchemaVersion) +
                testsupport::upgradeLines(1) + QStringLiteral("\n升级前的数据文件已另存为：\n") +
                app.folder.paths.dataFile() + QStringLiteral(".v1"));
  // Asked through the main connection, so it shows that the program itself now works on the
  // upgraded file.
  EXPECT_EQ(app.dm.mainADOC.scalar(QStringLiteral("PRAGMA user_version")).toInt(),
            logic::kSchemaVersion);
  expectConnectionUsable();
}

// --- compaction -------------------------------------------------------

TEST_F(Maintenance, CompactionWindowCompactsUnderItsProgressWindow) {
  bool closed = false;
  bool progressShown = false;
  // The hook runs during the steps of the compaction, when the progress window can be observed.
  // The result is accumulated, so one step that sees the window with the right title and text is
  // enough.
  logic::setStepHook([&](const char*) {
    progressShown = progressShown || (w().ysgc->isVisible() &&
                                      w().ysgc->windowTitle() == QStringLiteral("压缩数据") &&
                                      w().ysgc->text() == QStringLiteral("正在压缩，请稍候......"));
  });
  app.doubles.modal.then([&](QDialog* d) {
    EXPECT_EQ(d->windowTitle(), QStringLiteral("数据压缩"));
    EXPECT_EQ(buttonsOf(d), QStringList{QStringLiteral("开始压缩")});
    auto* notice = d->findChild<QPlainTextEdit*>();
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->isReadOnly());
    // Painted on the info-tip colour.
    EXPECT_EQ(notice->viewport()->grab().toImage().pixelColor(3, 3),
              notice->palette().color(QPalette::ToolTipBase));
    EXPECT_EQ(
        notice->toPlainText(),
        QStringList({QStringLiteral("    "), QStringLiteral("    随着输入数据的增多，数据库文件"),
                     QStringLiteral("自然会相应加大。本系统具有数据压缩"),
                     QStringLiteral("功能，以便于更快地搜索数据。用户在"),
                     QStringLiteral("使用本功能前必须关闭主窗口以外的其"),
                     QStringLiteral("它所有窗口。")})
            .join(QLatin1Char('\n')));
    clickButton(d, QStringLiteral("开始压缩"));
    closed = !d->isVisible();
  });
  w().sjys->openCompaction();
  // The hook captures locals of this test by reference and must be taken off before they go out of
  // scope.
  logic::setStepHook({});
  const auto& box = onlyMessage();
  EXPECT_EQ(box.icon, platform::Icon::Warning);
  EXPECT_EQ(box.text, QStringLiteral("恭喜，您已经压缩数据成功！"));
  EXPECT_TRUE(progressShown);
  EXPECT_FALSE(w().ysgc->isVisible());
  EXPECT_TRUE(closed);
  EXPECT_EQ(panel.resets, 1);
  // The row inserted by SetUp has survived the move into the compacted file.
  EXPECT_EQ(app.count(QStringLiteral("回车登记")), 1);
  // The lock is on the new data file.
  logic::DataFileLock other(app.folder.paths.dataFile());
  // Compaction puts a new file in place of the one that SetUp locked. A second lock on the same
  // path must be refused, or another program could open the data file from here on.
  EXPECT_EQ(other.take().problem, logic::DataFileProblem::InUse);
  expectConnectionUsable();
}

TEST_F(Maintenance, FailedCompactionShowsItsMessageAndKeepsWorking) {
  // A folder under the name of the compacted file blocks its creation, which makes the compaction
  // fail without a second program. The message is the same as for a file in use, and its icon is a
  // warning, not an error.
  QDir().mkpath(logic::compactedFile(app.folder.paths.dataFile()));
  bool open = false;
  app.doubles.modal.then([&](QDialog* d) {
    clickButton(d, QStringLiteral("开始压缩"));
    open = d->isVisible();
  });
  w().sjys->openCompaction();
  const auto& box = onlyMessage();
  EXPECT_EQ(box.icon, platform::Icon::Warning);
  EXPECT_EQ(box.text,
            QStringLiteral("压缩失败,可能是其它程序也打开了此数据库，请退出其它程序后再试。"));
  EXPECT_TRUE(open);
  EXPECT_FALSE(w().ysgc->isVisible());
  // The panel is reset only after a compaction that succeeded.
  EXPECT_EQ(panel.resets, 0);
  expectConnectionUsable();
}

// --- cleanup ----------------------------------------------------------

TEST_F(Maintenance, CleanupEmptiesTheMovementTablesOnly) {
  // SetUp puts no row into this table, so one is added here to show that the cleanup leaves it
  // alone.
  app.exec(QStringLiteral("insert into [费用合计] ([车牌号码]) values('京A1')"));
  // Taken beforehand, as the number of operators comes from the fixture's data file and is not
  // fixed here.
  const qint64 operators = app.count(QStringLiteral("操作人员"));
  bool closed = false;
  bool progressClosedFirst = false;
  // Runs at the moment a message is shown. The progress window has to be hidden by then, so that
  // it does not stand beside the closing message.
  app.doubles.messages.onShow = [&](const platform::testing::ShownMessage&) {
    progressClosedFirst = !w().ysgc->isVisible();
  };
  app.doubles.modal.then([&](QDialog* d) {
    EXPECT_EQ(d->windowTitle(), QStringLiteral("数据清理"));
    EXPECT_EQ(buttonsOf(d), QStringList{QStringLiteral("开始清理")});
    auto* notice = d->findChild<QPlainTextEdit*>();
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->isReadOnly());
    EXPECT_EQ(
        notice->toPlainText(),
        QStringList({QStringLiteral("    "), QStringLiteral("    系统数据只能清理一次，请慎重使"),
                     QStringLiteral("用本功能。本功能清除维修费用、加油"),
                     QStringLiteral("费用、保险费用、年审费用以及出车记"),
                     QStringLiteral("录、维修记录等信息，系统各项基本档"),
                     QStringLiteral("案各项数据不在清理范围，继续保留。"),
                     QStringLiteral("如需清除请用户自行删除。")})
            .join(QLatin1Char('\n')));
    clickButton(d, QStringLiteral("开始清理"));
    closed = !d->isVisible();
  });
  w().sjql->openCleanup();
  const auto& box = onlyMessage();
  EXPECT_EQ(box.icon, platform::Icon::Warning);
  EXPECT_EQ(box.text, QStringLiteral("数据清理完毕！"));
  EXPECT_TRUE(progressClosedFirst);
  // The window is hidden by now but keeps the title and text it was last given, so they can still
  // be read.
  EXPECT_EQ(w().ysgc->windowTitle(), QStringLiteral("清理数据"));
  EXPECT_EQ(w().ysgc->text(), QStringLiteral("正在清理，请稍候......"));
  EXPECT_TRUE(closed);
  EXPECT_EQ(panel.resets, 1);
  for (const QString& t : logic::movementTables()) EXPECT_EQ(app.count(t), 0) << t.toStdString();
  EXPECT_EQ(app.count(QStringLiteral("车辆档案")), 1);
  EXPECT_EQ(app.count(QStringLiteral("驾驶人员")), 1);
  EXPECT_EQ(app.count(QStringLiteral("费用合计")), 1);
  EXPECT_EQ(app.count(QStringLiteral("操作人员")), operators);

  // Again: no question, and it succeeds.
  app.doubles.messages.clear();
  // The first handler is used up, so the second run needs its own. The messages were cleared
  // before it, because onlyMessage() counts from the last clearing.
  app.doubles.modal.then([&](QDialog* d) { clickButton(d, QStringLiteral("开始清理")); });
  w().sjql->openCleanup();
  EXPECT_EQ(onlyMessage().text, QStringLiteral("数据清理完毕！"));
  // The panel's counter is not cleared between the runs, so it stands at 2 after the second
  // success.
  EXPECT_EQ(panel.resets, 2);
}

TEST_F(Maintenance, FailedCleanupShowsTheEngineTextAndDeletesNothing) {
  // The trigger fires for each deleted row and aborts the statement, so it needs the row SetUp put
  // into this table. Other movement tables may have been emptied before it is reached.
  app.exec(
      QStringLiteral("create trigger [refuse] before delete on [年审费用] "
                     "begin select raise(abort, 'refused by the fixture'); end"));
  bool open = false;
  app.doubles.modal.then([&](QDialog* d) {
    clickButton(d, QStringLiteral("开始清理"));
    open = d->isVisible();
  });
  w().sjql->openCleanup();
  const auto& box = onlyMessage();
  EXPECT_EQ(box.icon, platform::Icon::Error);
  // The engine's own text has to appear in the message, so the user sees the actual reason.
  EXPECT_TRUE(box.text.contains(QStringLiteral("refused by the fixture")));
  EXPECT_FALSE(w().ysgc->isVisible());
  EXPECT_TRUE(open);
  EXPECT_EQ(panel.resets, 0);
  // Every movement table must still hold its row, including those whose deletion had already
  // succeeded: the cleanup takes effect as a whole or not at all.
  for (const QString& t : logic::movementTables()) EXPECT_EQ(app.count(t), 1) << t.toStdString();
  expectConnectionUsable();
}

}  // namespace
