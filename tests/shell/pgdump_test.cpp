// Backups of sets on either engine: SQLite by an online copy, PostgreSQL by its dump
// program; both verified before they count.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "maintfixture.h"
#include "platform/paths.h"
#include "shell/backup.h"
#include "shell/pgdump.h"

using namespace admintest;

namespace {

class EngineBackup : public AdminEngineTest {};

// Removes the programs' folders from the search path for one test.
class NoPrograms {
 public:
  NoPrograms() : path_(qgetenv("PATH")) { qputenv("PATH", "/nonexistent"); }
  ~NoPrograms() { qputenv("PATH", path_); }

 private:
  QByteArray path_;
};

}  // namespace

TEST_P(EngineBackup, AVerifiedBackupOfTheSet) {
  if (isPostgres() && shell::pgDumpProgram().isEmpty()) GTEST_SKIP() << "pg_dump is not installed";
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
  NoPrograms none;
  const shell::BackupResult r =
      shell::writeVerifiedBackup("postgresql://u@127.0.0.1:1/db?schema=s", folder, "测试帐套24_03_05_14_07_09.DAT");
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.error, shell::pgDumpMissingText());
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
