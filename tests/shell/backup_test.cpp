#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <optional>
#include <sys/stat.h>
#include <vector>

#include "db/datamodule.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "db/accountsets.h"
#include "shell/clearing.h"
#include "shell/restore.h"
#include "shell/backup.h"
#include "shell/mainrules.h"
#include "maintfixture.h"
#include "shellfixture.h"

using namespace shell;
using admintest::filesIn;

namespace {

const QDateTime kBackupMoment(QDate(2024, 3, 5), QTime(14, 7, 9));

// Reads one value from a backup file on its own connection.
QString readFromFile(const QString& path, const QString& sql) {
  QString value;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("backup_reader"));
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (db.open()) {
      QSqlQuery q(db);
      if (q.exec(sql) && q.next()) value = q.value(0).toString();
    }
    db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("backup_reader"));
  return value;
}

void touch(const QString& path, const QDateTime& modified) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("x");
  f.close();
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  ASSERT_TRUE(f.setFileTime(modified, QFileDevice::FileModificationTime));
}

class BackupTest : public ::testing::Test {
 protected:
  void SetUp() override { env_ = std::make_unique<shelltest::ShellEnv>(); }
  void TearDown() override {
    platform::clock::release();
    env_.reset();
  }
  BackupContext context(const QString& autoOn = {}, const QString& exitOn = {}) {
    return BackupContext{QStringLiteral("默认帐套"), QStringLiteral("jxc.mdb"), autoOn, exitOn};
  }
  void setBackupRow(const QString& folder, int days) {
    dm().execSql(QStringLiteral("delete from jxc_backup"));
    dm().execSql(QStringLiteral("insert into jxc_backup (back_auto,back_sj,back_days,back_path,back_exit) values (0,12,?,?,1)"),
                 {days, folder});
  }
  std::unique_ptr<shelltest::ShellEnv> env_;
};

}  // namespace

TEST(BackupNames, FileNameAndPattern) {
  EXPECT_EQ(backupFileName(QStringLiteral("默认帐套"), kBackupMoment), QStringLiteral("默认帐套24_03_05_14_07_09.DAT"));
  EXPECT_EQ(backupFileName(QStringLiteral("A"), QDateTime(QDate(2009, 12, 31), QTime(23, 59, 0))),
            QStringLiteral("A09_12_31_23_59_00.DAT"));
  // A name stored with a NUL or a line break (before they were refused) is not cut short.
  EXPECT_EQ(backupFileName(QStringLiteral("A") + QChar(0) + QStringLiteral("B\n"), kBackupMoment),
            QStringLiteral("AB24_03_05_14_07_09.DAT"));
  struct Case {
    const char* name;
    bool ours;
  };
  for (const Case& c : {Case{"默认帐套24_03_05_14_07_09.DAT", true}, Case{"24_03_05_14_07_09.DAT", true},
                        Case{"other24_03_05_14_07_09.dat", true}, Case{"notes.DAT", false}, Case{"jxc.mdb", false},
                        Case{"默认帐套24_03_05_14_07_09.DAT.part", false}, Case{"x24_3_5_14_7_9.DAT", false}}) {
    EXPECT_EQ(isBackupFileName(QString::fromUtf8(c.name)), c.ours) << c.name;
  }
}

TEST(BackupRules, WhenLeavingBacksUp) {
  struct Case {
    const char* autoOn;
    const char* exitOn;
    bool backup;
  };
  for (const Case& c : {Case{"", "", true}, Case{"False", "False", true}, Case{"1", "", false}, Case{"1", "False", false},
                        Case{"", "1", true}, Case{"1", "1", true}, Case{"True", "", true}}) {
    EXPECT_EQ(exitNeedsBackup(QString::fromUtf8(c.autoOn), QString::fromUtf8(c.exitOn)), c.backup)
        << "auto=" << c.autoOn << " exit=" << c.exitOn;
  }
  EXPECT_EQ(backupIntervalMs(12), 43200000);
  EXPECT_EQ(backupIntervalMs(1), 3600000);
  EXPECT_EQ(backupIntervalMs(0), 0);
  EXPECT_EQ(backupIntervalMs(-3), 0);
}

TEST_F(BackupTest, FirstBackupStoresTheDefaultsAndWritesAVerifiedCopy) {
  dm().execSql(QStringLiteral("insert into jxc_log (log_time,a_name,log_note) values ('2024-03-05 14:00:00','admin','before backup')"));
  const BackupResult result = backupDatabase(context(), kBackupMoment);
  ASSERT_EQ(result.status, BackupStatus::Done) << result.error.toStdString();

  const QString folder = platform::paths::backupDir() + QLatin1Char('/');
  EXPECT_EQ(result.file, folder + QStringLiteral("默认帐套24_03_05_14_07_09.DAT"));
  EXPECT_EQ(filesIn(folder), QStringList{QStringLiteral("默认帐套24_03_05_14_07_09.DAT")});
  // The defaults: timed backup off, every 12 hours, keep 15 days, the default folder, on exit.
  Query q(&dm().ADOConn);
  q.setSql(QStringLiteral("select back_auto,back_sj,back_days,back_path,back_exit from jxc_backup"));
  q.open();
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.integer(QStringLiteral("back_auto")), 0);
  EXPECT_EQ(q.integer(QStringLiteral("back_sj")), 12);
  EXPECT_EQ(q.integer(QStringLiteral("back_days")), 15);
  // The folder is kept relative to the data root.
  EXPECT_EQ(q.str(QStringLiteral("back_path")), QStringLiteral("数据备份/"));
  EXPECT_EQ(q.integer(QStringLiteral("back_exit")), 1);
  EXPECT_FALSE(q.next());
  q.close();

  // The copy is a complete, self-contained database with the data written before.
  EXPECT_EQ(readFromFile(result.file, QStringLiteral("PRAGMA quick_check")), QStringLiteral("ok"));
  EXPECT_EQ(readFromFile(result.file, QStringLiteral("select log_note from jxc_log where log_note='before backup'")),
            QStringLiteral("before backup"));
  EXPECT_EQ(readFromFile(result.file, QStringLiteral("select count(*) from sqlite_master where type='table' and name not like 'sqlite_%'")),
            QString::number(dm().ADOConn.tables().size()));
  EXPECT_EQ(readFromFile(result.file, QStringLiteral("PRAGMA journal_mode")), QStringLiteral("delete"));
  EXPECT_FALSE(QFileInfo::exists(result.file + QStringLiteral("-wal")));
}

TEST_F(BackupTest, ConfiguredFolderIsUsedAndASecondBackupInTheSameSecondReplacesTheFirst) {
  const QString folder = env_->root() + QStringLiteral("/elsewhere");
  QDir().mkpath(folder);
  setBackupRow(folder, 15);
  ASSERT_EQ(backupDatabase(context(QString(), QStringLiteral("1")), kBackupMoment).status, BackupStatus::Done);
  dm().execSql(QStringLiteral("insert into jxc_log (log_time,a_name,log_note) values ('2024-03-05 14:07:09','admin','second')"));
  const BackupResult again = backupDatabase(context(QString(), QStringLiteral("1")), kBackupMoment);
  ASSERT_EQ(again.status, BackupStatus::Done) << again.error.toStdString();
  EXPECT_EQ(filesIn(folder), QStringList{QStringLiteral("默认帐套24_03_05_14_07_09.DAT")});
  EXPECT_EQ(readFromFile(again.file, QStringLiteral("select log_note from jxc_log where log_note='second'")),
            QStringLiteral("second"));
  // The configured folder was kept: no defaults were stored over it.
  EXPECT_EQ(dm().queryScalar(QStringLiteral("select back_path from jxc_backup")), folder);
  EXPECT_FALSE(QFileInfo::exists(platform::paths::backupDir()));
}

// The stored default follows the data root wherever it moves (another program folder, another
// VERINTO_HOME): resolved at each use, its folder made when missing.  Another folder is kept as
// typed.
TEST_F(BackupTest, TheDefaultFolderFollowsTheDataRoot) {
  ASSERT_EQ(backupDatabase(context(), kBackupMoment).status, BackupStatus::Done);
  EXPECT_EQ(resolvedBackupFolder(kDefaultBackupFolderStored), platform::paths::backupDir() + QLatin1Char('/'));
  const QString moved = env_->root() + QStringLiteral("/moved");
  QDir().mkpath(moved + QStringLiteral("/data"));
  // The set's file as the moved program finds it.
  dm().execSql(QStringLiteral("VACUUM INTO ?"), {QString(moved + QStringLiteral("/data/jxc.mdb"))});
  platform::paths::setRoot(moved);
  const BackupResult result = backupDatabase(context(QString(), QStringLiteral("1")), kBackupMoment);
  platform::paths::setRoot(env_->root());
  ASSERT_EQ(result.status, BackupStatus::Done) << result.error.toStdString();
  EXPECT_EQ(result.file, moved + QStringLiteral("/数据备份/默认帐套24_03_05_14_07_09.DAT"));

  EXPECT_EQ(storedBackupFolder(platform::paths::backupDir()), kDefaultBackupFolderStored);
  EXPECT_EQ(storedBackupFolder(platform::paths::backupDir() + QStringLiteral("/")), kDefaultBackupFolderStored);
  EXPECT_EQ(storedBackupFolder(QStringLiteral(" /srv/备份 ")), QStringLiteral("/srv/备份"));
  EXPECT_EQ(resolvedBackupFolder(QStringLiteral("/srv/备份")), QStringLiteral("/srv/备份"));
  EXPECT_EQ(resolvedBackupFolder(QString()), QString());
}

// What leaving says about a backup it could not make, in one message naming the folder and
// the reason; nothing for one made or never set up.
TEST(BackupRules, TheExitBackupSaysWhenItFails) {
  BackupResult r;
  r.status = BackupStatus::Failed;
  r.folder = QStringLiteral("/mnt/u盘/");
  r.error = QStringLiteral("备份失败，文件夹不存在！");
  const QString shown = QDir::toNativeSeparators(r.folder);
  EXPECT_EQ(exitBackupFailure(r), QStringLiteral("备份失败，文件夹不存在！\r\n\r\n备份路径：") + shown);
  r.error = QStringLiteral("备份文件校验失败：x");
  EXPECT_EQ(exitBackupFailure(r), QStringLiteral("备份失败！\r\n\r\n备份文件校验失败：x\r\n\r\n备份路径：") + shown);
  r.status = BackupStatus::NoFolder;
  r.folder.clear();
  EXPECT_EQ(exitBackupFailure(r), QStringLiteral("备份失败！\r\n\r\n备份路径必须填写！"));
  for (BackupStatus quiet : {BackupStatus::Done, BackupStatus::SkippedFolder}) {
    r.status = quiet;
    EXPECT_TRUE(exitBackupFailure(r).isEmpty());
  }
}

// The timed backup's notice: told at the first failure, not again while failures follow,
// cleared by a success, told again at a failure after it; each with the folder and reason.
TEST(BackupRules, TheTimedBackupNoticeIsToldOncePerRunOfFailures) {
  using Change = TimedBackupNotice::Change;
  BackupResult missing;
  missing.status = BackupStatus::Failed;
  missing.folder = QStringLiteral("/mnt/usb/");
  missing.error = kMissingFolderText;
  BackupResult done;
  done.status = BackupStatus::Done;
  BackupResult skipped;
  skipped.status = BackupStatus::SkippedFolder;
  BackupResult none;
  none.status = BackupStatus::NoFolder;
  struct Step {
    const BackupResult* result;
    Change change;
  };
  TimedBackupNotice notice;
  const std::vector<Step> steps = {{&done, Change::None},    {&skipped, Change::None}, {&missing, Change::Failed},
                                   {&missing, Change::None}, {&none, Change::None},    {&done, Change::Cleared},
                                   {&done, Change::None},    {&none, Change::Failed},  {&done, Change::Cleared}};
  for (size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(notice.record(*steps[i].result, kBackupMoment.addSecs(3600 * qint64(i))), steps[i].change) << i;
    if (i == 3) {
      EXPECT_EQ(notice.text(), QStringLiteral("定时备份失败（2024-03-05 16:07）：") +
                                   QDir::toNativeSeparators(QStringLiteral("/mnt/usb/")) + QStringLiteral("，文件夹不存在"));
    }
  }
  EXPECT_TRUE(notice.text().isEmpty());
  EXPECT_EQ(timedBackupLogText(missing),
            QStringLiteral("定时备份失败：") + QDir::toNativeSeparators(QStringLiteral("/mnt/usb/")) + QStringLiteral("，文件夹不存在"));
  EXPECT_EQ(timedBackupLogText(none), QStringLiteral("定时备份失败：备份路径必须填写！"));
}

// Any folder under the data root is stored relative to it, so that it follows the root when the
// program moves; folders elsewhere as typed.
TEST_F(BackupTest, FoldersUnderTheDataRootAreStoredRelativeToIt) {
  const QString root = QDir::cleanPath(platform::paths::root());
  struct Case {
    QString typed;
    QString stored;
  };
  for (const Case& c : {Case{root + QStringLiteral("/备份/周一"), QStringLiteral("备份/周一/")},
                        Case{QStringLiteral(" ") + root + QStringLiteral("/备份/ "), QStringLiteral("备份/")},
                        Case{QDir::toNativeSeparators(root + QStringLiteral("/x")), QStringLiteral("x/")},
                        Case{root, QStringLiteral("./")},
                        Case{platform::paths::backupDir(), kDefaultBackupFolderStored},
                        Case{root + QStringLiteral("其他/a"), root + QStringLiteral("其他/a")},
                        Case{QStringLiteral("/srv/备份"), QStringLiteral("/srv/备份")}}) {
    SCOPED_TRACE(c.typed.toStdString());
    EXPECT_EQ(storedBackupFolder(c.typed), c.stored);
    // The stored form names the same folder again.
    EXPECT_EQ(QDir::cleanPath(resolvedBackupFolder(storedBackupFolder(c.typed))),
              QDir::cleanPath(QDir::fromNativeSeparators(c.typed.trimmed())));
  }
  // A root that moved takes its folders along.
  const QString moved = env_->root() + QStringLiteral("/moved");
  QDir().mkpath(moved);
  platform::paths::setRoot(moved);
  EXPECT_EQ(QDir::cleanPath(resolvedBackupFolder(QStringLiteral("备份/周一/"))), QDir::cleanPath(moved + QStringLiteral("/备份/周一")));
  platform::paths::setRoot(env_->root());
}

TEST_F(BackupTest, EmptyFolderMakesNoBackup) {
  setBackupRow(QString(), 15);
  const BackupResult result = backupDatabase(context(QStringLiteral("1"), QString()), kBackupMoment);
  EXPECT_EQ(result.status, BackupStatus::NoFolder);
  EXPECT_FALSE(QFileInfo::exists(platform::paths::backupDir()));
}

TEST_F(BackupTest, DefaultFolderInsideABuildOrInstallerFolderIsLeftAlone) {
  for (const char* name : {"Release", "x64-debug", "ZZInstall"}) {
    SCOPED_TRACE(name);
    const QString root = env_->root() + QLatin1Char('/') + QString::fromUtf8(name);
    QDir().mkpath(root);
    platform::paths::setRoot(root);
    const BackupResult result = backupDatabase(context(), kBackupMoment);
    platform::paths::setRoot(env_->root());
    EXPECT_EQ(result.status, BackupStatus::SkippedFolder);
    EXPECT_EQ(dm().queryScalar(QStringLiteral("select count(*) from jxc_backup")), QStringLiteral("0"));
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/数据备份")));
  }
}

TEST_F(BackupTest, FailedBackupLeavesNothingAndPurgesNothing) {
  const QString folder = env_->root() + QStringLiteral("/old");
  QDir().mkpath(folder);
  setBackupRow(folder, 1);
  const QString old = folder + QStringLiteral("/默认帐套20_01_01_10_00_00.DAT");
  touch(old, QDateTime(QDate(2020, 1, 1), QTime(10, 0)));
  // The set's file is not a database.
  const BackupContext broken{QStringLiteral("默认帐套"), QStringLiteral("broken.mdb"), QString(), QStringLiteral("1")};
  {
    QFile f(platform::paths::data(QStringLiteral("broken.mdb")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'z'));
  }
  const BackupResult result = backupDatabase(broken, kBackupMoment);
  EXPECT_EQ(result.status, BackupStatus::Failed);
  EXPECT_FALSE(result.error.isEmpty());
  EXPECT_EQ(result.purged, 0);
  EXPECT_EQ(filesIn(folder), QStringList{QStringLiteral("默认帐套20_01_01_10_00_00.DAT")});

  // A folder that does not exist.
  setBackupRow(env_->root() + QStringLiteral("/missing"), 1);
  const BackupResult missing = backupDatabase(context(QString(), QStringLiteral("1")), kBackupMoment);
  EXPECT_EQ(missing.status, BackupStatus::Failed);
  EXPECT_EQ(missing.error, QStringLiteral("备份失败，文件夹不存在！"));
  EXPECT_EQ(QDir::cleanPath(missing.folder), QDir::cleanPath(env_->root() + QStringLiteral("/missing")));
  EXPECT_TRUE(QFileInfo::exists(old));
}

// Only the set's own backups and its copies made before a restore go, by its days: a folder
// several sets share keeps the other sets' files (they went by this set's days before).
TEST_F(BackupTest, PurgeByAgeKeepsForeignFilesAndTheNewBackup) {
  const QString folder = env_->root() + QStringLiteral("/purge");
  QDir().mkpath(folder);
  const QDate today(2024, 3, 20);
  struct Case {
    const char* name;
    QDateTime modified;
    bool kept;
  };
  const QDateTime old(QDate(2023, 1, 1), QTime(8, 0));
  const std::vector<Case> cases = {
      {"默认帐套24_03_05_10_00_00.DAT", QDateTime(today.addDays(-15), QTime(10, 0)), true},   // 14.58 days
      {"默认帐套24_03_04_10_00_00.DAT", QDateTime(today.addDays(-16), QTime(10, 0)), false},  // 15.58 days
      {"默认帐套24_03_05_00_00_00.dat", QDateTime(today.addDays(-15), QTime(0, 0)), true},    // exactly 15
      {"默认帐套恢复前23_01_01_08_00_00.DAT", old, false},  // its copy before a restore
      {"其他帐套23_01_01_08_00_00.DAT", old, true},         // another set's
      {"其他帐套恢复前23_01_01_08_00_00.DAT", old, true},
      {"默认帐套x23_01_01_08_00_00.DAT", old, true},
      {"notes.DAT", QDateTime(QDate(2020, 1, 1), QTime(8, 0)), true},
      {"readme.txt", QDateTime(QDate(2020, 1, 1), QTime(8, 0)), true},
      {"默认帐套20_01_01_00_00_00.DAT", QDateTime(QDate(2020, 1, 1), QTime(8, 0)), true},  // the file just written
      {"默认帐套(数据结算)23_01_01_08_00_00.DAT", old, true},  // before a settlement
  };
  for (const Case& c : cases) touch(folder + QLatin1Char('/') + QString::fromUtf8(c.name), c.modified);
  const QString set = QStringLiteral("默认帐套");
  EXPECT_EQ(purgeBackups(folder, set, 0, today), 0);
  EXPECT_EQ(filesIn(folder).size(), cases.size());
  EXPECT_EQ(purgeBackups(folder, set, 15, today, folder + QStringLiteral("/默认帐套20_01_01_00_00_00.DAT")), 2);
  for (const Case& c : cases)
    EXPECT_EQ(QFileInfo::exists(folder + QLatin1Char('/') + QString::fromUtf8(c.name)), c.kept) << c.name;
}

TEST_F(BackupTest, BackupPurgesWithTheConfiguredDays) {
  const QString folder = env_->root() + QStringLiteral("/days");
  QDir().mkpath(folder);
  setBackupRow(folder, 7);
  platform::clock::fix(kBackupMoment);
  touch(folder + QStringLiteral("/默认帐套24_02_01_09_00_00.DAT"), QDateTime(QDate(2024, 2, 1), QTime(9, 0)));
  touch(folder + QStringLiteral("/默认帐套24_03_01_09_00_00.DAT"), QDateTime(QDate(2024, 3, 1), QTime(9, 0)));
  const BackupResult result = backupDatabase(context(QString(), QStringLiteral("1")), kBackupMoment);
  ASSERT_TRUE(result.ok()) << result.error.toStdString();
  EXPECT_EQ(result.purged, 1);
  EXPECT_EQ(filesIn(folder), (QStringList{QStringLiteral("默认帐套24_03_01_09_00_00.DAT"), QStringLiteral("默认帐套24_03_05_14_07_09.DAT")}));
}

TEST_F(BackupTest, PostgresSetIsNotCopiedAsAFile) {
  const QString folder = env_->root() + QStringLiteral("/pg");
  QDir().mkpath(folder);
  const BackupResult result =
      writeVerifiedBackup(QStringLiteral("postgresql://u@127.0.0.1:5432/db"), folder, QStringLiteral("x24_03_05_14_07_09.DAT"));
  EXPECT_EQ(result.status, BackupStatus::Failed);
  EXPECT_TRUE(filesIn(folder).isEmpty());
}

// What a backup made at once on the backup screen leaves in the settings: the folder once the
// backup is made there; after a failure the folder stored before, and with none stored yet the
// default one (none where the default folder is excluded), so that the timed and exit backups
// are never left without a folder by a mistyped one.
TEST_F(BackupTest, ABackupMadeAtOnceKeepsAFolderWhateverItsOutcome) {
  const QString under = env_->root() + QStringLiteral("/备份/周一");
  QDir().mkpath(under);
  struct Case {
    const char* name;
    std::optional<QString> stored;  // the settings row before, by its folder
    bool made;                      // the backup was made
    const char* rootBelow;          // the program's folder under the test's root ("" the root)
    QString folderAfter;
  };
  const std::vector<Case> cases = {
      {"failed, nothing stored", std::nullopt, false, "", kDefaultBackupFolderStored},
      {"failed, a folder stored", QStringLiteral("keep/"), false, "", QStringLiteral("keep/")},
      {"failed, an empty folder stored", QString(), false, "", QString()},
      {"made, nothing stored", std::nullopt, true, "", QStringLiteral("备份/周一/")},
      {"failed, nothing stored, default folder excluded", std::nullopt, false, "Release", QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dm().execSql(QStringLiteral("delete from jxc_backup"));
    if (c.stored) setBackupRow(*c.stored, 15);
    const QString root = env_->root() + QLatin1Char('/') + QString::fromUtf8(c.rootBelow);
    QDir().mkpath(root);
    platform::paths::setRoot(root);
    BackupResult result;
    result.status = c.made ? BackupStatus::Done : BackupStatus::Failed;
    result.error = c.made ? QString() : kMissingFolderText;
    saveManualBackupSettings({.autoBackup = true, .onExit = true, .hours = 3, .days = QStringLiteral("5"), .folder = under},
                             result);
    platform::paths::setRoot(env_->root());
    const std::optional<BackupSettings> after = readBackupSettings();
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(dm().queryScalar(QStringLiteral("select count(*) from jxc_backup")), QStringLiteral("1"));
    EXPECT_EQ(after->folder, c.folderAfter);
    EXPECT_TRUE(after->autoBackup && after->onExit);
    EXPECT_EQ(after->hours, 3);
    EXPECT_EQ(after->days, QStringLiteral("5"));
  }
  // The default folder stored by a failure is where the exit backup then writes.
  dm().execSql(QStringLiteral("delete from jxc_backup"));
  BackupResult failed;
  failed.error = kMissingFolderText;
  saveManualBackupSettings({.onExit = true, .hours = 1, .days = QStringLiteral("7"), .folder = QStringLiteral("/gone")},
                           failed);
  const BackupResult exitBackup = backupDatabase(context(QString(), QStringLiteral("1")), kBackupMoment);
  ASSERT_TRUE(exitBackup.ok()) << exitBackup.error.toStdString();
  EXPECT_EQ(QDir::cleanPath(QFileInfo(exitBackup.file).absolutePath()), QDir::cleanPath(platform::paths::backupDir()));
}

// The settings statements of the backup run on both engines.
class BackupSettingsEngines : public testing_support::EngineDbTest {};

TEST_P(BackupSettingsEngines, DefaultsReplaceTheRow) {
  dm().execSql(QStringLiteral("create table jxc_backup (id integer, back_auto integer, back_sj integer, back_days integer, "
                              "back_path varchar(200), back_exit integer)"));
  dm().execSql(QStringLiteral("insert into jxc_backup (back_auto,back_sj,back_days,back_path,back_exit) values (1,3,5,'x',0)"));
  storeDefaultBackupSettings(QStringLiteral("/data/数据备份"));
  EXPECT_EQ(dm().queryScalar(QStringLiteral("select count(*) from jxc_backup")), QStringLiteral("1"));
  EXPECT_EQ(dm().queryScalar(QStringLiteral("select back_path from jxc_backup")), QStringLiteral("/data/数据备份/"));
  EXPECT_EQ(dm().queryScalar(QStringLiteral("select back_sj from jxc_backup")), QStringLiteral("12"));
  EXPECT_EQ(dm().queryScalar(QStringLiteral("select back_days from jxc_backup")), QStringLiteral("15"));
  EXPECT_EQ(dm().queryScalar(QStringLiteral("select back_exit from jxc_backup")), QStringLiteral("1"));
  EXPECT_EQ(dm().queryScalar(QStringLiteral("select back_auto from jxc_backup")), QStringLiteral("0"));
}

VERINTO_ENGINES(BackupSettingsEngines);

// Under the usual umask (022) what the program makes is its user's alone: the data folder it
// makes, a new set and its journal files, the set list, the default backup folder and every
// copy (a backup, the copy before a clearing or a settlement, the safety copy and the set a
// restore puts in place).  At start it takes the others' rights off what an earlier release
// left open to them.
TEST_F(BackupTest, WhatTheProgramMakesIsReadableByItsUserOnly) {
  using platform::files::modeOf;
  const mode_t umaskBefore = ::umask(022);
  struct RestoreUmask {
    mode_t was;
    ~RestoreUmask() { ::umask(was); }
  } restoreUmask{umaskBefore};
  dm().closeAll();
  QDir(platform::paths::dataDir()).removeRecursively();
  accountsets::ensureFirstStart();
  dm().DataModuleCreate();
  accountsets::createAccountSetDatabase(QStringLiteral("jxc_100009.mdb"));
  const QString set = platform::paths::data(QStringLiteral("jxc.mdb"));
  dm().execSql(QStringLiteral("update jxc_admin set a_pwd='' where a_sn='100001'"));  // a write: the journal files are there
  platform::clock::fix(kBackupMoment);
  const BackupResult backup = backupDatabase(context(), kBackupMoment);  // the default folder, made on first use
  ASSERT_TRUE(backup.ok()) << backup.error.toStdString();
  const BackupResult clearingCopy =
      clearing::writeCopy(QStringLiteral("默认帐套"), QStringLiteral("jxc.mdb"), platform::paths::backupDir(), kBackupMoment.addSecs(1));
  ASSERT_TRUE(clearingCopy.ok()) << clearingCopy.error.toStdString();
  const BackupResult settlementCopy = clearing::writeCopy(QStringLiteral("默认帐套") + kSettlementCopyMark, QStringLiteral("jxc.mdb"),
                                                          platform::paths::root(), kBackupMoment.addSecs(2));
  ASSERT_TRUE(settlementCopy.ok()) << settlementCopy.error.toStdString();
  const RestoreResult restored = restoreDatabase({backup.file, QStringLiteral("jxc.mdb"), QStringLiteral("默认帐套"), {}},
                                                 kBackupMoment.addSecs(3));
  ASSERT_TRUE(restored.ok) << restored.error.toStdString();
  dm().execSql(QStringLiteral("update jxc_admin set a_pwd='' where a_sn='100001'"));
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(set).constData(), &st), 0);
  const QString turns = QStringLiteral("/dev/shm/verinto-turns-%1-%2")
                            .arg(static_cast<qulonglong>(st.st_dev), 0, 16)
                            .arg(static_cast<qulonglong>(st.st_ino), 0, 16);
  struct Case {
    const char* what;
    QString path;
    int mode;
  };
  const Case cases[] = {
      {"writers' turns", turns, 0600},
      {"data folder", platform::paths::dataDir(), 0700},
      {"set", set, 0600},
      {"its -wal", set + QStringLiteral("-wal"), 0600},
      {"its -shm", set + QStringLiteral("-shm"), 0600},
      {"new set", platform::paths::data(QStringLiteral("jxc_100009.mdb")), 0600},
      {"set list", platform::paths::data(QStringLiteral("codeinfo.dll")), 0600},
      {"backup folder", platform::paths::backupDir(), 0700},
      {"backup", backup.file, 0600},
      {"clearing copy", clearingCopy.file, 0600},
      {"settlement copy", settlementCopy.file, 0600},
      {"safety copy", restored.safetyCopy, 0600},
  };
  for (const Case& c : cases) EXPECT_EQ(modeOf(c.path), c.mode) << c.what << " " << c.path.toStdString();
  // What an earlier release left open: closed at the next start; a group's rights stay.
  for (const auto& [path, mode] : {std::pair{platform::paths::dataDir(), 0755}, std::pair{set, 0664},
                                   std::pair{platform::paths::backupDir(), 0755}, std::pair{backup.file, 0644}})
    ::chmod(QFile::encodeName(path).constData(), mode);
  accountsets::ensureFirstStart();
  EXPECT_EQ(modeOf(platform::paths::dataDir()), 0750);
  EXPECT_EQ(modeOf(set), 0660);
  EXPECT_EQ(modeOf(platform::paths::backupDir()), 0750);
  EXPECT_EQ(modeOf(backup.file), 0640);
}
