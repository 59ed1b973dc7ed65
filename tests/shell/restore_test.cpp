// Restoring an account set: the set is replaced only by a sound file, a safety copy of the
// set comes first, and every failure leaves the set as it was and connected.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "maintfixture.h"
#include "core/loginstate.h"
#include "db/datamodule.h"
#include "platform/paths.h"
#include "shell/backup.h"
#include "shell/restore.h"

using namespace admintest;

namespace {

class Restore : public AdminSetTest {
 protected:
  void SetUp() override {
    AdminSetTest::SetUp();
    // The backup holds customer 甲 and the company 甲公司; the set then moves on to 乙.
    addCustomer("900001", "甲");
    dm().execSql("update jxc_company set c_name='甲公司'");
    const QString folder = root_->path() + "/backups";
    QDir().mkpath(folder);
    const shell::BackupResult b = shell::writeVerifiedBackup(livePath(), folder, "默认帐套24_03_01_10_00_00.DAT");
    ASSERT_TRUE(b.ok()) << b.error.toStdString();
    backup_ = b.file;
    addCustomer("900002", "乙");
    dm().execSql("update jxc_company set c_name='乙公司'");
    loadSystemSettings();
  }
  void TearDown() override {
    shell::setRestoreObserver({});
    AdminSetTest::TearDown();
  }
  static void addCustomer(const QString& sn, const QString& name) {
    dm().execSql("insert into jxc_khxx (kh_sn,kh_name,kh_forbid) values (?,?,0)", {sn, name});
  }
  // The customers of the connected set, by code.
  static QString customers() {
    Query q(&dm().ADOConn);
    q.setSql("select kh_name from jxc_khxx where kh_sn like '9%' order by kh_sn");
    q.open();
    QStringList names;
    while (q.next()) names << q.str(0);
    return names.join(",");
  }
  // The set is as it was before the restore, connected, and nothing is left beside it.
  void expectLiveSetIntact() {
    ASSERT_TRUE(dm().ADOConn.isOpen());
    EXPECT_EQ(QFileInfo(dm().ADOConn.target()).canonicalFilePath(), QFileInfo(livePath()).canonicalFilePath());
    EXPECT_EQ(customers(), "甲,乙");
    EXPECT_EQ(scalarIn(livePath(), "select count(*) from jxc_khxx where kh_sn like '9%'"), "2");
    for (const QString& f : filesIn(platform::paths::dataDir()))
      EXPECT_FALSE(f.endsWith(".restoring") || f.contains(".replaced")) << f.toStdString();
  }
  QString backup_;
};

}  // namespace

TEST_F(Restore, ReplacesTheSetKeepsASafetyCopyAndReloadsTheSettings) {
  EXPECT_EQ(loginState().companyName, "乙公司");
  const shell::RestoreResult r = shell::restoreCurrentSet(backup_, at_);
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  // Connected to the restored set, and the settings are the restored set's.
  ASSERT_TRUE(dm().ADOConn.isOpen());
  EXPECT_EQ(customers(), "甲");
  EXPECT_EQ(loginState().companyName, "甲公司");
  // The set as it was lies in the backup folder, verified, named like a backup.
  EXPECT_EQ(r.safetyCopy, platform::paths::backupDir() + "/默认帐套恢复前24_03_05_14_07_09.DAT");
  EXPECT_TRUE(shell::isBackupFileName(QFileInfo(r.safetyCopy).fileName()));
  EXPECT_EQ(scalarIn(r.safetyCopy, "select count(*) from jxc_khxx where kh_sn like '9%'"), "2");
  // The operator's file is untouched and nothing is left beside the set.
  EXPECT_EQ(scalarIn(backup_, "select count(*) from jxc_khxx where kh_sn like '9%'"), "1");
  for (const QString& f : filesIn(platform::paths::dataDir()))
    EXPECT_FALSE(f.endsWith(".restoring") || f.contains(".replaced")) << f.toStdString();
}

TEST_F(Restore, ASetNotConnectedIsReplacedAndStaysClosed) {
  const QString other = platform::paths::data("jxc_100002.mdb");
  copyFreshSet(other);
  shell::RestoreRequest request{backup_, "jxc_100002.mdb", "第二帐套", {}};
  const shell::RestoreResult r = shell::restoreDatabase(request, at_);
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  EXPECT_EQ(scalarIn(other, "select kh_name from jxc_khxx where kh_sn='900001'"), "甲");
  EXPECT_TRUE(QFileInfo::exists(platform::paths::backupDir() + "/第二帐套恢复前24_03_05_14_07_09.DAT"));
  // The set in use was not touched and stays connected.
  EXPECT_EQ(customers(), "甲,乙");
}

namespace {

enum class BadFile { Missing, NotADatabase, EmptyDatabase, ForeignDatabase, Damaged, LiveFileItself };

struct FileCase {
  const char* name;
  BadFile kind;
  const char* errorPart;
};

}  // namespace

class RestoreBadFile : public Restore, public ::testing::WithParamInterface<FileCase> {};

TEST_P(RestoreBadFile, LeavesTheSetIntactWithoutASafetyCopy) {
  const FileCase& c = GetParam();
  QString file = root_->path() + "/chosen.DAT";
  switch (c.kind) {
    case BadFile::Missing:
      file = root_->path() + "/nowhere.DAT";
      break;
    case BadFile::NotADatabase: {
      QFile f(file);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(QByteArray("Standard Jet DB").append(QByteArray(5000, 'x')));
      break;
    }
    case BadFile::EmptyDatabase: {
      QFile f(file);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      break;
    }
    case BadFile::ForeignDatabase: {
      Connection c2("restore_foreign");
      c2.openSqliteFile(file, true);
      c2.exec("create table jxc_goods (id integer)");
      c2.exec("create table notes (t text)");
      break;
    }
    case BadFile::Damaged: {
      ASSERT_TRUE(QFile::copy(backup_, file));
      QFile f(file);
      ASSERT_TRUE(f.open(QIODevice::ReadWrite));
      // Past the header of the first page: the schema page is overwritten.
      f.seek(100);
      f.write(QByteArray(4000, '\xff'));
      break;
    }
    case BadFile::LiveFileItself:
      file = livePath();
      break;
  }
  const shell::RestoreResult r = shell::restoreCurrentSet(file, at_);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.errorPart))) << r.error.toStdString();
  // The operator reads the system's own words, never the database driver's English.
  for (const char* english : {"file is not a database", "Unable to", "malformed", "statement"})
    EXPECT_FALSE(r.error.contains(QLatin1String(english), Qt::CaseInsensitive)) << r.error.toStdString();
  EXPECT_TRUE(r.safetyCopy.isEmpty());
  EXPECT_FALSE(QDir(platform::paths::backupDir()).exists() && !filesIn(platform::paths::backupDir()).isEmpty());
  expectLiveSetIntact();
  EXPECT_EQ(loginState().companyName, "乙公司");
}

INSTANTIATE_TEST_SUITE_P(
    Files, RestoreBadFile,
    ::testing::Values(FileCase{"Missing", BadFile::Missing, "恢复文件不存在"},
                      FileCase{"NotADatabase", BadFile::NotADatabase, "不是有效的帐套数据文件"},
                      FileCase{"EmptyDatabase", BadFile::EmptyDatabase, "缺少数据表"},
                      FileCase{"ForeignDatabase", BadFile::ForeignDatabase, "缺少数据表 jxc_admin"},
                      FileCase{"Damaged", BadFile::Damaged, "不是有效的帐套数据文件"},
                      FileCase{"LiveFileItself", BadFile::LiveFileItself, "帐套自己的数据库文件"}),
    [](const ::testing::TestParamInfo<FileCase>& info) { return std::string(info.param.name); });

// A failure at each step of the replacement puts the set back and connects it again.
class RestoreInterrupted : public Restore, public ::testing::WithParamInterface<const char*> {};

TEST_P(RestoreInterrupted, PutsTheSetBack) {
  const QString failAt = QString::fromLatin1(GetParam());
  shell::setRestoreObserver([failAt](const QString& step) {
    if (step == failAt) throw SqlError("disk I/O error");
  });
  const shell::RestoreResult r = shell::restoreCurrentSet(backup_, at_);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.error.contains("disk I/O error")) << r.error.toStdString();
  expectLiveSetIntact();
  // Steps after the safety copy leave it in the backup folder.
  const bool afterSafety = failAt != "copied" && failAt != "checked";
  EXPECT_EQ(!r.safetyCopy.isEmpty(), afterSafety);
}

INSTANTIATE_TEST_SUITE_P(Steps, RestoreInterrupted,
                         ::testing::Values("copied", "checked", "safety", "closed", "replaced", "reopened"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

TEST_F(Restore, NoSafetyCopyNoRestore) {
  // A file where the backup folder should be: the safety copy cannot be written.
  QDir(platform::paths::backupDir()).removeRecursively();
  QFile blocker(platform::paths::backupDir());
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  const shell::RestoreResult r = shell::restoreCurrentSet(backup_, at_);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.error.contains("帐套现有数据无法备份，未做恢复")) << r.error.toStdString();
  expectLiveSetIntact();
}

TEST_F(Restore, APostgresSetIsNotRestoredHere) {
  shell::RestoreRequest request{backup_, "postgresql://u@127.0.0.1:1/db", "远程帐套", {}};
  const shell::RestoreResult r = shell::restoreDatabase(request, at_);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.error.contains("pg_restore"));
  expectLiveSetIntact();
}

TEST_F(Restore, AnotherOperatorInTheSetBlocksTheRestore) {
  {
    Connection other("another_operator");
    other.openSqliteFile(livePath());
    EXPECT_EQ(other.scalar("select count(*) from jxc_khxx where kh_sn like '9%'"), "2");
    const shell::RestoreResult r = shell::restoreCurrentSet(backup_, at_);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, shell::setInUseText());
    expectLiveSetIntact();
    // The other operator's connection still works on the set.
    other.exec("insert into jxc_khxx (kh_sn,kh_name,kh_forbid) values ('900003','丙',0)");
  }
  EXPECT_EQ(customers(), "甲,乙,丙");
}

TEST_F(Restore, TheLoginsOwnBrowsingDoesNotBlockIt) {
  Connection browse("LoginBrowse99");
  browse.openSqliteFile(livePath());
  const shell::RestoreResult r = shell::restoreCurrentSet(backup_, at_);
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  EXPECT_EQ(customers(), "甲");
  EXPECT_FALSE(browse.isOpen());
}
