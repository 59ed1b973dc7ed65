// The rules of the account-set screen: adding (a fresh database, never a copy), changing
// the marks, deleting, and one set's backup and restore; the set in use is protected.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "maintfixture.h"
#include "db/datamodule.h"
#include "db/dbo.h"
#include "platform/paths.h"
#include "shell/accountsetadmin.h"

using namespace admintest;
namespace asa = shell::accountsetadmin;

namespace {

// The functions under test take a set's id, while the tests name a set by its code: idOf() and
// rowOf() translate. listing() flattens the whole list into strings, so one comparison checks the
// order, the names and both marks together.
class AccountSetAdmin : public AdminSetTest {
 protected:
  void TearDown() override {
    // The observer is set through DBO itself and not through this object, so it would outlive the
    // test. Clearing it here keeps the throwing one of AFailedBuildLeavesNeitherRowNorFile out of
    // the tests that run later.
    DBO::setProgressObserver({});
    AdminSetTest::TearDown();
  }
  // "sn name default forbidden" per set, in list order.
  static QStringList listing() {
    QStringList rows;
    // A default, enabled set gives "100001 默认帐套 D-"; a disabled one that is not the default ends
    // in "-F".
    for (const asa::SetRow& r : asa::listSets())
      rows << r.entry.sn + " " + r.entry.name + " " + (r.entry.isDefault ? "D" : "-") + (r.entry.forbidden ? "F" : "-");
    return rows;
  }
  static qint64 idOf(const QString& sn) {
    for (const asa::SetRow& r : asa::listSets())
      if (r.entry.sn == sn) return r.id;
    return -1;
  }
  static asa::SetRow rowOf(const QString& sn) {
    asa::SetRow row;
    // An ASSERT macro returns without a value and so cannot stand in a function with a result.
    // After a failed lookup the test is marked failed but goes on with the row as it was
    // constructed.
    EXPECT_TRUE(asa::findSet(idOf(sn), &row));
    return row;
  }
  // On a fresh fixture the order of the calls fixes the codes the tests rely on: 分公司 gets 100002
  // and 门店 gets 100003. A failed ASSERT leaves only this helper, not the test that called it.
  void addTwo() {
    ASSERT_TRUE(asa::addSet("分公司", "", false, false).ok);
    ASSERT_TRUE(asa::addSet("门店", "", false, false).ok);
  }
};

}  // namespace

// Hostile names and notes: refused with a message, the list and the data folder as they
// were, or stored as cleaned.
TEST_F(AccountSetAdmin, HostileNamesAreRefusedOrStoredCleaned) {
  struct Case {
    const char* label;
    QString name;
    QString note;
    const char* refusal;  // "" when stored
    QString stored{};     // the name as stored, when it is
  };
  // The refused cases leave nothing behind, so the one accepted case at the end still gets code
  // 100002, which the checks below spell out. A second accepted case would get another code.
  const Case cases[] = {
      {"NUL", QStringLiteral("分") + QChar(0) + QStringLiteral("公司"), QString(), "帐套名称不能包含控制字符或无效字符！"},
      {"line break", QStringLiteral("分\n公司"), QString(), "帐套名称不能包含控制字符或无效字符！"},
      {"carets only", QStringLiteral("^^^"), QString(), "帐套名称必须填写！"},
      {"NUL in the note", QStringLiteral("分公司"), QStringLiteral("a") + QChar(0), "帐套说明不能包含控制字符或无效字符！"},
      {"quotes and wildcards", QStringLiteral("O'B_%"), QStringLiteral("x'y"), "", QStringLiteral("O‘B_％")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const QStringList before = listing();
    const QStringList files = QDir(platform::paths::dataDir()).entryList(QDir::Files);
    const asa::Outcome o = asa::addSet(c.name, c.note, false, false);
    // The first character decides: an empty refusal text starts with its terminator, which is
    // false, so the case is expected to be stored.
    if (*c.refusal) {
      EXPECT_FALSE(o.ok);
      EXPECT_EQ(o.message, QString::fromUtf8(c.refusal));
      EXPECT_EQ(listing(), before);
      EXPECT_EQ(QDir(platform::paths::dataDir()).entryList(QDir::Files), files);
      continue;
    }
    ASSERT_TRUE(o.ok) << o.message.toStdString();
    // Cleaning replaces characters and keeps the rest: O'B_% is stored as O‘B_％, with the quote
    // and the percent sign in other forms and the underscore unchanged.
    EXPECT_EQ(listing().last(), QStringLiteral("100002 ") + c.stored + QStringLiteral(" --"));
    // Changing a set is held to the same rules.
    EXPECT_EQ(asa::modifySet(idOf(QStringLiteral("100002")), QStringLiteral("a\tb"), {}, false, false).message,
              QStringLiteral("帐套名称不能包含控制字符或无效字符！"));
  }
}

// A customer planted in the set in use is the probe: it must be absent from the new file and still
// readable through dm() afterwards. That tells a fresh build from a copy, and shows that building
// did not move the connection.
TEST_F(AccountSetAdmin, AddingBuildsAFreshSetWithItsOwnFile) {
  // The set in use has business of its own: the new set must not inherit it.
  dm().execSql("insert into jxc_khxx (kh_sn,kh_name,kh_forbid) values ('900001','老客户',0)");
  QString sn;
  // The blanks around the name and the quote in the note are there on purpose; the list must show
  // the name trimmed.
  const asa::Outcome o = asa::addSet("  分公司  ", "华东'区", false, false, &sn);
  ASSERT_TRUE(o.ok) << o.message.toStdString();
  EXPECT_EQ(sn, "100002");
  EXPECT_EQ(listing(), QStringList({"100001 默认帐套 D-", "100002 分公司 --"}));
  // The file name is made from the code and not from the name: 100002 gives jxc_100002.mdb.
  EXPECT_EQ(listScalar("select zt_dbname from jxc_xtzt where zt_sn='100002'"), "jxc_100002.mdb");
  EXPECT_EQ(listScalar("select zt_dbpwd from jxc_xtzt where zt_sn='100002'"), "qvb417");
  // The note is stored sanitised.
  EXPECT_EQ(listScalar("select zt_note from jxc_xtzt where zt_sn='100002'"), QStringLiteral("华东‘区"));
  // The new file is queried by its path, because dm() stays on jxc.mdb.
  const QString file = platform::paths::data("jxc_100002.mdb");
  EXPECT_EQ(scalarIn(file, "select count(*) from jxc_khxx where kh_sn='900001'"), "0");
  EXPECT_EQ(scalarIn(file, "select a_name from jxc_admin"), "admin");
  EXPECT_EQ(scalarIn(file, "select count(*) from jxc_ckxx"), "2");
  // The program stays on the set it is signed into.
  EXPECT_EQ(QFileInfo(dm().ADOConn.target()).fileName(), "jxc.mdb");
  EXPECT_EQ(dm().queryScalar("select kh_name from jxc_khxx where kh_sn='900001'"), "老客户");
}

// Both marks are asked for at once, and the default mark wins: the new set shows "D-" and not
// "DF". The built-in set loses its mark in the same step, so one default remains.
TEST_F(AccountSetAdmin, ADefaultNewSetTakesTheMarkAndIsNeverDisabled) {
  ASSERT_TRUE(asa::addSet("分公司", "", true, true).ok);
  EXPECT_EQ(listing(), QStringList({"100001 默认帐套 --", "100002 分公司 D-"}));
}

TEST_F(AccountSetAdmin, AddingRefusesAnEmptyOrTakenName) {
  struct Case {
    const char* name;
    QString message;
  };
  ASSERT_TRUE(asa::addSet("分公司", "", false, false).ok);
  // The three names are blank after trimming, taken by the built-in set, and taken only once the
  // leading blank is trimmed off.
  for (const Case& c : {Case{"   ", asa::nameRequiredText()}, Case{"默认帐套", asa::nameTakenText()},
                        Case{" 分公司", asa::nameTakenText()}}) {
    const asa::Outcome o = asa::addSet(QString::fromUtf8(c.name), "", false, false);
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.message, c.message) << c.name;
  }
  EXPECT_EQ(listing().size(), 2);
  // The second filter drops jxc.mdb, whose name has no underscore. What remains is the file of the
  // one accepted set, so a refused add has built no database.
  EXPECT_EQ(filesIn(platform::paths::dataDir()).filter(".mdb").filter("jxc_"), QStringList({"jxc_100002.mdb"}));
}

// The exception starts inside the build, in the progress observer, and must reach the caller after
// addSet() has cleaned up.
TEST_F(AccountSetAdmin, AFailedBuildLeavesNeitherRowNorFile) {
  DBO::setProgressObserver([](int done, int, const QString&) {
    // The test depends on the build reporting a progress count of exactly 50; a build that skipped
    // that number would finish and fail the EXPECT_THROW.
    if (done == 50) throw SqlError("disk full");
  });
  // The set is asked for as default, so the listing below also proves that the built-in set did
  // not lose its mark to a set that was never finished.
  EXPECT_THROW(asa::addSet("分公司", "", true, false), SqlError);
  EXPECT_EQ(listing(), QStringList({"100001 默认帐套 D-"}));
  EXPECT_FALSE(QFileInfo::exists(platform::paths::data("jxc_100002.mdb")));
  EXPECT_EQ(QFileInfo(dm().ADOConn.target()).fileName(), "jxc.mdb");
}

// Each modifySet() call passes the full new state, both marks included, and the second call starts
// from what the first one left.
TEST_F(AccountSetAdmin, ModifyingMovesTheDefaultAndFallsBackToTheBuiltInSet) {
  addTwo();
  // Marking 门店 default takes the mark from the built-in set.
  ASSERT_TRUE(asa::modifySet(idOf("100003"), "门店一", "店", true, false).ok);
  EXPECT_EQ(listing(), QStringList({"100001 默认帐套 --", "100002 分公司 --", "100003 门店一 D-"}));
  // Disabling the default set leaves none default: the built-in set becomes default again.
  ASSERT_TRUE(asa::modifySet(idOf("100003"), "门店一", "店", false, true).ok);
  EXPECT_EQ(listing(), QStringList({"100001 默认帐套 D-", "100002 分公司 --", "100003 门店一 -F"}));
  // The file name never changes with the name.
  EXPECT_EQ(rowOf("100003").entry.dbName, "jxc_100003.mdb");
}

TEST_F(AccountSetAdmin, TheBuiltInSetCannotBeDisabledAndNamesStayUnique) {
  addTwo();
  // The call succeeds although part of it is not applied: the new name is taken, the disabling is
  // dropped, and the set stays default because no other set has the mark.
  ASSERT_TRUE(asa::modifySet(idOf("100001"), "总公司", "", false, true).ok);
  EXPECT_EQ(listing(), QStringList({"100001 总公司 D-", "100002 分公司 --", "100003 门店 --"}));
  EXPECT_EQ(asa::modifySet(idOf("100002"), "门店", "", false, false).message, asa::nameTakenText());
  EXPECT_EQ(asa::modifySet(idOf("100002"), " ", "", false, false).message, asa::nameRequiredText());
  // A set may keep its own name.
  EXPECT_TRUE(asa::modifySet(idOf("100002"), "分公司", "改备注", false, false).ok);
}

TEST_F(AccountSetAdmin, DeletingIsRefusedForTheDefaultTheBuiltInAndTheSetInUse) {
  addTwo();
  // Moving the default mark to 100002 separates the three reasons. The built-in set is then no
  // longer the default, so each case below meets exactly one ground for refusal.
  ASSERT_TRUE(asa::modifySet(idOf("100002"), "分公司", "", true, false).ok);
  struct Case {
    const char* sn;
    QString inUse;
    QString message;
  };
  for (const Case& c : {Case{"100002", "jxc.mdb", asa::defaultNotDeletableText()},
                        Case{"100001", "jxc_100003.mdb", asa::builtInNotDeletableText()},
                        Case{"100003", "jxc_100003.mdb", asa::inUseNotDeletableText()}}) {
    // The database in use is an argument, so the table can vary it without reconnecting: 100001 is
    // tried with jxc_100003.mdb in use, or the refusal could come from its being in use.
    const asa::Outcome o = asa::deleteSet(idOf(c.sn), c.inUse);
    EXPECT_FALSE(o.ok) << c.sn;
    EXPECT_EQ(o.message, c.message) << c.sn;
  }
  EXPECT_EQ(listing().size(), 3);
  for (const char* f : {"jxc.mdb", "jxc_100002.mdb", "jxc_100003.mdb"})
    EXPECT_TRUE(QFileInfo::exists(platform::paths::data(f))) << f;
}

TEST_F(AccountSetAdmin, DeletingRemovesTheRowAndTheFile) {
  addTwo();
  ASSERT_TRUE(asa::deleteSet(idOf("100003"), "jxc.mdb").ok);
  EXPECT_EQ(listing(), QStringList({"100001 默认帐套 D-", "100002 分公司 --"}));
  EXPECT_FALSE(QFileInfo::exists(platform::paths::data("jxc_100003.mdb")));
  EXPECT_TRUE(QFileInfo::exists(platform::paths::data("jxc_100002.mdb")));
  // The next set takes the next code after the largest left.
  QString sn;
  // The code of the deleted set is given out again, and with it the file name made from it. That
  // is one more reason why deleting has to remove jxc_100003.mdb.
  ASSERT_TRUE(asa::addSet("门店二", "", false, false, &sn).ok);
  EXPECT_EQ(sn, "100003");
}

TEST_F(AccountSetAdmin, ASetInUseElsewhereIsNotDeleted) {
  addTwo();
  {
    // A second connection in this process plays the other operator. The argument below names
    // jxc.mdb as the set in use, so the refusal can only come from this open connection. It closes
    // at the end of the block, after which the same deletion succeeds.
    Connection other("operator_in_branch");
    other.openSqliteFile(platform::paths::data("jxc_100003.mdb"));
    const asa::Outcome o = asa::deleteSet(idOf("100003"), "jxc.mdb");
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.message, shell::setInUseText());
    EXPECT_EQ(listing().size(), 3);
    // The refused deletion must leave the other connection working on an intact database.
    EXPECT_EQ(other.scalar("select a_name from jxc_admin"), "admin");
  }
  EXPECT_TRUE(asa::deleteSet(idOf("100003"), "jxc.mdb").ok);
  EXPECT_FALSE(QFileInfo::exists(platform::paths::data("jxc_100003.mdb")));
}

TEST_F(AccountSetAdmin, OneSetsBackupIsVerifiedAndNamedBySet) {
  addTwo();
  const QString folder = root_->path() + "/外部备份";
  QDir().mkpath(folder);
  const shell::BackupResult b = asa::backupSet(rowOf("100002"), folder, at_);
  ASSERT_TRUE(b.ok()) << b.error.toStdString();
  // The name is the set's name followed by the time from at_, in two-digit fields from year to
  // second.
  EXPECT_EQ(filesIn(folder), QStringList({"分公司24_03_05_14_07_09.DAT"}));
  // The backup is opened and queried as a database, which a truncated or foreign file would not
  // pass.
  EXPECT_EQ(scalarIn(b.file, "select a_name from jxc_admin"), "admin");
  // A missing folder fails with its reason and writes nothing.
  const shell::BackupResult missing = asa::backupSet(rowOf("100002"), root_->path() + "/nowhere", at_);
  EXPECT_FALSE(missing.ok());
  EXPECT_EQ(missing.error, "备份失败，文件夹不存在！");
}

TEST_F(AccountSetAdmin, RestoringTheSetInUseIsRefusedAnotherIsReplaced) {
  addTwo();
  const QString folder = root_->path() + "/外部备份";
  QDir().mkpath(folder);
  // A backup of 分公司 holding a customer of its own.
  {
    // Each connection lives only for its block, so no second one is open on the file during the
    // backup or the restore.
    Connection c("asa_branch");
    c.openSqliteFile(platform::paths::data("jxc_100002.mdb"));
    c.exec("insert into jxc_khxx (kh_sn,kh_name,kh_forbid) values ('900009','分公司客户',0)");
  }
  const shell::BackupResult b = asa::backupSet(rowOf("100002"), folder, at_);
  ASSERT_TRUE(b.ok());
  {
    Connection c("asa_branch2");
    c.openSqliteFile(platform::paths::data("jxc_100002.mdb"));
    // Without this deletion the customer would be in the file anyway, and finding him after the
    // restore would prove nothing.
    c.exec("delete from jxc_khxx where kh_sn='900009'");
  }
  // The backup holds customer 900009 and the set in use does not, so the count of 0 below shows
  // that nothing was written before the refusal.
  const shell::RestoreResult refused = asa::restoreSet(idOf("100001"), b.file, "jxc.mdb", at_);
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.error, asa::inUseRestoreText());
  EXPECT_EQ(dm().queryScalar("select count(*) from jxc_khxx where kh_sn='900009'"), "0");

  const shell::RestoreResult r = asa::restoreSet(idOf("100002"), b.file, "jxc.mdb", at_);
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  EXPECT_EQ(scalarIn(platform::paths::data("jxc_100002.mdb"), "select kh_name from jxc_khxx where kh_sn='900009'"),
            "分公司客户");
  // The restore reports the path of a safety copy, and that file must still exist once it has
  // succeeded.
  EXPECT_TRUE(QFileInfo::exists(r.safetyCopy));
  EXPECT_EQ(QFileInfo(dm().ADOConn.target()).fileName(), "jxc.mdb");
}

// A plain file name counts as the same as its full path in the data folder, hence the temporary
// data root. Blanks around a name are ignored, two empty names never match, and locators that
// differ only in their schema are different databases.
TEST(AccountSetNames, SameDatabaseComparesFilesAndLocators) {
  testing_support::TempDataRoot root;
  EXPECT_TRUE(asa::sameDatabase("jxc.mdb", " jxc.mdb"));
  EXPECT_TRUE(asa::sameDatabase("jxc.mdb", platform::paths::data("jxc.mdb")));
  EXPECT_FALSE(asa::sameDatabase("jxc.mdb", "jxc_100002.mdb"));
  EXPECT_FALSE(asa::sameDatabase("", ""));
  EXPECT_TRUE(asa::sameDatabase("postgresql://u@h/db?schema=a", "postgresql://u@h/db?schema=a"));
  EXPECT_FALSE(asa::sameDatabase("postgresql://u@h/db?schema=a", "postgresql://u@h/db?schema=b"));
}
