// Backups of sets on either engine: SQLite by an online copy, PostgreSQL by its dump
// program; both verified before they count.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "db/datamodule.h"
#include "maintfixture.h"
#include "platform/paths.h"
#include "shell/backup.h"
#include "shell/pgdump.h"

using namespace admintest;

namespace {

class EngineBackup : public AdminEngineTest {};

// The client programs are looked for in these folders only, for one test.
class ClientFolders {
 public:
  explicit ClientFolders(const QStringList& folders) { shell::setPgClientFolders(folders); }
  ~ClientFolders() { shell::setPgClientFolders({}); }
};

// A client of this version in `folder`: its dump and restore programs say the version and
// do nothing else.
void fakeClient(const QString& folder, const QString& version) {
  QDir().mkpath(folder);
  for (const QString& name : {QStringLiteral("pg_dump"), QStringLiteral("pg_restore")}) {
    QFile f(folder + "/" + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("#!/bin/sh\necho '%1 (PostgreSQL) %2 (Debian %2-1)'\n").arg(name, version).toUtf8());
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther);
  }
}

}  // namespace

TEST_P(EngineBackup, AVerifiedBackupOfTheSet) {
  if (isPostgres())
    if (const QString why = noFittingPgClient(); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
  const QString folder = platform::paths::root() + "/备份";
  QDir().mkpath(folder);
  const QString source = isPostgres() ? target_ : platform::paths::data(dbFile());
  const shell::BackupResult r = shell::writeVerifiedBackup(source, folder, "测试帐套24_03_05_14_07_09.DAT");
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  EXPECT_EQ(filesIn(folder), QStringList({"测试帐套24_03_05_14_07_09.DAT"}));
  if (isPostgres()) {
    const QStringList tables = shell::pgDumpTables(r.file);
    EXPECT_EQ(tables.size(), 208);
    EXPECT_TRUE(tables.contains("jxc_xtcs"));
  } else {
    EXPECT_EQ(scalarIn(r.file, "select a_name from jxc_admin"), "admin");
  }
}

TEST(PostgresBackup, WithoutTheDumpProgramASetSaysSo) {
  testing_support::TempDataRoot root;
  const QString folder = root.path() + "/备份";
  QDir().mkpath(folder);
  ClientFolders none({"/nonexistent"});
  const shell::BackupResult r =
      shell::writeVerifiedBackup("postgresql://u@127.0.0.1:1/db?schema=s", folder, "测试帐套24_03_05_14_07_09.DAT");
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.error, shell::pgDumpMissingText());
  EXPECT_TRUE(filesIn(folder).isEmpty());
}

// Each major version's folder (as Debian keeps them), newest first, then the search path's.
TEST(PgClientFolders, NewestVersionFirstThenTheSearchPath) {
  QTemporaryDir root;
  for (const char* v : {"9.6", "12", "17", "15"}) QDir().mkpath(root.path() + "/" + v + "/bin");
  EXPECT_EQ(shell::pgClientFoldersUnder(root.path(), "/opt/a:/usr/bin:" + root.path() + "/12/bin"),
            QStringList({root.path() + "/17/bin", root.path() + "/15/bin", root.path() + "/12/bin",
                         root.path() + "/9.6/bin", "/opt/a", "/usr/bin"}));
}

// The dump program refuses a server newer than itself: the first client at least as new as
// the server's major version backs it up; when none is, the newest one's version, the
// server's and the version to install are said.
TEST(PgClientFor, TheFirstClientAtLeastAsNewAsTheServer) {
  QTemporaryDir root;
  const QString v18 = root.path() + "/18/bin", v17 = root.path() + "/17/bin", v15 = root.path() + "/15/bin",
                v12 = root.path() + "/12/bin", empty = root.path() + "/none";
  fakeClient(v18, "18.1");
  fakeClient(v17, "17.6");
  fakeClient(v15, "15.18");
  fakeClient(v12, "12.22");
  QDir().mkpath(empty);
  struct Case {
    const char* name;
    int server;
    QStringList folders;
    QString dump;   // the client chosen, "" for none
    QString error;  // what is said instead
  };
  const Case cases[] = {
      {"the newest fits", 170004, {v18, v15}, v18 + "/pg_dump", {}},
      {"the same major version fits", 170004, {empty, v17, v15}, v17 + "/pg_dump", {}},
      {"an older server", 120022, {v15, v12}, v15 + "/pg_dump", {}},
      {"a newer one later in the search path", 170004, {v15, v12, v18}, v18 + "/pg_dump", {}},
      {"every client is older", 170004, {v15, v12}, {},
       QStringLiteral("数据库服务器是 PostgreSQL 17.4，本机的 PostgreSQL 客户端程序（pg_dump）是 15.18，"
                      "比服务器旧，不能备份。\r\n请在本机安装 PostgreSQL 17 或更新版本的客户端程序。")},
      {"older by the major version only", 180000, {v17}, {},
       QStringLiteral("数据库服务器是 PostgreSQL 18.0，本机的 PostgreSQL 客户端程序（pg_dump）是 17.6，"
                      "比服务器旧，不能备份。\r\n请在本机安装 PostgreSQL 18 或更新版本的客户端程序。")},
      {"no client", 150004, {empty}, {}, shell::pgDumpMissingText()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const shell::PgClientChoice choice = shell::pgClientFor(c.server, c.folders);
    EXPECT_EQ(choice.client.dump, c.dump);
    EXPECT_EQ(choice.error, c.error);
    if (!c.dump.isEmpty()) EXPECT_EQ(choice.client.restore, QFileInfo(c.dump).path() + "/pg_restore");
  }
}

// A set on a server newer than every installed client is not backed up, and the operator is
// told which client programs to install; nothing is left in the folder.
TEST_P(EngineBackup, AClientOlderThanTheServerSaysWhichVersionToInstall) {
  if (!isPostgres()) GTEST_SKIP() << "a SQLite set is copied without client programs";
  QTemporaryDir clients;
  fakeClient(clients.path() + "/11/bin", "11.22");
  ClientFolders only({clients.path() + "/11/bin"});
  const QString folder = platform::paths::root() + "/备份";
  QDir().mkpath(folder);
  const int server = dm().queryScalar("select current_setting('server_version_num')").toInt();
  const shell::BackupResult r = shell::writeVerifiedBackup(target_, folder, "测试帐套24_03_05_14_07_09.DAT");
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.error, shell::pgClientTooOldText(server, "11.22"));
  EXPECT_TRUE(r.error.contains(QStringLiteral("请在本机安装 PostgreSQL %1 或更新版本的客户端程序").arg(server / 10000)))
      << r.error.toStdString();
  EXPECT_TRUE(filesIn(folder).isEmpty());
}

TEST(PgDumpTables, AFileThatIsNoDumpHasNoTables) {
  if (shell::pgRestoreProgram().isEmpty()) GTEST_SKIP() << "pg_restore is not installed";
  testing_support::TempDataRoot root;
  const QString file = root.path() + "/x.DAT";
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("not a dump");
  f.close();
  QString error;
  EXPECT_TRUE(shell::pgDumpTables(file, &error).isEmpty());
  EXPECT_FALSE(error.isEmpty());
}

VERINTO_ENGINES(EngineBackup);
