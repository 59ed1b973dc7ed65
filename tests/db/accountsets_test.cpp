// First start and the creation of account sets: whole files or none.
#include <gtest/gtest.h>

#include "failafter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "db/accountsets.h"
#include "db/datamodule.h"
#include "db/dbo.h"
#include "db/schema.h"
#include "platform/paths.h"
#include "support/testsupport.h"

using namespace testing_support;

namespace {

// The files of the data folder, without the journal files of an open database.
QStringList dataFiles() {
  // The folder is read afresh on each call, so two calls in one test show what changed between
  // them.
  const QStringList all = QDir(platform::paths::dataDir()).entryList(QDir::Files);
  QStringList files;
  for (const QString& f : all) {
    const bool journal = f.endsWith("-wal") || f.endsWith("-shm");
    // A journal is left out only while its database is there too: "jxc.mdb-wal" loses its last 4
    // characters and "jxc.mdb" is looked up. A journal left behind without its database stays in
    // the list, so a check for an empty folder also catches such a remnant.
    if (!journal || !all.contains(f.chopped(4))) files << f;
  }
  files.sort();
  return files;
}


// Opens a file of the data folder on its own connection.
class OpenFile {
 public:
  explicit OpenFile(const QString& fileName) : conn_("accountsets_test_probe") {
    conn_.openSqliteFile(platform::paths::data(fileName));
  }
  Connection& operator*() { return conn_; }
  Connection* operator->() { return &conn_; }

 private:
  Connection conn_;
};

// Opens and closes its own connection on each call, so the count comes from the file on disk and
// no connection to the list stays open between steps.
int listRows() {
  OpenFile list("codeinfo.dll");
  return list->scalar("select count(*) from jxc_xtzt").toInt();
}

class AccountSets : public ::testing::Test {
 protected:
  // Runs before root_ is destroyed, so the connections of dm() are closed by the time the
  // temporary folder goes. The observer is reset because it belongs to DBO rather than to the
  // fixture and would reach into the next test.
  void TearDown() override {
    DBO::setProgressObserver({});
    dm().closeAccountSetList();
    dm().closeAccountDb();
  }
  TempDataRoot root_;
};

}  // namespace

TEST_F(AccountSets, FirstStartOnAnEmptyDataRootCreatesTheListAndTheDefaultSet) {
  // The folder itself goes, not just its files, so the first start has to make the folder as well.
  QDir(platform::paths::dataDir()).removeRecursively();
  accountsets::ensureFirstStart();
  EXPECT_EQ(dataFiles(), QStringList({"codeinfo.dll", "jxc.mdb"}));
  // The first start makes the files and leaves the account connection closed; DataModuleCreate
  // opens it at the end of this test.
  EXPECT_FALSE(dm().ADOConn.isOpen());
  {
    OpenFile set("jxc.mdb");
    EXPECT_EQ(set->tables().size(), 209);
    // Both sides are lists, so the order of the columns counts as well as their names.
    EXPECT_EQ(set->columns("jxc_xtcs"), schema::findTable("jxc_xtcs")->columnNames());
  }
  {
    OpenFile list("codeinfo.dll");
    EXPECT_EQ(list->tables(), QStringList({"jxc_xtzt"}));
    EXPECT_EQ(list->columns("jxc_xtzt"), QStringList({"id", "zt_sn", "zt_name", "zt_default", "zt_forbid", "zt_note",
                                                       "zt_dbname", "zt_dbpwd"}));
    Query q(&*list);
    q.setSql("select * from jxc_xtzt");
    q.open();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.str("zt_sn"), "100001");
    EXPECT_EQ(q.str("zt_name"), "默认帐套");
    EXPECT_EQ(q.integer("zt_default"), 1);
    EXPECT_EQ(q.integer("zt_forbid"), 0);
    EXPECT_EQ(q.str("zt_dbname"), "jxc.mdb");
    EXPECT_FALSE(q.next());
    // The login's list query finds it.
    EXPECT_EQ(list->scalar("select zt_dbname from jxc_xtzt where zt_forbid=0 order by zt_default desc, zt_sn"),
              "jxc.mdb");
  }
  // The program then connects as it always does.
  dm().DataModuleCreate();
  EXPECT_EQ(dm().ADOConn.tables().size(), 209);
}

TEST_F(AccountSets, FirstStartLeavesExistingFilesAlone) {
  accountsets::ensureFirstStart();
  {
    // Closed at the end of the block, before the files are removed and made again.
    OpenFile set("jxc.mdb");
    set->exec("insert into jxc_log (log_note) values ('mine')");
  }
  // A missing list is made again; the set with its rows stays.
  QFile::remove(platform::paths::data("codeinfo.dll"));
  accountsets::ensureFirstStart();
  EXPECT_EQ(listRows(), 1);
  {
    OpenFile set("jxc.mdb");
    EXPECT_EQ(set->scalar("select log_note from jxc_log"), "mine");
  }
  // A missing set is made again; the list with its rows stays.
  {
    OpenFile list("codeinfo.dll");
    // No file of this name is made here: the first start goes by the presence of its own two
    // files, not by what the rows name.
    list->exec("insert into jxc_xtzt (zt_sn, zt_name, zt_dbname) values ('100002', 'B', 'jxc_100002.mdb')");
  }
  QFile::remove(platform::paths::data("jxc.mdb"));
  accountsets::ensureFirstStart();
  // The default row and the one added above. A list made again would hold 1.
  EXPECT_EQ(listRows(), 2);
  OpenFile set("jxc.mdb");
  EXPECT_EQ(set->tables().size(), 209);
  // The marker row is gone, which shows that this is a new file and not the old one.
  EXPECT_EQ(set->scalar("select count(*) from jxc_log where log_note='mine'"), "0");
}

TEST_F(AccountSets, FailedFirstStartLeavesNoFile) {
  {
    // The guard lasts for this block only, so the second first start below runs to its end on the
    // folder the failure left.
    FailAfter fail(150);
    EXPECT_THROW(accountsets::ensureFirstStart(), SqlError);
  }
  EXPECT_EQ(dataFiles(), QStringList());
  accountsets::ensureFirstStart();
  EXPECT_EQ(dataFiles(), QStringList({"codeinfo.dll", "jxc.mdb"}));
}

TEST_F(AccountSets, NewSetIsBuiltWhileTheCurrentSetStaysConnected) {
  accountsets::ensureFirstStart();
  dm().connectAccountDb("jxc.mdb");
  // A marker to tell the sets apart: the new set's log would not hold it, so reading it back after
  // the creation shows that dm() still looks at jxc.mdb.
  dm().execSql("insert into jxc_log (log_note) values ('current')");
  accountsets::createAccountSetDatabase("jxc_100002.mdb");
  EXPECT_EQ(dataFiles(), QStringList({"codeinfo.dll", "jxc.mdb", "jxc_100002.mdb"}));
  ASSERT_TRUE(dm().ADOConn.isOpen());
  EXPECT_EQ(dm().queryScalar("select log_note from jxc_log"), "current");
  OpenFile set("jxc_100002.mdb");
  EXPECT_EQ(set->tables().size(), 209);
}

TEST_F(AccountSets, FailureInTheMiddleOfAddingASetLeavesNoFileAndNoListRow) {
  accountsets::ensureFirstStart();
  dm().connectAccountDb("jxc.mdb");
  const QStringList before = dataFiles();
  // The values go by position: the first flag ends up in zt_default and the fifth value in
  // zt_note, as the test of the added default set reads them back.
  accountsets::AccountSetEntry entry{"100002", "分公司", true, false, "", "jxc_100002.mdb", ""};
  {
    FailAfter fail(120);
    EXPECT_THROW(accountsets::addAccountSet(entry), SqlError);
  }
  EXPECT_EQ(dataFiles(), before);
  EXPECT_EQ(listRows(), 1);
  EXPECT_TRUE(dm().ADOConn.isOpen());
  EXPECT_EQ(dm().ADOConn.tables().size(), 209);
  EXPECT_EQ(dm().ADOConn.target(), platform::paths::data("jxc.mdb"));

  // A list that cannot take the row: the built file is taken away again.
  {
    OpenFile list("codeinfo.dll");
    list->exec("alter table jxc_xtzt rename to jxc_xtzt_old");
  }
  // The same entry can be used again because the first failure left no jxc_100002.mdb; an existing
  // file would be refused before the list is reached.
  EXPECT_THROW(accountsets::addAccountSet(entry), SqlError);
  EXPECT_EQ(dataFiles(), before);
}

TEST_F(AccountSets, AddedDefaultSetTakesTheMarkFromTheOthers) {
  accountsets::ensureFirstStart();
  accountsets::addAccountSet({"100002", "分公司", true, false, "北区", "jxc_100002.mdb", ""});
  OpenFile list("codeinfo.dll");
  EXPECT_EQ(list->scalar("select count(*) from jxc_xtzt"), "2");
  EXPECT_EQ(list->scalar("select zt_sn from jxc_xtzt where zt_default=1"), "100002");
  EXPECT_EQ(list->scalar("select zt_note from jxc_xtzt where zt_sn='100002'"), "北区");
  OpenFile set("jxc_100002.mdb");
  EXPECT_EQ(set->tables().size(), 209);
}

TEST_F(AccountSets, AnExistingFileIsNeverBuiltOver) {
  // Plain text and no database, so any attempt to build on it would show in the bytes read back
  // below.
  QFile f(platform::paths::data("jxc_100003.mdb"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("company data");
  f.close();
  EXPECT_THROW(accountsets::createAccountSetDatabase("jxc_100003.mdb"), SqlError);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("company data"));
  // The list function takes a full path, while createAccountSetDatabase takes a file name within
  // the data folder.
  EXPECT_THROW(accountsets::createAccountSetList(platform::paths::data("jxc_100003.mdb")), SqlError);
}

TEST_F(AccountSets, SetOnPostgresqlIsBuiltWholeOrNotAtAll) {
  VERINTO_REQUIRE_ENGINE(std::string("postgresql"));
  const QString failing = freshPostgresLocator();
  {
    FailAfter fail(204);
    EXPECT_THROW(accountsets::createAccountSetDatabase(failing), SqlError);
  }
  {
    // The block closes this connection before its name is used again for the good database. There
    // is no file to look for on a server, so the check is that no table stayed behind.
    Connection c("accountsets_test_pg");
    c.openPostgres(failing);
    EXPECT_EQ(c.tables(), QStringList());
  }
  // A second, fresh target, so the good build does not rest on how the failed one was undone.
  const QString good = freshPostgresLocator();
  accountsets::createAccountSetDatabase(good);
  Connection c("accountsets_test_pg");
  c.openPostgres(good);
  EXPECT_EQ(c.tables().size(), 209);
  EXPECT_FALSE(dm().ADOConn.isOpen());
}
